// Taking back a maximised state that the window asked for by mistake.
#pragma once

class QWindow;

namespace qt64wayland {

// Sends xdg_toplevel.unset_maximized for the window, on Wayland: Qt sends it
// only while it holds the window maximised itself, so a request to maximise
// that Qt has sent but the compositor not yet granted cannot be taken back
// through Qt. Does nothing elsewhere.
void SendUnsetMaximized(QWindow* window);

}  // namespace qt64wayland
