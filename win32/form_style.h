// The form's window class and styles.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace win32ui {

inline constexpr wchar_t kFormClass[] = L"QuiloraForm1";
// Title, close box and a fixed dialog border: no sizing frame, no minimize
// or maximize box.
inline constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

}  // namespace win32ui
