// The connections to an X11 or a Wayland display that the program makes
// before Qt does, each given a few seconds to answer.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/display_check.h"

namespace app {

// How long a display is given to answer (README says so too).
inline constexpr std::chrono::seconds kDisplayTimeLimit{3};

// A display that could not be opened.
struct Attempt {
  std::string subject;  // "the display \":98\"", "an X display"
  std::string reason;   // why it could not be opened
  // It did not answer in time, and the connection that waits for it stays
  // behind: no other platform is tried after it.
  bool last = false;
};

// "the display \"NAME\"", the name escaped and, when long, shortened.
std::string TheDisplay(std::string_view name);

// Why the X display `name` (DISPLAY or -display; nullptr when neither is
// given) cannot be opened on the screen it names, or nothing when it can;
// keeps the connection that answered in `check`.
std::optional<Attempt> TryX11(const char* name, DisplayCheck& check);

// Why the Wayland display that libwayland would connect to cannot be opened,
// or nothing when its compositor answers a round trip; notes in `check` that
// it answered and whether it draws title bars.
std::optional<Attempt> TryWayland(DisplayCheck& check);

}  // namespace app
