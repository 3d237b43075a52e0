#include "qt/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef QUILORA_WAYLAND_STATES
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#endif

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && QT_CONFIG(xcb)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#define QUILORA_X11_HINTS 1
#endif

namespace qtui {
namespace {

#ifdef QUILORA_X11_HINTS
// Qt always grants the window manager resizing in _MOTIF_WM_HINTS, and some
// managers (Openbox) then keep a maximise button, which does nothing for a
// fixed size. The hints are written again here without it.
void WriteMotifHints(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display()) return;
  constexpr unsigned long kFunctions = 1, kDecorations = 2;  // which fields count
  constexpr unsigned long kMove = 4, kClose = 32;
  constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16;
  const std::array<unsigned long, 5> hints = {kFunctions | kDecorations, kMove | kClose,
                                              kBorder | kTitle | kMenu, 0, 0};
  Display* display = x11->display();
  const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, static_cast<Window>(window->winId()), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints.data()),
                  static_cast<int>(hints.size()));
  XFlush(display);
}
#endif

#ifdef QUILORA_WAYLAND_STATES
// xdg_toplevel.unset_maximized, by its number in the stable xdg-shell
// protocol: Qt has no call that sends it while it holds the normal state.
constexpr uint32_t kXdgToplevelUnsetMaximized = 10;

void SendUnsetMaximized(QWindow* window) {
  auto* native = QGuiApplication::platformNativeInterface();
  auto* toplevel = static_cast<wl_proxy*>(
      native ? native->nativeResourceForWindow("xdg_toplevel", window) : nullptr);
  if (!toplevel) return;
  wl_proxy_marshal_flags(toplevel, kXdgToplevelUnsetMaximized, nullptr,
                         wl_proxy_get_version(toplevel), 0);
}
#endif

// Qt's own title bar on Wayland has a maximise button whatever the window
// flags say. A compositor that has granted a maximised state accepts no
// frame but one of the size it chose, which a fixed-size window cannot draw
// (Weston ends the connection, and the program with it). The request is
// still unsent when the state changes here, so the opposite request follows
// it in the same flush: the compositor settles on the normal state before it
// answers, and the window stays where it is, on the same surface, with its
// focus. Full screen needs nothing: the compositor centres a smaller window.
void RefuseMaximised(QWidget* window) {
  QWindow* handle = window->windowHandle();
  // Not the signal's state: that shows full screen alone when both are set.
  if (!(handle->windowStates() & Qt::WindowMaximized)) return;
#ifdef QUILORA_WAYLAND_STATES
  SendUnsetMaximized(handle);
#endif
  handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
  window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
}

class FixedFrame : public QObject {
 public:
  explicit FixedFrame(QWidget* window) : QObject(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && window->windowHandle()) {
      const QString platform = QGuiApplication::platformName();
#ifdef QUILORA_X11_HINTS
      if (platform == QLatin1String("xcb")) WriteMotifHints(window);
#endif
      // The QWindow outlives hiding, so once is enough.
      if (platform.startsWith(QLatin1String("wayland")) && !watching_) {
        watching_ = true;
        connect(window->windowHandle(), &QWindow::windowStateChanged, this,
                [window] { RefuseMaximised(window); });
      }
    }
    return false;
  }

 private:
  bool watching_ = false;
};

}  // namespace

void keepFixedFrame(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->installEventFilter(new FixedFrame(window));
}

}  // namespace qtui
