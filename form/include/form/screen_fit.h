// Fitting the form into a screen's work area: whether it scrolls, how far,
// and where it scrolls to bring a control into view. Every length is in the
// pixels that the builder lays out in (Qt's logical pixels, Win32's device
// pixels at the window's density).
#pragma once

namespace form {

struct Extent {
  int width = 0, height = 0;
  friend constexpr bool operator==(const Extent&, const Extent&) = default;
};

struct Offset {
  int x = 0, y = 0;
  friend constexpr bool operator==(const Offset&, const Offset&) = default;
};

// A control's place in the whole form, right and bottom exclusive.
struct Span {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// How much of a control's surroundings shows with it when the view moves to
// bring it in, in logical pixels (96 a logical inch).
inline constexpr int kIntoViewMargin = 8;

// The form inside a window on a work area that it may not fit.
struct ScreenFit {
  bool scrollsHorizontally = false;  // a bar along the bottom
  bool scrollsVertically = false;    // a bar along the right side
  Extent content;                    // the whole form
  Extent view;                       // the part of it that the window shows
  Extent client;                     // the view with its bars: the window's client area

  constexpr bool Scrolls() const { return scrollsHorizontally || scrollsVertically; }
  // The furthest the view's top-left corner may move into the form.
  Offset Limit() const;
  // `offset` moved the least that keeps the view within the form.
  Offset Clamped(Offset offset) const;
  // Where the view goes from `offset` so that `control` shows whole, with
  // `margin` of what lies around it on the side it comes in from; where it
  // shows whole already, `offset` (clamped). A control larger than the view
  // shows its top and left.
  Offset Showing(Offset offset, Span control, int margin) const;
};

// Fits a form of size `content` into `room`, the client area that the work
// area leaves inside the window's frame. `bars` are the width of a vertical
// and the height of a horizontal scroll bar. A bar appears along each side
// that does not fit, and takes room from the other side, which may then not
// fit either. The view never shrinks below one pixel, however small the room.
ScreenFit FitToRoom(Extent content, Extent room, Extent bars);

}  // namespace form
