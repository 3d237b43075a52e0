// The description's colour roles played by the system's colours, and the
// fixed colours that stay where they stand out from the window.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "form/controls.h"

namespace win32ui {

int SystemColourIndex(form::Role role);
HBRUSH RoleBrush(form::Role role);
std::uint32_t ToRgb(COLORREF colour);
// The form's background under the current system colours, as 0xRRGGBB.
std::uint32_t WindowBackground();
COLORREF ForegroundOf(const form::ControlDescription& control);

}  // namespace win32ui
