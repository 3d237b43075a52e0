// Whether the program has a desktop to open its window on.
#pragma once

#include <memory>
#include <string>

#include "no_display_message.h"

namespace app {

// The one line said when no display is named at all (app/no_display.txt,
// which scripts/run says too, before anything is built).
inline constexpr const char* kNoDisplayMessage = QUILORA_NO_DISPLAY_MESSAGE;

// What connecting to the displays found, before Qt is asked to.
struct DisplayCheck {
  // The one line to say when Qt could open none of the displays it would
  // try (it would abort with a core dump instead); empty when one answers.
  std::string problem;
  // Qt will open a Wayland display, and whether its compositor offers to
  // draw title bars (xdg-decoration).
  bool wayland = false;
  bool compositorDrawsTitleBars = false;
  // The platform list to give Qt instead of the one it would make itself,
  // when a display before the one that answered did not answer rightly (Qt
  // would wait for it without end, or stop there); empty otherwise.
  std::string platform;
  // The X connection that answered, to keep until Qt has its own: an X
  // server that loses its last client resets, and refuses clients meanwhile.
  std::shared_ptr<void> x11Connection;
  // The process that serves the display that answered (0 when that cannot
  // be known), and the display as the program's lines name it.
  int server = 0;
  std::string serverDisplay;
};

// Connects, as Qt 6 would and in its order (with the display and screen
// that it would open), to the X11 and Wayland displays
// that the environment and the command line (-platform, -display) name:
// QT_QPA_PLATFORM or -platform when given, else Wayland first when
// WAYLAND_DISPLAY is set or the session is a Wayland one, then X11. Stops at
// the first that answers, or at a platform it cannot check (offscreen, say).
// Each display is given a few seconds to answer; names and whatever a
// server says are escaped and shortened in the line. Nothing is printed. Elsewhere than on
// X11/Wayland systems it finds nothing wrong.
DisplayCheck CheckDisplays(int argc, char** argv);

// Has Qt start on the platform that answered (QT_QPA_PLATFORM and any
// -platform argument), when the check chose one; before the QApplication is
// made. `check` must outlive it.
void UseCheckedPlatform(DisplayCheck& check, int argc, char** argv);

}  // namespace app
