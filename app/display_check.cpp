#include "app/display_check.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#if defined(QUILORA_DISPLAY_PROBES)
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#endif

namespace app {
namespace {

[[maybe_unused]] const char* NonEmpty(const char* value) {
  return value && *value ? value : nullptr;
}

#if defined(QUILORA_DISPLAY_PROBES)

struct Attempt {
  std::string subject;  // "the display \":98\"", "an X display"
  std::string reason;   // why it could not be opened
};

// What Qt 6.4 (QGuiApplicationPrivate::createPlatformIntegration) makes of
// the environment and the command line: the platforms it tries in turn.
// The platforms asked for by QT_QPA_PLATFORM or -platform (the last wins).
std::string ChosenPlatforms(int argc, char** argv) {
  std::string chosen;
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

std::vector<std::string> QtPlatformOrder(int argc, char** argv) {
  const std::string chosen = ChosenPlatforms(argc, argv);
  std::vector<std::string> order;
  if (!chosen.empty()) {
    for (std::string_view rest = chosen; !rest.empty();) {
      const auto end = rest.find(';');
      order.emplace_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return order;
  }
  // Qt asks whether the variable is set, even to nothing.
  if (std::getenv("WAYLAND_DISPLAY") || WaylandSession()) order.emplace_back("wayland");
  order.emplace_back("xcb");
  return order;
}

// "the display \"NAME\"", appended piece by piece: GCC 12 at -O3 warns
// falsely (-Wrestrict) about a literal put in front of a temporary string.
std::string TheDisplay(std::string_view name) {
  return std::string("the display \"").append(name).append("\"");
}

// The display named after -display, which Qt hands to its X11 plugin.
const char* XDisplayName(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "-display") || !std::strcmp(argv[i], "--display")) return argv[i + 1];
  }
  return NonEmpty(std::getenv("DISPLAY"));
}

// libxcb writes an X server's refusal (no authorisation, say) straight to
// standard error; this keeps it to quote in the one line instead.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    if (!file_) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) Restore();
  }
  ~StderrCapture() {
    Restore();
    if (file_) std::fclose(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Ends the capture; what was written, on one line.
  std::string Take() {
    Restore();
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += c == '\n' ? ' ' : static_cast<char>(c);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

  std::FILE* file_;
  int saved_ = -1;
};

// Why the X display cannot be opened, or nothing when it can; keeps the
// connection that answered.
std::optional<Attempt> TryX11(const char* name, DisplayCheck& check) {
  if (!name) return Attempt{"an X display", "DISPLAY is not set"};
  Attempt attempt{TheDisplay(name), ""};
  StderrCapture capture;
  xcb_connection_t* connection = xcb_connect(name, nullptr);
  const int error = xcb_connection_has_error(connection);
  if (!error) {
    check.x11Connection.reset(connection,
                              [](void* c) { xcb_disconnect(static_cast<xcb_connection_t*>(c)); });
    return std::nullopt;
  }
  xcb_disconnect(connection);
  const std::string said = capture.Take();
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      attempt.reason = "that is not an X display name (such as \":0\")";
      break;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      attempt.reason = "the X server there has no such screen";
      break;
    default:
      attempt.reason = said.empty() ? "no X server answers there"
                                    : "the X server there refused the connection: " + said;
      break;
  }
  return attempt;
}

// Whether the compositor offers the server-side decoration protocol.
bool OffersDecorations(wl_display* display) {
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  static constexpr wl_registry_listener kListener = {
      [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (!std::strcmp(interface, "zxdg_decoration_manager_v1")) *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  wl_registry_add_listener(registry, &kListener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  return offered;
}

// Why the Wayland display cannot be opened, or nothing when it can; notes
// whether its compositor draws title bars.
std::optional<Attempt> TryWayland(DisplayCheck& check) {
  // A socket handed down is taken by the first connection: it is Qt's.
  if (NonEmpty(std::getenv("WAYLAND_SOCKET"))) return std::nullopt;
  const char* named = std::getenv("WAYLAND_DISPLAY");
  const std::string name = named ? named : "wayland-0";
  Attempt attempt{TheDisplay(name), ""};
  const char* runtime = NonEmpty(std::getenv("XDG_RUNTIME_DIR"));
  if (name.empty()) {
    attempt.reason = "WAYLAND_DISPLAY is empty";
    return attempt;
  }
  if (name.front() != '/' && !runtime) {
    attempt.reason = "XDG_RUNTIME_DIR is not set, so its socket cannot be found";
    return attempt;
  }
  // libwayland would print its own complaint.
  wl_log_set_handler_client([](const char*, va_list) {});
  wl_display* display = wl_display_connect(nullptr);
  const int error = errno;
  if (!display) {
    const std::string path = name.front() == '/' ? name : std::string(runtime) + "/" + name;
    attempt.reason = error == ENOENT || error == ECONNREFUSED
                         ? "no Wayland compositor listens at " + path
                         : "connecting to " + path + " failed: " + std::strerror(error);
    return attempt;
  }
  check.wayland = true;
  check.compositorDrawsTitleBars = OffersDecorations(display);
  wl_display_disconnect(display);
  return std::nullopt;
}

#endif  // QUILORA_DISPLAY_PROBES

}  // namespace

DisplayCheck CheckDisplays(int argc, char** argv) {
  DisplayCheck check;
#if defined(QUILORA_DISPLAY_PROBES)
  const bool named = !ChosenPlatforms(argc, argv).empty() || XDisplayName(argc, argv) ||
                     NonEmpty(std::getenv("WAYLAND_DISPLAY")) ||
                     NonEmpty(std::getenv("WAYLAND_SOCKET")) || WaylandSession();
  if (!named) {
    check.problem = kNoDisplayMessage;
    return check;
  }
  std::vector<Attempt> failed;
  for (const std::string& platform : QtPlatformOrder(argc, argv)) {
    const std::string_view base = std::string_view(platform).substr(0, platform.find(':'));
    std::optional<Attempt> attempt;
    if (base.starts_with("wayland")) {
      attempt = TryWayland(check);
    } else if (base == "xcb") {
      attempt = TryX11(XDisplayName(argc, argv), check);
    } else {
      return check;  // a platform this cannot check: Qt's to open
    }
    if (!attempt) return check;
    failed.push_back(std::move(*attempt));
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

}  // namespace app
