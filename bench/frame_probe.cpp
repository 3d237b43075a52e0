// Launches a program with first_frame_shim preloaded and reports, on one
// line: the milliseconds from launch until it hands the display server its
// first frame, its resident memory (KiB) once the window has been up for a
// moment, and how many of its mappings are a GL driver's (Mesa's EGL and GL
// libraries, DRI and gallium drivers, LLVM).
//   frame_probe SHIM PROGRAM [ARGS...]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

namespace {

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string ProcFile(pid_t pid, const char* name) {
  return std::string("/proc/").append(std::to_string(pid)).append("/").append(name);
}

long ResidentKib(pid_t pid) {
  std::ifstream status(ProcFile(pid, "status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Distinct GL driver files mapped.
std::size_t GlMappings(pid_t pid) {
  static const std::regex kGl(R"(/dri/|libgallium|swrast|libLLVM|_mesa|libglapi|libgbm)");
  std::ifstream maps(ProcFile(pid, "maps"));
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && std::regex_search(line, kGl))
      files.insert(line.substr(slash));
  }
  return files.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SHIM PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 2;
  const long long start = MonotonicNs();
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    setenv("LD_PRELOAD", argv[1], 1);
    setenv("QUILORA_FRAME_FD", std::to_string(pipe_fds[1]).c_str(), 1);
    execv(argv[2], argv + 2);
    std::perror("execv");
    _exit(127);
  }
  close(pipe_fds[1]);
  pollfd ready{pipe_fds[0], POLLIN, 0};
  char text[64] = {};
  long long frame = 0;
  if (poll(&ready, 1, 30000) == 1 && read(pipe_fds[0], text, sizeof text - 1) > 0) {
    frame = std::atoll(text);
  }
  // Give it time to settle before its memory is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long rss = ResidentKib(child);
  const std::size_t gl = GlMappings(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (!frame) {
    std::fprintf(stderr, "%s showed no frame\n", argv[2]);
    return 1;
  }
  std::printf("%.2f %ld %zu\n", static_cast<double>(frame - start) / 1e6, rss, gl);
  return 0;
}
