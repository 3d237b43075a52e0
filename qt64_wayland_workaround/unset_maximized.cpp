#include "qt64_wayland_workaround/unset_maximized.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QGuiApplication>

namespace qt64wayland {
namespace {

// xdg_toplevel.unset_maximized, by its number in the stable xdg-shell
// protocol.
constexpr uint32_t kXdgToplevelUnsetMaximized = 10;

}  // namespace

void SendUnsetMaximized(QWindow* window) {
  auto* native = QGuiApplication::platformNativeInterface();
  auto* toplevel = static_cast<wl_proxy*>(
      native ? native->nativeResourceForWindow("xdg_toplevel", window) : nullptr);
  if (!toplevel) return;
  wl_proxy_marshal_flags(toplevel, kXdgToplevelUnsetMaximized, nullptr,
                         wl_proxy_get_version(toplevel), 0);
}

}  // namespace qt64wayland
