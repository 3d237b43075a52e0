#include "app/display_check.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#if defined(QUILORA_DISPLAY_PROBES)
#include <cctype>

#include "app/display_probes.h"
#include "app/shown_text.h"
#endif

namespace app {
namespace {

[[maybe_unused]] const char* NonEmpty(const char* value) {
  return value && *value ? value : nullptr;
}

#if defined(QUILORA_DISPLAY_PROBES)

// What Qt 6.4 (QGuiApplicationPrivate::createPlatformIntegration) makes of
// the environment and the command line: the platforms it tries in turn.
// The platforms asked for by QT_QPA_PLATFORM or -platform (the last wins,
// even when empty); nothing when neither is given.
std::optional<std::string> ChosenPlatforms(int argc, char** argv) {
  std::optional<std::string> chosen;
  if (const char* env = NonEmpty(std::getenv("QT_QPA_PLATFORM"))) chosen = env;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform"))
      chosen = argv[i + 1];
  }
  return chosen;
}

bool WaylandSession() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return session && !std::strcmp(session, "wayland");
}

// One entry of the platform list: "wayland", "xcb:option", ...
struct Platform {
  std::string entry;  // as written
  std::string name;   // the plugin's name, in lower case
};

// Qt splits the list at ';' and each entry at ':', skipping empty pieces.
std::vector<Platform> Split(std::string_view list) {
  std::vector<Platform> platforms;
  for (std::string_view rest = list; !rest.empty();) {
    const auto end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::string_view name = entry;
    while (name.starts_with(':')) name.remove_prefix(1);
    name = name.substr(0, name.find(':'));
    if (name.empty()) continue;
    Platform platform{std::string(entry), std::string(name)};
    for (char& c : platform.name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    platforms.push_back(std::move(platform));
  }
  return platforms;
}

std::vector<Platform> QtPlatformOrder(const std::optional<std::string>& chosen) {
  if (chosen) return Split(*chosen);
  std::vector<Platform> order;
  // Qt asks whether the variable is set, even to nothing.
  if (std::getenv("WAYLAND_DISPLAY") || WaylandSession()) order.push_back({"wayland", "wayland"});
  order.push_back({"xcb", "xcb"});
  return order;
}

// The display named after -display, which Qt hands to its X11 plugin.
const char* XDisplayName(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "-display") || !std::strcmp(argv[i], "--display")) return argv[i + 1];
  }
  return NonEmpty(std::getenv("DISPLAY"));
}

#endif  // QUILORA_DISPLAY_PROBES

}  // namespace

#if defined(QUILORA_DISPLAY_PROBES)
// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about a
// literal put in front of a temporary string.
std::string TheDisplay(std::string_view name) {
  return std::string("the display \"").append(Shown(name)).append("\"");
}
#endif

DisplayCheck CheckDisplays(int argc, char** argv) {
  DisplayCheck check;
#if defined(QUILORA_DISPLAY_PROBES)
  const std::optional<std::string> chosen = ChosenPlatforms(argc, argv);
  const bool named = chosen || XDisplayName(argc, argv) ||
                     NonEmpty(std::getenv("WAYLAND_DISPLAY")) ||
                     NonEmpty(std::getenv("WAYLAND_SOCKET")) || WaylandSession();
  if (!named) {
    check.problem = kNoDisplayMessage;
    return check;
  }
  const std::vector<Platform> order = QtPlatformOrder(chosen);
  if (order.empty()) {
    check.problem =
        "quilora: the platform list \"" + Shown(chosen.value_or("")) + "\" names no platform";
    return check;
  }
  std::vector<Attempt> failed;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::string& name = order[i].name;
    std::optional<Attempt> attempt;
    if (name.starts_with("wayland")) {
      attempt = TryWayland(check);
    } else if (name == "xcb") {
      attempt = TryX11(XDisplayName(argc, argv), check);
    }
    // A platform this cannot check (offscreen, say) is Qt's to open.
    if (!attempt) {
      // Qt would wait for, or stop at, a display that answered wrongly
      // before it: it is given the list from this one on.
      for (std::size_t j = i; i > 0 && j < order.size(); ++j) {
        check.platform += (j > i ? ";" : "") + order[j].entry;
      }
      return check;
    }
    failed.push_back(std::move(*attempt));
    if (failed.back().last) break;
  }
  check.problem = "quilora: cannot open " + failed.front().subject + "; " + failed.front().reason;
  for (std::size_t i = 1; i < failed.size(); ++i) {
    check.problem += "; nor " + failed[i].subject + ": " + failed[i].reason;
  }
#else
  (void)argc;
  (void)argv;
#endif
  return check;
}

void UseCheckedPlatform(DisplayCheck& check, int argc, char** argv) {
#if defined(QUILORA_DISPLAY_PROBES)
  if (check.platform.empty()) return;
  setenv("QT_QPA_PLATFORM", check.platform.c_str(), 1);
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform")) {
      argv[i + 1] = check.platform.data();
    }
  }
#else
  (void)check;
  (void)argc;
  (void)argv;
#endif
}

}  // namespace app
