// The form in its screen's work area: where the window does not fit, it
// shows the part of the form that does, with scroll bars, and brings what
// takes the focus into view.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>

#include "form/screen_fit.h"

namespace win32ui {

class ScrollView {
 public:
  // beforeScroll runs before the content moves (to take away what is drawn
  // over it).
  explicit ScrollView(std::function<void()> beforeScroll)
      : beforeScroll_(std::move(beforeScroll)) {}

  // Sizes `window` (of the given styles) for a content of `content` pixels
  // at `dpi`, with scroll bars along the sides that do not fit its work
  // area, scrolled to the top-left corner.
  void Fit(HWND window, SIZE content, UINT dpi, DWORD style, DWORD exStyle);
  // Moves the window, if need be, so that it lies in its work area.
  void KeepInWorkArea() const;
  // Where the shown part begins in the form.
  POINT origin() const { return scroll_; }

  void ScrollTo(LONG x, LONG y);
  // A scroll bar's request (WM_HSCROLL, WM_VSCROLL: SB_HORZ or SB_VERT).
  void Scroll(int bar, WORD request);
  // A wheel's turn; false where the form fits and the wheel is not ours.
  bool Wheel(int delta);
  void ScrollIntoView(HWND child);

 private:
  RECT WorkArea() const;
  LONG Line() const;

  std::function<void()> beforeScroll_;
  HWND window_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  form::ScreenFit fit_;
  POINT scroll_{};  // where the shown part begins
};

}  // namespace win32ui
