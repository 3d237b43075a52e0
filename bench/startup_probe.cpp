// Launches a program on the current X display and reports, on one line, the
// milliseconds from launch until its first top-level window is mapped and its
// resident memory (KiB) once the window has been shown for a moment.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Waits for a MapNotify on the root window, up to the deadline.
bool WaitForMap(Display* display, std::chrono::steady_clock::time_point deadline) {
  const int fd = ConnectionNumber(display);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return true;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    timeval tv{0, 5000};
    select(fd + 1, &fds, nullptr, nullptr, &tv);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    std::perror("execv");
    _exit(127);
  }
  const bool mapped = WaitForMap(display, start + std::chrono::seconds(30));
  const auto shown = std::chrono::steady_clock::now();
  // Give it time to paint before its memory is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long rss = ResidentKib(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (!mapped) {
    std::fprintf(stderr, "%s mapped no window\n", argv[1]);
    return 1;
  }
  std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(shown - start).count(), rss);
  return 0;
}
