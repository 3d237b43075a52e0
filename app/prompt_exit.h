// Ending the program once its window has closed.
#pragma once

class QWidget;

namespace app {

// Once `window` (the program's one window, which never refuses to close) is
// closed, the program ends within a second, whatever Qt is waiting for:
// should it still be running a second later (Qt waiting for a display that
// no longer answers, an X server that has stopped, say), it says so in one
// line and ends.
void EndPromptlyOnceClosed(QWidget* window);

// What the program does once exec() has returned `status`. On Wayland it
// ends at once, without tearing Qt down: it keeps nothing, and Qt 6.4's
// Wayland client may wait for ever in its display's destructor for its own
// event thread (stuck reading events). Elsewhere it returns, so that Qt's
// teardown runs (on X11 it hands a copied text to the desktop's clipboard
// manager), bounded by EndPromptlyOnceClosed().
void EndAfterEventLoop(int status);

// Ends the program with `status` at once, its output flushed, without
// destroying anything.
[[noreturn]] void EndNow(int status);

}  // namespace app
