// The calculator window, built offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/widgets.h"

namespace {

// Clicks a button and dismisses any modal box it opens, returning that box's
// text. A box that stays open past the deadline is closed and reported, so a
// test cannot hang on it.
class ModalWatcher {
 public:
  QString ClickAndDismiss(QPushButton* button) {
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text_ = box->text();
        title_ = box->windowTitle();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
      } else if (++ticks > 500) {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
      }
    });
    poll.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    return text_;
  }
  QString title() const { return title_; }

 private:
  QString text_;
  QString title_;
};

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form_;

  QLineEdit* Box(int n) { return form_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); }
  QPushButton* Button(const char* name) {
    return form_->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void Fill(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) Box(i + 1)->setText(texts[i]);
  }

 private slots:
  void init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void window() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("TORMEL VOVOV CO.,LTD"));
    QCOMPARE(form_->size(), QSize(592, 670));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    const qreal dpr = form_->devicePixelRatio();
    for (int size : {16, 32}) {
      const QPixmap icon = form_->windowIcon().pixmap(QSize(size, size), dpr);
      QCOMPARE(icon.size(), QSize(size, size) * dpr);
    }
    QCOMPARE(form_->palette().color(form_->backgroundRole()),
             form_->palette().color(QPalette::Base));
  }

  void controlTable_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(ui::Controls().size()); ++i) {
      QTest::newRow(ui::Controls()[static_cast<std::size_t>(i)].name.data()) << i;
    }
  }
  void controlTable() {
    QFETCH(int, row);
    const ui::ControlSpec& control = ui::Controls()[static_cast<std::size_t>(row)];
    auto* w = form_->findChild<QWidget*>(ui::ToQString(control.name), Qt::FindDirectChildrenOnly);
    QVERIFY(w);

    const QRect table(control.left / 15, control.top / 15, control.width / 15, control.height / 15);
    if (control.autoSize) {
      QCOMPARE(w->pos(), table.topLeft());
      QCOMPARE(w->size(), w->sizeHint());
      QVERIFY(w->width() > 0 && w->height() > 0);
    } else {
      QCOMPARE(w->geometry(), table);
    }

    switch (control.kind) {
      case ui::Kind::Label: {
        auto* label = qobject_cast<QLabel*>(w);
        QVERIFY(label);
        QCOMPARE(label->text(), ui::ToQString(control.text));
        QCOMPARE(label->wordWrap(), !control.autoSize);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 control.align == ui::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
        QVERIFY(label->autoFillBackground());
        // Label24's caption-text colour maps to the same role as the others.
        QCOMPARE(label->palette().color(label->backgroundRole()),
                 form_->palette().color(QPalette::HighlightedText));
        QColor text = form_->palette().color(QPalette::WindowText);
        if (control.name == "Label24") text = QColor(0xFF, 0, 0);
        if (control.name == "Label1") text = QColor(0x40, 0x40, 0x40);
        if (control.name == "Label2") text = QColor(0, 0, 0);
        QCOMPARE(label->palette().color(label->foregroundRole()), text);
        QCOMPARE(qobject_cast<ui::DraggableLabel*>(w) != nullptr, control.name == "Label4");
        break;
      }
      case ui::Kind::TextBox: {
        auto* box = qobject_cast<QLineEdit*>(w);
        QVERIFY(box);
        QVERIFY(box->text().isEmpty());
        QVERIFY(box->hasFrame());
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->font(), QApplication::font(box));
        break;
      }
      case ui::Kind::Button: {
        auto* button = qobject_cast<QPushButton*>(w);
        QVERIFY(button);
        QCOMPARE(button->text(), ui::ToQString(control.text));
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        break;
      }
      case ui::Kind::Frame:
        QVERIFY(qobject_cast<ui::RectangleShape*>(w));
        QVERIFY(!w->autoFillBackground());
        QVERIFY(w->testAttribute(Qt::WA_TransparentForMouseEvents));
        break;
      case ui::Kind::Picture: {
        auto* picture = qobject_cast<ui::PictureBox*>(w);
        QVERIFY(picture);
        QCOMPARE(picture->Picture().deviceIndependentSize().toSize(), QSize(826, 65));
        // On a denser screen the sharper banner is picked.
        QCOMPARE(picture->Picture().devicePixelRatio(), form_->devicePixelRatio());
        QCOMPARE(picture->frameShadow(), QFrame::Sunken);
        QCOMPARE(picture->palette().color(picture->backgroundRole()),
                 form_->palette().color(QPalette::HighlightedText));
        break;
      }
    }

    if (!control.font.family.empty()) {
      QCOMPARE(w->font().family(), ui::ToQString(control.font.family));
      QCOMPARE(w->font().pointSizeF(), control.font.points);
      QCOMPARE(w->font().bold(), control.font.bold);
      QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    }
  }

  // A few rectangles written out in pixels, beside the table's twips.
  void pixelGeometry() {
    auto at = [&](const char* name) {
      return form_->findChild<QWidget*>(QString::fromLatin1(name))->geometry();
    };
    QCOMPARE(at("Picture1"), QRect(-112, 0, 705, 73));
    QCOMPARE(at("Label1"), QRect(-112, 88, 817, 49));
    QCOMPARE(at("Text3"), QRect(160, 256, 89, 25));
    QCOMPARE(at("Shape3"), QRect(8, 328, 577, 129));
    QCOMPARE(at("Command2"), QRect(368, 576, 113, 25));
    QCOMPARE(form_->findChild<QWidget*>(QStringLiteral("Label4"))->pos(), QPoint(304, 160));
  }

  void stackingOrder() {
    QStringList built;
    for (QObject* child : form_->children()) {
      if (child->isWidgetType()) built.prepend(child->objectName());  // children run back to front
    }
    QStringList table;
    for (const ui::ControlSpec& control : ui::Controls()) table << ui::ToQString(control.name);
    QCOMPARE(built, table);
  }

  void startStateAndTabChain() {
    for (int n = 1; n <= 8; ++n) QVERIFY(Box(n)->text().isEmpty());
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), Box(1));
    const QStringList chain = {"Text2", "Text3",    "Text4",    "Text5",    "Text6", "Text7",
                               "Text8", "Command1", "Command2", "Picture1", "Text1"};
    for (const QString& next : chain) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
  }

  void ok_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("battery");
    QTest::newRow("road") << QStringList{"100", "5", "5", "12", "3", "50"} << "188.5"
                          << "333.333333333333";
    QTest::newRow("second") << QStringList{"200", "8", "4.5", "24", "2", "80"} << "670.222222222222"
                            << "250";
    QTest::newRow("units typed") << QStringList{"100 W", "5h", "5", "12V", "", "50%"} << "188.5"
                                 << "83.3333333333333";
  }
  void ok() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, panel);
    QFETCH(QString, battery);
    Fill(inputs);
    Box(7)->setText(QStringLiteral("typed over"));
    Box(8)->setText(QStringLiteral("typed over"));
    for (int round = 0; round < 2; ++round) {
      QTest::mouseClick(Button("Command1"), Qt::LeftButton);
      QCOMPARE(Box(7)->text(), panel);
      QCOMPARE(Box(8)->text(), battery);
    }
    for (int n = 1; n <= 6; ++n) QCOMPARE(Box(n)->text(), inputs[n - 1]);
  }

  void faultReport_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << "0"
                               << "Invalid operation.\nLocal Vovov Irradiation and Battery Voltage "
                                  "must not be empty or 0.";
    QTest::newRow("no DOD") << QStringList{"100", "5", "5", "12", "3", ""} << "188.5"
                            << "Division by zero.\nBattery DOD must not be empty or 0.";
    QTest::newRow("voltage 0") << QStringList{"100", "5", "5", "0", "3", "50"} << "0"
                               << "Division by zero.\nBattery Voltage must not be empty or 0.";
    QTest::newRow("huge") << QStringList{"100", "1e999", "5", "12", "3", "50"} << "0"
                          << "Overflow.\nThe number in Working Time/day is too large.";
    QTest::newRow("result too large")
        << QStringList{"1e300", "1e10", "1e10", "1", "0", "100"} << "1.885E+300"
        << "Overflow.\nThe Battery Capacity result is too large.";
  }
  void faultReport() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, panel);
    QFETCH(QString, message);
    Fill(inputs);
    Box(7)->setText(QStringLiteral("old panel"));
    Box(8)->setText(QStringLiteral("old battery"));
    ModalWatcher watcher;
    QCOMPARE(watcher.ClickAndDismiss(Button("Command1")), message);
    QCOMPARE(watcher.title(), QStringLiteral("Quilora"));
    QCOMPARE(Box(7)->text(), panel);
    QCOMPARE(Box(8)->text(), QStringLiteral("old battery"));
    for (int n = 1; n <= 6; ++n) QCOMPARE(Box(n)->text(), inputs[n - 1]);
    QVERIFY(form_->isVisible());
  }

  void eachFaultReportedAfresh() {
    ModalWatcher first, second;
    QCOMPARE(first.ClickAndDismiss(Button("Command1")),
             QStringLiteral("Invalid operation.\nLocal Vovov Irradiation and Battery Voltage must "
                            "not be empty or 0."));
    Fill({"100", "5", "5", "12", "3", ""});
    QCOMPARE(second.ClickAndDismiss(Button("Command1")),
             QStringLiteral("Division by zero.\nBattery DOD must not be empty or 0."));
    QCOMPARE(Box(7)->text(), QStringLiteral("188.5"));
  }

  void clear() {
    Fill({"1", "2", "3", "4", "5", "6", "7", "8"});
    QTest::keyClicks(Box(1), QStringLiteral("0000"));  // typed, so undoable
    QVERIFY(Box(1)->isUndoAvailable());
    QTest::mouseClick(Button("Command2"), Qt::LeftButton);
    for (int n = 1; n <= 8; ++n) {
      QVERIFY(Box(n)->text().isEmpty());
      // Nothing typed before Clear is kept behind it.
      QVERIFY(!Box(n)->isUndoAvailable());
    }
    QTest::mouseClick(Button("Command2"), Qt::LeftButton);
    for (int n = 1; n <= 8; ++n) QVERIFY(Box(n)->text().isEmpty());
  }

  void enterAndEscapeDoNothing() {
    Fill({"100", "5", "5", "12", "3", "50"});
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(Box(1), Qt::Key_Return);
    QTest::keyClick(Box(6), Qt::Key_Enter);
    QTest::keyClick(Box(1), Qt::Key_Escape);
    QVERIFY(Box(7)->text().isEmpty());
    QVERIFY(form_->isVisible());
  }

  void boxesHaveNoLengthLimit() {
    const QString longText(200000, QLatin1Char('7'));
    Box(1)->setText(longText);
    // The line edit holds a stretch of a long text; the box holds all of it.
    QCOMPARE(qobject_cast<ui::TextBox*>(Box(1))->Text(), longText);
  }

  // QLineEdit lays out and measures all the text it holds on every change and
  // every paint, and keeps a record per pasted character for undo; a box
  // gives it only a stretch of a long paste, yet OK reads all of it.
  void hugePaste() {
    QString text(10'000'000 - 3, u' ');
    text += QStringLiteral("100");  // the Total Power, behind 10 MB of blanks
    Fill({"", "5", "5", "12", "3", "50"});
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(Box(1), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Box(1)->text().size() <= 64 * 1024);
    QVERIFY(!Box(1)->isUndoAvailable());
    QTest::mouseClick(Button("Command1"), Qt::LeftButton);
    QCOMPARE(Box(7)->text(), QStringLiteral("188.5"));
    QTest::mouseClick(Button("Command2"), Qt::LeftButton);
    QVERIFY(qobject_cast<ui::TextBox*>(Box(1))->Text().isEmpty());
    QVERIFY(Box(1)->text().isEmpty());
  }

  void dragLabel4Outline() {
    auto* label = form_->findChild<ui::DraggableLabel*>(QStringLiteral("Label4"));
    const QRect before = label->geometry();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(label->Outline());
    QVERIFY(label->Outline()->isVisible());
    QCOMPARE(label->Outline()->geometry(), before);
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), label->mapToGlobal(QPointF(45, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QCOMPARE(label->Outline()->geometry(), before.translated(40, 20));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(45, 25));
    QVERIFY(!label->Outline());
    QCOMPARE(label->geometry(), before);
    QVERIFY(form_->findChildren<QRubberBand*>().isEmpty());
  }

  // Runs the event loop, so it comes last.
  void closingEndsTheProgram() {
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    bool timedOut = false;
    QTimer::singleShot(0, form_.get(), &QWidget::close);
    QTimer::singleShot(5000, qApp, [&] {
      timedOut = true;
      QCoreApplication::quit();
    });
    QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(lastClosed.count(), 1);
  }
};

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Form1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_form1_test.moc"
