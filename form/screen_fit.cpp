/*
 * Decides how content is shown in limited room: which axes scroll, how large the view is, and
 * which offset brings a control into sight. FitToRoom fills the sizes that the offset methods then
 * read.
 */
#include "form/screen_fit.h"

#include <algorithm>

namespace form {

ScreenFit FitToRoom(Extent content, Extent room, Extent bars) {
  ScreenFit fit;
  fit.content = content;
  bool vertical = content.height > room.height;
  bool horizontal = content.width > room.width;
  // A bar on one axis takes room from the other: content 100 by 300 in room 105 by 200, with bars
  // of 10, scrolls vertically, and 110 > 105 then adds the horizontal bar.
  horizontal = horizontal || (vertical && content.width + bars.width > room.width);
  vertical = vertical || (horizontal && content.height + bars.height > room.height);
  fit.scrollsHorizontally = horizontal;
  fit.scrollsVertically = vertical;
  // At least 1 even where the bars use up the room.
  fit.view = {std::max(1, std::min(content.width, room.width - (vertical ? bars.width : 0))),
              std::max(1, std::min(content.height, room.height - (horizontal ? bars.height : 0)))};
  fit.client = {fit.view.width + (vertical ? bars.width : 0),
                fit.view.height + (horizontal ? bars.height : 0)};
  return fit;
}

Offset ScreenFit::Limit() const {
  return {std::max(0, content.width - view.width), std::max(0, content.height - view.height)};
}

// Limit is never negative, which std::clamp needs for its bounds.
Offset ScreenFit::Clamped(Offset offset) const {
  const Offset limit = Limit();
  return {std::clamp(offset.x, 0, limit.x), std::clamp(offset.y, 0, limit.y)};
}

namespace {

// Along one axis: the view's start that shows [from, to) of the form.
int ShowingAlong(int offset, int from, int to, int view, int margin) {
  // The margin gives way where it would push the control's far end out.
  if (from < offset) return std::max(from - margin, to - view);
  // A control longer than the view shows its start: [50, 200) in a view of 100 with margin 8 gives
  // min(108, 50) = 50.
  if (to > offset + view) return std::min(to - view + margin, from);
  return offset;
}

}  // namespace

Offset ScreenFit::Showing(Offset offset, Span control, int margin) const {
  return Clamped({ShowingAlong(offset.x, control.left, control.right, view.width, margin),
                  ShowingAlong(offset.y, control.top, control.bottom, view.height, margin)});
}

}  // namespace form
