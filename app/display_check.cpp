#include "app/display_check.h"

#include <cstdlib>
#include <cstring>

namespace app {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool HasDisplay(int argc, char** argv) {
#if defined(__unix__) && !defined(__APPLE__)
  // A chosen platform (offscreen, say) may need no display at all.
  if (IsSet("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform")) return true;
  }
  // A Wayland session's default socket needs no WAYLAND_DISPLAY.
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if (session && !std::strcmp(session, "wayland")) return true;
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
#else
  (void)argc;
  (void)argv;
  return true;
#endif
}

}  // namespace app
