#include <unistd.h>
#include <xcb/xcb.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/display_probes.h"
#include "app/display_watch.h"
#include "app/shown_text.h"

namespace app {
namespace {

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

  // Ends the capture; what was written, without the line's end.
  std::string Take() {
    Restore();
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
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

// Whether the display and screen numbers of an X display name are ones
// libxcb reads as written: it reads them after the last colon with strtoul
// into an int, so that :4294967866 would wrap round to :570, and :-1 too.
bool NumbersInRange(std::string_view name) {
  const auto colon = name.rfind(':');
  if (colon == std::string_view::npos) return true;  // libxcb refuses the name
  std::string_view rest = name.substr(colon + 1);
  for (int part = 0; part < 2; ++part) {
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) {
      rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.front() == '-') return false;
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    unsigned long long number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error == std::errc::result_out_of_range || (error == std::errc() && number > INT_MAX)) {
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (rest.empty() || rest.front() != '.') break;
    rest.remove_prefix(1);
  }
  return true;
}

// xcb_connect on a thread of its own, waited for at most the time limit: it
// waits without end for a server that accepts and then says nothing.
struct PendingConnection {
  std::mutex mutex;
  std::condition_variable done;
  bool returned = false;
  xcb_connection_t* connection = nullptr;
  int screen = 0;
};

// The connection, or nullptr when it did not return in time (the thread
// then stays behind until the program ends).
xcb_connection_t* ConnectWithin(const std::string& name, int& screen) {
  auto pending = std::make_shared<PendingConnection>();
  const auto connect = [pending, name] {
    int chosen = 0;
    xcb_connection_t* connection = xcb_connect(name.c_str(), &chosen);
    const std::lock_guard lock(pending->mutex);
    pending->connection = connection;
    pending->screen = chosen;
    pending->returned = true;
    pending->done.notify_all();
  };
  try {
    std::thread(connect).detach();
  } catch (const std::system_error&) {
    connect();  // no thread to spare: without the limit, then
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->done.wait_for(lock, kDisplayTimeLimit, [&] { return pending->returned; })) {
    return nullptr;
  }
  screen = pending->screen;
  return pending->connection;
}

}  // namespace

std::optional<Attempt> TryX11(const char* name, DisplayCheck& check) {
  if (!name) return Attempt{"an X display", "DISPLAY is not set"};
  Attempt attempt{TheDisplay(name), ""};
  if (!NumbersInRange(name)) {
    attempt.reason = "its display or screen number is out of range";
    return attempt;
  }
  StderrCapture capture;
  int screen = 0;
  xcb_connection_t* connection = ConnectWithin(name, screen);
  const std::string said = capture.Take();
  if (!connection) {
    attempt.reason =
        "nothing answered there within " + std::to_string(kDisplayTimeLimit.count()) + " seconds";
    attempt.last = true;
    return attempt;
  }
  int error = xcb_connection_has_error(connection);
  // Older libxcb leaves the screen unchecked; Qt would abort on it.
  if (!error && screen >= xcb_setup_roots_length(xcb_get_setup(connection))) {
    error = XCB_CONN_CLOSED_INVALID_SCREEN;
  }
  if (!error) {
    check.server = DisplayServerOf(xcb_get_file_descriptor(connection));
    check.serverDisplay = attempt.subject;
    check.x11Connection.reset(connection,
                              [](void* c) { xcb_disconnect(static_cast<xcb_connection_t*>(c)); });
    return std::nullopt;
  }
  xcb_disconnect(connection);
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      attempt.reason = "that is not an X display name (such as \":0\")";
      break;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      attempt.reason = "the X server there has no screen " + std::to_string(screen);
      break;
    default:
      attempt.reason = said.empty() ? "no X server answers there"
                                    : "the X server there refused the connection: " + Shown(said);
      break;
  }
  return attempt;
}

}  // namespace app
