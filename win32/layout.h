// The description's twips in a screen's pixels.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "form/controls.h"
#include "form/twips.h"

namespace win32ui {

// Width and height are converted apart from the corner, so controls of equal size in twips get
// equal pixel sizes wherever they lie.
inline RECT PixelRect(const form::Rect& twips, UINT dpi) {
  const int d = static_cast<int>(dpi);
  const int left = form::TwipsToPixels(twips.left, d), top = form::TwipsToPixels(twips.top, d);
  return {left, top, left + form::TwipsToPixels(twips.width, d),
          top + form::TwipsToPixels(twips.height, d)};
}

}  // namespace win32ui
