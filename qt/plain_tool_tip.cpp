/*
 * An event filter steps in when a tooltip is due: text that could pass for markup is escaped and
 * shown from here, and everything else goes on to the widget's own handling.
 */
#include "qt/plain_tool_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace qtui {
namespace {

class PlainToolTip : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString text = widget->toolTip();
    // A text that cannot pass for markup Qt shows as plain text already.
    if (text.isEmpty() || !Qt::mightBeRichText(text)) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap), widget, {},
                       widget->toolTipDuration());
    // True ends the event here, so the widget does not show the raw text as well.
    return true;
  }
};

}  // namespace

void showToolTipPlain(QWidget* widget) { widget->installEventFilter(new PlainToolTip(widget)); }

}  // namespace qtui
