#include "app/wayland_decorations.h"

#include <cstdlib>
#include <cstring>

#if defined(QUILORA_WAYLAND_CLIENT)
#include <wayland-client.h>
#endif

namespace app {
namespace {

#if defined(QUILORA_WAYLAND_CLIENT)
// Whether the compositor offers the server-side decoration protocol.
bool CompositorOffersDecorations() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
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
  wl_display_disconnect(display);
  return offered;
}
#endif

}  // namespace

void LeaveTitleBarToCompositor() {
#if defined(QUILORA_WAYLAND_CLIENT)
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && std::strncmp(platform, "wayland", 7) != 0) return;
  if (std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION")) return;
  if (CompositorOffersDecorations()) setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
#endif
}

}  // namespace app
