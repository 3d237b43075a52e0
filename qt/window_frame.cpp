#include "qt/window_frame.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef QUILORA_WAYLAND_STATES
#include "qt64_wayland_workaround/unset_maximized.h"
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
void setProperty(Display* display, Window window, const char* name, Atom type, int format,
                 const void* data, int count) {
  XChangeProperty(display, window, XInternAtom(display, name, False), type, format, PropModeReplace,
                  static_cast<const unsigned char*>(data), count);
}

// Qt always grants the window manager resizing in _MOTIF_WM_HINTS, and some
// managers (Openbox) then keep a maximise button, which does nothing for a
// fixed size. The hints are written again here without it. Qt 6.4 names no
// desktop file on X11: KDE reads it from _KDE_NET_WM_DESKTOP_FILE, GNOME from
// _GTK_APPLICATION_ID, for the icon and the menu entry.
void writeX11Hints(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display()) return;
  Display* display = x11->display();
  const auto id = static_cast<Window>(window->winId());
  constexpr unsigned long kFunctions = 1, kDecorations = 2;  // which fields count
  constexpr unsigned long kMove = 4, kClose = 32;
  constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16;
  const std::array<unsigned long, 5> hints = {kFunctions | kDecorations, kMove | kClose,
                                              kBorder | kTitle | kMenu, 0, 0};
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  setProperty(display, id, "_MOTIF_WM_HINTS", motif, 32, hints.data(),
              static_cast<int>(hints.size()));
  const QByteArray desktopFile = QGuiApplication::desktopFileName().toUtf8();
  if (!desktopFile.isEmpty()) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const char* name : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
      setProperty(display, id, name, utf8, 8, desktopFile.constData(),
                  static_cast<int>(desktopFile.size()));
    }
  }
  XFlush(display);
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
//
// X11 window managers may maximise a window whatever its size hints say
// (Weston's, when its title bar is double-clicked); the window asks back for
// the normal state, and the manager gives back its size.
void refuseMaximised(QWidget* window) {
  QWindow* handle = window->windowHandle();
  // Not the signal's state: that shows full screen alone when both are set.
  if (!(handle->windowStates() & Qt::WindowMaximized)) return;
#ifdef QUILORA_WAYLAND_STATES
  qt64wayland::SendUnsetMaximized(handle);
#endif
  handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
  window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
}

// The size the window manager gave the window when it is not the fixed one,
// in no state that explains it: a tiling manager (Sway's, for XWayland) has
// taken the window into its tiles, and refuses any other size there. Managers
// float fixed-size windows when they map them, so the window maps itself
// anew at its own size: it floats again, as it did at start. Once in a while
// only, should a manager tile it again at once.
class FixedFrame : public QObject {
 public:
  explicit FixedFrame(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show && window_->windowHandle()) {
      const QString platform = QGuiApplication::platformName();
#ifdef QUILORA_X11_HINTS
      if (platform == QLatin1String("xcb")) writeX11Hints(window_);
#endif
      // The QWindow outlives hiding, so once is enough.
      if (!watching_) {
        watching_ = true;
        connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                [this] { refuseMaximised(window_); });
      }
    }
    if (event->type() == QEvent::Resize &&
        QGuiApplication::platformName() == QLatin1String("xcb") &&
        imposed(static_cast<QResizeEvent*>(event)->size())) {
      // After the state that may come with it.
      QTimer::singleShot(100, this, [this] {
        if (imposed(window_->size())) floatAgain();
      });
    }
    return false;
  }

 private:
  bool imposed(QSize size) const {
    const bool fixed = window_->minimumSize() == window_->maximumSize();
    return fixed && window_->isVisible() && size != window_->minimumSize() &&
           !(window_->windowHandle()->windowStates() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
  }

  void floatAgain() {
    if (remapped_.isValid() && remapped_.elapsed() < 2000) return;
    remapped_.start();
    QWidget* focus = window_->focusWidget();
    window_->hide();
    window_->resize(window_->minimumSize());
    window_->show();
    if (focus) focus->setFocus();
  }

  QWidget* window_;
  bool watching_ = false;
  QElapsedTimer remapped_;
};

}  // namespace

void keepFixedFrame(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->installEventFilter(new FixedFrame(window));
}

}  // namespace qtui
