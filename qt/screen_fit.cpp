#include "qt/screen_fit.h"

#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

#include "qt/window_frame.h"

namespace qtui {

std::unique_ptr<QWidget> showFitted(std::unique_ptr<QWidget> window) {
  const QScreen* screen = window->screen();
  const QSize room = screen ? screen->availableGeometry().size() - kFrameAllowance : QSize();
  const QSize wanted = window->size();
  if (!screen || (wanted.width() <= room.width() && wanted.height() <= room.height())) {
    window->show();
    return window;
  }

  auto host = std::make_unique<QScrollArea>();
  host->setWindowTitle(window->windowTitle());
  host->setWindowIcon(window->windowIcon());
  host->setWindowFlags(window->windowFlags());
  host->setFrameShape(QFrame::NoFrame);
  host->setAccessibleName(window->windowTitle());
  // A bar appears along each side that does not fit, and takes room from
  // the other side, which may then not fit either.
  const int bar = host->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host.get());
  bool vertical = wanted.height() > room.height();
  bool horizontal = wanted.width() > room.width();
  horizontal = horizontal || (vertical && wanted.width() + bar > room.width());
  vertical = vertical || (horizontal && wanted.height() + bar > room.height());
  const QSize size(std::min(wanted.width() + (vertical ? bar : 0), room.width()),
                   std::min(wanted.height() + (horizontal ? bar : 0), room.height()));
  host->setWidgetResizable(false);
  host->setWidget(window.release());
  host->setFixedSize(size);
  keepFixedFrame(host.get());
  host->show();
  return host;
}

}  // namespace qtui
