// Who draws the title bar on Wayland, and with what.
#pragma once

namespace qt64wayland {

// When Qt will open its window on a Wayland compositor: where the compositor
// draws title bars itself (it offers xdg-decoration: KDE, Sway and other
// wlroots desktops), leaves the title bar to it; everywhere, has Qt take the
// shared-memory buffer integration instead of its GL one, which loads Mesa's
// EGL, its GL driver and LLVM only to learn whether Qt may draw its own
// title bar (GNOME, Weston). The window draws with the CPU either way. Call
// before the QApplication is made; choices made in the environment are kept.
void ChooseWaylandTitleBar(bool compositorDrawsTitleBars);

}  // namespace qt64wayland
