// The labels and frames, which the form paints itself in the description's
// stacking order, the way the original runtime drew its lightweight controls.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <string>

#include "form/controls.h"

namespace win32ui {

struct PaintedForm {
  const std::array<RECT, form::kControlCount>& pixels;  // each control's rectangle
  const std::array<HFONT, form::kControlCount>& fonts;  // and font
  const std::array<std::wstring, form::kControlCount>& texts;
};

// Into `dc`, in the form's coordinates.
void PaintForm(HDC dc, const PaintedForm& form);

}  // namespace win32ui
