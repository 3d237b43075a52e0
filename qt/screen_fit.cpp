#include "qt/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "form/screen_fit.h"
#include "qt/window_frame.h"

namespace qtui {

namespace {

// The scroll area that holds a window too large for its screen. It brings
// each control that takes the focus into view, however the focus came
// (Tab, a click, a screen reader), by the form's one rule.
class FittedHost : public QScrollArea {
 public:
  explicit FittedHost(const form::ScreenFit& fit) : fit_(fit) {
    focusHook_ = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { bringIntoView(now); });
  }
  // The focus moves while QWidget's destructor runs, when this is no longer
  // a FittedHost: the hook goes first.
  ~FittedHost() override { disconnect(focusHook_); }

 protected:
  // QScrollArea scrolls here by a rule of its own; the focus change that
  // this makes scrolls already.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

 private:
  void bringIntoView(QWidget* focus) {
    QWidget* content = widget();
    if (!focus || !content || !content->isAncestorOf(focus)) return;
    const QPoint at = focus->mapTo(content, QPoint(0, 0));
    const form::Offset to = fit_.Showing(
        {horizontalScrollBar()->value(), verticalScrollBar()->value()},
        {at.x(), at.y(), at.x() + focus->width(), at.y() + focus->height()}, form::kIntoViewMargin);
    horizontalScrollBar()->setValue(to.x);
    verticalScrollBar()->setValue(to.y);
  }

  form::ScreenFit fit_;
  QMetaObject::Connection focusHook_;
};

}  // namespace

std::unique_ptr<QWidget> showFitted(std::unique_ptr<QWidget> window) {
  const QScreen* screen = window->screen();
  if (!screen) {
    window->show();
    return window;
  }
  const QSize room = screen->availableGeometry().size() - kFrameAllowance;
  const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window.get());
  const form::ScreenFit fit = form::FitToRoom({window->width(), window->height()},
                                              {room.width(), room.height()}, {bar, bar});
  if (!fit.Scrolls()) {
    window->show();
    return window;
  }

  auto host = std::make_unique<FittedHost>(fit);
  host->setWindowTitle(window->windowTitle());
  host->setWindowIcon(window->windowIcon());
  host->setWindowFlags(window->windowFlags());
  host->setFrameShape(QFrame::NoFrame);
  host->setAccessibleName(window->windowTitle());
  host->setWidgetResizable(false);
  host->setWidget(window.release());
  host->setFixedSize(fit.client.width, fit.client.height);
  keepFixedFrame(host.get());
  host->show();
  return host;
}

}  // namespace qtui
