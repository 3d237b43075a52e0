// The result boxes' tooltips in the Qt window: whatever a box held when OK
// failed, its tooltip shows it as plain text, and only its beginning when
// it is long.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <memory>
#include <string>

#include "form/tool_tip.h"
#include "qt/form1.h"
#include "qt/text_box.h"
#include "qt/widgets.h"

namespace {

// What a tooltip label shows the user: its text as QLabel draws it.
QString Shown(const QLabel* label) {
  const QString text = label->text();
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Whether the label's text names a picture for it to load.
bool LoadsPictures(const QLabel* label) {
  return Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText &&
         QTextDocumentFragment::fromHtml(label->text()).toHtml().contains(QLatin1String("<img"));
}

const QLabel* ToolTipLabel() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) {
      return qobject_cast<QLabel*>(w);
    }
  }
  return nullptr;
}

}  // namespace

class ToolTipTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() {
    QToolTip::hideText();
    form_.reset();
  }

  void keptTextShownPlainAndShort_data() {
    QTest::addColumn<QString>("kept");
    QTest::newRow("markup") << QStringLiteral(
        "<h1 style=\"color:red\">PAID</h1><img src=\"/usr/share/pixmaps/debian-logo.png\">");
    QTest::newRow("markup after text") << QStringLiteral("12<b>34</b>&amp;<br>5");
    QTest::newRow("an entity alone") << QStringLiteral("&lt;b&gt; 1 &amp; 2");
    QTest::newRow("plain") << QStringLiteral("12 V");
    QTest::newRow("4100 digits") << QString(4100, QLatin1Char('5'));
    QTest::newRow("long markup") << QStringLiteral("<img src=\"x.png\">").repeated(300);
  }

  // After a failed OK the battery box keeps its text, and its tooltip
  // repeats it: plain, whatever it looks like, and bounded.
  void keptTextShownPlainAndShort() {
    QFETCH(QString, kept);
    qtui::TextBox* battery = form_->controls().batteryCapacity;
    battery->setFocus();
    QTest::keyClicks(battery, kept);
    QCOMPARE(battery->fullText(), kept);
    // Every input empty: OK fails, and the report is dismissed.
    QTimer dismiss;
    connect(&dismiss, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    dismiss.start(10);
    QTest::mouseClick(form_->controls().ok, Qt::LeftButton);
    dismiss.stop();
    QCOMPARE(battery->fullText(), kept);

    const QString expected = QString::fromStdString(form::ToolTipText(kept.toStdString()));
    QCOMPARE(battery->toolTip(), expected);
    QVERIFY(expected.size() <= static_cast<qsizetype>(form::kToolTipLongest) + 30);

    const QPoint at(4, 4);
    QHelpEvent help(QEvent::ToolTip, at, battery->mapToGlobal(at));
    QApplication::sendEvent(battery, &help);
    const QLabel* label = ToolTipLabel();
    QVERIFY(label);
    QCOMPARE(Shown(label), expected);
    QVERIFY(!LoadsPictures(label));
  }

 private:
  std::unique_ptr<Form1> form_;
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ToolTipTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_tool_tip_test.moc"
