// What the form's children tell the form, beside the system's notifications.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace win32ui {

// Sent to the form by a child that a screen reader asks for its object.
inline constexpr UINT kAnnotateMessage = WM_APP + 1;
// Sent to the form by the banner when it takes the focus (wParam: the banner).
inline constexpr UINT kFocusedMessage = WM_APP + 2;

}  // namespace win32ui
