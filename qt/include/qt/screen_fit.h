// Showing the window on a screen too small for it.
#pragma once

#include <QSize>
#include <QWidget>
#include <memory>

namespace qtui {

// Room that a window manager's title bar and borders take, allowed for when
// deciding whether the window fits.
inline constexpr QSize kFrameAllowance{16, 48};

// Shows `window` as it is where it fits the screen's free area. Where it does
// not (a small screen at a high scale factor), shows it inside a scroll area
// of the free area's size, with the window's title, icon and border, so that
// every control stays in reach. Returns the top-level window shown, which
// owns `window`.
std::unique_ptr<QWidget> showFitted(std::unique_ptr<QWidget> window);

}  // namespace qtui
