// UTF-8, the description's and the calculation's texts, to and from the
// UTF-16 of Win32, and the texts of windows, this program's or another's.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace win32ui {

// Ill-formed sequences become U+FFFD, as MultiByteToWideChar makes them.
std::wstring Widen(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view wide);
std::string Narrow(std::u16string_view wide);

// A window's whole text: asked by WM_GETTEXTLENGTH and WM_GETTEXT, which the
// system carries across processes too.
std::wstring WideTextOf(HWND window);
std::string TextOf(HWND window);
void SetText(HWND window, std::string_view utf8);

}  // namespace win32ui
