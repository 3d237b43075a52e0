/*
 * Drags a label as an inverted outline drawn straight onto the window. Begin captures the mouse
 * and draws the first outline, Move erases it and draws the next, and End erases the last, so
 * drag_->outline must match what is on the screen.
 */
#include "label_drag.h"

#include "scroll_view.h"
#include "win32/handles.h"

namespace win32ui {

void LabelDrag::DrawOutline(std::initializer_list<RECT> outlines) const {
  const WindowDc dc(window_, GetDCEx(window_, nullptr, DCX_CACHE));
  if (!dc) return;
  const POINT origin = view_.origin();
  // With the form scrolled to y = 100, an outline whose top is 130 lands 30 pixels below the
  // window's top.
  SetWindowOrgEx(dc.get(), origin.x, origin.y, nullptr);
  // The outline is drawn inverted, so drawing it again erases it.
  for (const RECT& outline : outlines) DrawFocusRect(dc.get(), &outline);
}

void LabelDrag::Begin(HWND window, const std::array<RECT, form::kControlCount>& pixels, POINT at) {
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const form::ControlDescription& control = form::kControls[row];
    if (control.kind != form::Kind::Label || !PtInRect(&pixels[row], at)) continue;
    if (!control.draggable) return;
    const RECT& from = pixels[row];
    window_ = window;
    drag_ = Drag{{from.right - from.left, from.bottom - from.top},
                 {at.x - from.left, at.y - from.top},
                 from};
    SetCapture(window_);
    DrawOutline({drag_->outline});
    return;
  }
}

void LabelDrag::Move(POINT at) {
  if (!drag_) return;
  // A grip of (5, 3) and a pointer at (105, 53) put the corner at (100, 50).
  const LONG left = at.x - drag_->grip.x, top = at.y - drag_->grip.y;
  const RECT next{left, top, left + drag_->size.cx, top + drag_->size.cy};
  DrawOutline({drag_->outline, next});
  drag_->outline = next;
}

void LabelDrag::End() {
  if (!drag_) return;
  DrawOutline({drag_->outline});
  drag_.reset();
}

}  // namespace win32ui
