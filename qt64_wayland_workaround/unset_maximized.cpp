/*
 * Gets the window's xdg_toplevel through Qt's platform interface and sends the request on it
 * directly.
 */
#include "qt64_wayland_workaround/unset_maximized.h"

#include <qpa/qplatformnativeinterface.h>

#include <QGuiApplication>

#include "xdg-shell-client-protocol.h"

namespace qt64wayland {

void SendUnsetMaximized(QWindow* window) {
  auto* native = QGuiApplication::platformNativeInterface();
  // The lookup gives an untyped pointer, so only the resource name vouches for this cast.
  auto* toplevel = static_cast<xdg_toplevel*>(
      native ? native->nativeResourceForWindow("xdg_toplevel", window) : nullptr);
  if (toplevel) xdg_toplevel_unset_maximized(toplevel);
}

}  // namespace qt64wayland
