#include "app/display_watch.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/display_probes.h"
#include "app/prompt_exit.h"

namespace app {
namespace {

constexpr std::chrono::milliseconds kLookEvery{500};

struct ProcessState {
  char state = 0;                // R, S, D, T (stopped), t (traced), Z...
  unsigned long long start = 0;  // since boot: tells a reused number apart
};

// Fields 3 and 22 of /proc/PID/stat, counted after the name, which may hold
// blanks and parentheses of its own.
std::optional<ProcessState> StateOf(int pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[1024];
  const ssize_t got = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (got <= 0) return std::nullopt;
  std::string_view text(buffer, static_cast<std::size_t>(got));
  const auto name_end = text.rfind(')');
  if (name_end == std::string_view::npos) return std::nullopt;
  text.remove_prefix(name_end + 1);
  ProcessState process;
  for (int field = 3; field <= 22; ++field) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    const auto end = text.find(' ');
    const std::string_view value = text.substr(0, end);
    if (value.empty()) return std::nullopt;
    if (field == 3) process.state = value.front();
    if (field == 22) {
      const auto [stop, error] =
          std::from_chars(value.data(), value.data() + value.size(), process.start);
      if (error != std::errc() || stop != value.data() + value.size()) return std::nullopt;
    }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return process;
}

}  // namespace

int DisplayServerOf(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return 0;
  }
  return peer.pid > 0 ? peer.pid : 0;
}

void EndIfDisplayServerStops(int server, std::string display) {
  if (server <= 0) return;
  const std::optional<ProcessState> first = StateOf(server);
  if (!first) return;
  const auto watch = [server, start = first->start, display = std::move(display)] {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> stopped_since;
    for (;;) {
      std::this_thread::sleep_for(kLookEvery);
      const std::optional<ProcessState> now = StateOf(server);
      // Gone, or its number now another process's: Qt hears of the lost
      // connection itself.
      if (!now || now->start != start) return;
      if (now->state != 'T') {
        stopped_since.reset();
        continue;
      }
      const auto seen = Clock::now();
      if (!stopped_since) stopped_since = seen;
      if (seen - *stopped_since < kDisplayTimeLimit) continue;
      std::fprintf(stderr,
                   "quilora: %s no longer answers: its server has been stopped for %lld seconds\n",
                   display.c_str(), static_cast<long long>(kDisplayTimeLimit.count()));
      EndNow(1);
    }
  };
  try {
    std::thread(watch).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the program waits for its server, as Qt does.
  }
}

}  // namespace app
