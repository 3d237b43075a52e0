#include "qt/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// Qt's own title bar on Wayland has a maximise button whatever the window
// flags say. A compositor that has granted a maximised state accepts no
// further frame but one of the size it chose, which a fixed-size window cannot
// draw: it would end the connection and the program with it. So the window
// stops drawing at once and comes back on a fresh surface in the normal state;
// the figures typed stay. Full screen needs nothing: the compositor centres a
// smaller window.
void RefuseMaximised(QWidget* window) {
  // Not the signal's state: that shows full screen alone when both are set.
  if (!(window->windowHandle()->windowStates() & Qt::WindowMaximized)) return;
  window->setUpdatesEnabled(false);
  // Later, not here: the request may come from inside the title bar's own
  // click handler, which hiding would delete.
  QTimer::singleShot(0, window, [window] {
    window->hide();
    window->windowHandle()->setWindowStates(Qt::WindowNoState);
    window->setWindowState(Qt::WindowNoState);
    window->setUpdatesEnabled(true);
    window->show();
  });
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
