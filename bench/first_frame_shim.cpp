// Preloaded into a program by frame_probe: notes when the program first hands
// the display server a frame of its window, on Wayland (a wl_surface commit
// after a buffer was attached) or on X11 (the first image put on a window),
// and writes that moment (CLOCK_MONOTONIC, nanoseconds) once to the file
// descriptor named by QUILORA_FRAME_FD.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>
#include <wayland-util.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> reported{false};

void ReportFirstFrame() {
  if (reported.exchange(true)) return;
  const char* fd = std::getenv("QUILORA_FRAME_FD");
  if (!fd) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string line =
      std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + "\n";
  [[maybe_unused]] const ssize_t written = write(std::atoi(fd), line.data(), line.size());
}

// The real function, from the library already loaded that defines it: Qt's
// platform plugins are loaded privately, out of RTLD_NEXT's reach.
template <typename Function>
Function Real(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  return reinterpret_cast<Function>(handle ? dlsym(handle, name) : dlsym(RTLD_NEXT, name));
}

}  // namespace

// libwayland-client's own types, opaque here.
struct wl_proxy;

extern "C" {

// Every request Qt sends goes through this variadic call; the arguments are
// read by the request's signature and handed on as an array.
__attribute__((visibility("default"))) wl_proxy* wl_proxy_marshal_flags(
    wl_proxy* proxy, uint32_t opcode, const wl_interface* interface, uint32_t version,
    uint32_t flags, ...) {
  using Array =
      wl_proxy* (*)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, wl_argument*);
  static const Array array = Real<Array>("libwayland-client.so.0", "wl_proxy_marshal_array_flags");
  // The proxy's interface comes first in its object (struct wl_object).
  const wl_interface* own = *reinterpret_cast<const wl_interface* const*>(proxy);
  const char* signature = own->methods[opcode].signature;
  // libwayland allows no more arguments to a request.
  constexpr int kMaxArgs = 20;
  wl_argument args[kMaxArgs];
  va_list ap;
  va_start(ap, flags);
  int count = 0;
  for (const char* c = signature; *c && count < kMaxArgs; ++c) {
    switch (*c) {
      case 'i':
        args[count++].i = va_arg(ap, int32_t);
        break;
      case 'u':
        args[count++].u = va_arg(ap, uint32_t);
        break;
      case 'f':
        args[count++].f = va_arg(ap, wl_fixed_t);
        break;
      case 's':
        args[count++].s = va_arg(ap, const char*);
        break;
      case 'o':
        args[count++].o = va_arg(ap, wl_object*);
        break;
      case 'n':
        args[count++].o = va_arg(ap, wl_object*);
        break;
      case 'a':
        args[count++].a = va_arg(ap, wl_array*);
        break;
      case 'h':
        args[count++].h = va_arg(ap, int32_t);
        break;
      default:
        break;  // versions and '?'
    }
  }
  va_end(ap);
  // wl_surface: request 1 attaches a buffer, request 6 commits.
  static thread_local bool attached = false;
  if (!std::strcmp(own->name, "wl_surface")) {
    if (opcode == 1 && args[0].o) attached = true;
    if (opcode == 6 && attached) ReportFirstFrame();
  }
  return array(proxy, opcode, interface, version, flags, args);
}

// X11: Qt's backing store puts its image through shared memory, as a plain
// image, or copies it from a pixmap. The cookie is one unsigned int.
struct xcb_void_cookie_t {
  unsigned int sequence;
};

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_shm_put_image(
    void* c, uint32_t drawable, uint32_t gc, uint16_t total_width, uint16_t total_height,
    uint16_t src_x, uint16_t src_y, uint16_t src_width, uint16_t src_height, int16_t dst_x,
    int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event, uint32_t shmseg,
    uint32_t offset) {
  using Function = xcb_void_cookie_t (*)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t,
                                         uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t,
                                         uint8_t, uint8_t, uint32_t, uint32_t);
  static const Function next = Real<Function>("libxcb-shm.so.0", "xcb_shm_put_image");
  ReportFirstFrame();
  return next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
              dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_image_put(void* c, uint32_t drawable,
                                                                       uint32_t gc, void* image,
                                                                       int16_t x, int16_t y,
                                                                       uint8_t left_pad) {
  using Function =
      xcb_void_cookie_t (*)(void*, uint32_t, uint32_t, void*, int16_t, int16_t, uint8_t);
  static const Function next = Real<Function>("libxcb-image.so.0", "xcb_image_put");
  ReportFirstFrame();
  return next(c, drawable, gc, image, x, y, left_pad);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_copy_area(
    void* c, uint32_t src, uint32_t dst, uint32_t gc, int16_t src_x, int16_t src_y, int16_t dst_x,
    int16_t dst_y, uint16_t width, uint16_t height) {
  using Function = xcb_void_cookie_t (*)(void*, uint32_t, uint32_t, uint32_t, int16_t, int16_t,
                                         int16_t, int16_t, uint16_t, uint16_t);
  static const Function next = Real<Function>("libxcb.so.1", "xcb_copy_area");
  ReportFirstFrame();
  return next(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
}

}  // extern "C"
