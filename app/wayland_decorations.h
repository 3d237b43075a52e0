// Who draws the title bar on Wayland.
#pragma once

namespace app {

// When the program will open its window on a Wayland compositor that draws
// title bars itself (it offers xdg-decoration: KDE, Sway and other wlroots
// desktops), leaves the title bar to the compositor. Qt 6.4 would otherwise
// load its GL buffer integration, with Mesa's driver, only to ask whether it
// may draw its own, for a window that never draws with GL. Compositors that
// leave title bars to clients (GNOME, Weston) keep Qt's own. Call before the
// QApplication is made; a choice made in the environment is kept.
void LeaveTitleBarToCompositor();

}  // namespace app
