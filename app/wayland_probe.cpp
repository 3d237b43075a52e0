/*
 * Tests the Wayland display named by the environment with one bounded round trip, before Qt
 * connects for itself. TryWayland first turns away names and sockets that cannot work, then
 * connects and passes a Globals to RoundTrip, whose listeners fill it in while events are
 * dispatched on the same thread. The errno that comes back becomes either fields of the
 * DisplayCheck or a reason to print. The test connection is closed before the result is used; an
 * inherited WAYLAND_SOCKET is only examined.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <wayland-client.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "app/display_probes.h"
#include "app/display_watch.h"
#include "app/shown_text.h"

namespace app {
namespace {

const char* NonEmpty(const char* value) { return value && *value ? value : nullptr; }

// What the compositor has said in one round trip.
struct Globals {
  bool decorations = false;  // it offers xdg-decoration: it draws title bars
  bool synced = false;       // it has answered the round trip
};

constexpr wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
      if (!std::strcmp(interface, "zxdg_decoration_manager_v1")) {
        static_cast<Globals*>(data)->decorations = true;
      }
    },
    [](void*, wl_registry*, uint32_t) {},
};

constexpr wl_callback_listener kSyncListener = {
    [](void* data, wl_callback*, uint32_t) { static_cast<Globals*>(data)->synced = true; },
};

using Clock = std::chrono::steady_clock;

// One round trip that ends at the deadline: wl_display_roundtrip would wait
// without end for a compositor that says nothing. 0 when answered, else the
// errno of what failed (ETIMEDOUT when nothing came in time).
int RoundTrip(wl_display* display, Globals& globals, Clock::time_point deadline) {
  wl_registry* registry = wl_display_get_registry(display);
  // The compositor handles requests in order, so it announces its globals before it answers this
  // sync: once `synced` is true, `decorations` is final.
  wl_callback* sync = registry ? wl_display_sync(display) : nullptr;
  int failure = 0;
  if (!registry || !sync || wl_registry_add_listener(registry, &kRegistryListener, &globals) < 0 ||
      wl_callback_add_listener(sync, &kSyncListener, &globals) < 0) {
    // Falls back to ENOMEM because a 0 here would read as an answered round trip.
    failure = errno ? errno : ENOMEM;
  }
  while (!failure && !globals.synced) {
    // Refused while events are still queued, so those are dispatched first. Once it succeeds, the
    // announced read has to be ended by wl_display_read_events or wl_display_cancel_read.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) break;
    }
    if (wl_display_get_error(display)) break;
    // The dispatch above may already have delivered the answer; polling now could wait for events
    // that need not come.
    if (globals.synced) {
      wl_display_cancel_read(display);
      break;
    }
    short events = POLLIN;
    // EAGAIN means the socket's buffer is full: poll then also waits for room, and the next turn
    // flushes the rest.
    if (wl_display_flush(display) < 0) {
      if (errno != EAGAIN) {
        failure = errno;
        wl_display_cancel_read(display);
        break;
      }
      events |= POLLOUT;
    }
    // Worked out afresh each turn, so a signal or a stray event does not extend the wait. It
    // rounds down: 0.4 ms left gives 0, which counts as timed out without a poll.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd fd = {wl_display_get_fd(display), events, 0};
    const int ready = left > 0 ? poll(&fd, 1, static_cast<int>(left)) : 0;
    if (ready <= 0) {
      wl_display_cancel_read(display);
      if (ready < 0 && errno == EINTR) continue;
      failure = ready < 0 ? errno : ETIMEDOUT;
      break;
    }
    // Either there is only room to write, and the loop flushes again, or the connection is gone,
    // and EPIPE ends the loop. With POLLIN set as well, what was sent before the hang-up is read
    // first.
    if (!(fd.revents & POLLIN)) {
      wl_display_cancel_read(display);
      if (fd.revents & (POLLERR | POLLHUP)) failure = EPIPE;
      continue;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) break;
  }
  // Some breaks above leave `failure` at 0; these two lines keep an unanswered round trip from
  // returning 0.
  if (!failure && !globals.synced) failure = wl_display_get_error(display);
  if (!failure && !globals.synced) failure = EPROTO;
  if (sync) wl_callback_destroy(sync);
  if (registry) wl_registry_destroy(registry);
  return failure;
}

// Whether WAYLAND_SOCKET names a connected socket that libwayland would
// take: a number in range, an open descriptor, a socket.
std::optional<std::string> BadSocket(const char* text) {
  int fd = -1;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, fd);
  // The whole text must be the number: "7x" stops early at the x, and "-1" parses but is negative.
  if (error != std::errc() || stop != end || fd < 0) {
    return "WAYLAND_SOCKET \"" + Shown(text) + "\" is not a descriptor's number";
  }
  struct stat status {};
  if (fcntl(fd, F_GETFD) < 0 || fstat(fd, &status) < 0 || !S_ISSOCK(status.st_mode)) {
    return "WAYLAND_SOCKET " + std::to_string(fd) + " is no open socket";
  }
  return std::nullopt;
}

}  // namespace

std::optional<Attempt> TryWayland(DisplayCheck& check) {
  // A socket handed down is taken by the first connection: it is Qt's.
  if (const char* socket = NonEmpty(std::getenv("WAYLAND_SOCKET"))) {
    if (const auto bad = BadSocket(socket)) return Attempt{"a Wayland display", *bad};
    check.wayland = true;
    return std::nullopt;
  }
  // Not passed through NonEmpty: unset means wayland-0, while set but empty is reported below.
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
  if (name.front() != '/' && runtime[0] != '/') {
    attempt.reason = "XDG_RUNTIME_DIR \"" + Shown(runtime) + "\" is not an absolute path";
    return attempt;
  }
  // Only for the messages; wl_display_connect(nullptr) looks the socket up itself.
  const std::string path = Shown(name.front() == '/' ? name : std::string(runtime) + "/" + name);
  // libwayland would print its own complaint.
  wl_log_set_handler_client([](const char*, va_list) {});
  const auto deadline = Clock::now() + kDisplayTimeLimit;
  errno = 0;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    // Copied before the strings are built, as their allocations may change errno.
    const int error = errno;
    attempt.reason = error == ENOENT || error == ECONNREFUSED
                         ? "no Wayland compositor listens at " + path
                         : "connecting to " + path + " failed: " + std::strerror(error);
    return attempt;
  }
  Globals globals;
  const int failure = RoundTrip(display, globals, deadline);
  // Asked while the descriptor is still open, since disconnecting closes it.
  const int server = DisplayServerOf(wl_display_get_fd(display));
  wl_display_disconnect(display);
  // `check` is written only on success. A failure leaves `last` false, even after a timeout, so
  // CheckDisplays goes on to the next platform.
  switch (failure) {
    case 0:
      check.server = server;
      check.serverDisplay = attempt.subject;
      check.wayland = true;
      check.compositorDrawsTitleBars = globals.decorations;
      return std::nullopt;
    case ETIMEDOUT:
      attempt.reason = "nothing answered at " + path + " within " +
                       std::to_string(kDisplayTimeLimit.count()) + " seconds";
      break;
    case EPIPE:
    case ECONNRESET:
      attempt.reason = "the compositor at " + path + " closed the connection";
      break;
    default:
      // libwayland's errno for a message it cannot read varies.
      attempt.reason = "what listens at " + path + " does not answer as a Wayland compositor";
      break;
  }
  return attempt;
}

}  // namespace app
