// The banner's window: a sunken box filled in its role, the picture drawn
// from its inner top-left corner and clipped by the box, the last stop of
// the Tab chain.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace win32ui {

class Banner;

inline constexpr wchar_t kPictureClass[] = L"QuiloraPicture";

bool RegisterPictureClass(HINSTANCE instance);
// The picture that the window `picture` draws (it must outlive the window).
void ShowBanner(HWND picture, const Banner* banner);

}  // namespace win32ui
