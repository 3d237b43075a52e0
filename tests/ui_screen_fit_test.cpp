// The window on screens that it does or does not fit. CTest runs this under
// the offscreen platform with a screen of a given size and scale factor, and
// says in QUILORA_EXPECT_FIT whether the window fits there.
#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <memory>

#include "form/boxes.h"
#include "form/controls.h"
#include "form/tab_order.h"
#include "qt/form1.h"
#include "qt/form_qt.h"
#include "qt/screen_fit.h"

class ScreenFitTest : public QObject {
  Q_OBJECT

 private:
  const bool expectFit_ = qEnvironmentVariable("QUILORA_EXPECT_FIT") == QLatin1String("yes");
  Form1* form_ = nullptr;
  std::unique_ptr<QWidget> window_;

 private slots:
  void init() {
    auto form = std::make_unique<Form1>();
    form_ = form.get();
    window_ = qtui::showFitted(std::move(form));
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void windowKeepsItsSize() {
    QCOMPARE(form_->size(), qtui::kClientSize);
    const QRect room = window_->screen()->availableGeometry();
    QVERIFY2(room.contains(window_->frameGeometry()) || !expectFit_, "the screen is too small");
    if (expectFit_) {
      // Where it fits, nothing changes: the window itself is the top level.
      QCOMPARE(window_.get(), form_);
      QVERIFY(form_->isWindow());
      return;
    }
    auto* host = qobject_cast<QScrollArea*>(window_.get());
    QVERIFY(host);
    QCOMPARE(host->widget(), form_);
    QVERIFY(host->width() <= room.width() - qtui::kFrameAllowance.width());
    QVERIFY(host->height() <= room.height() - qtui::kFrameAllowance.height());
    QCOMPARE(host->windowTitle(), qtui::toQString(form::kTitle));
    QVERIFY(!(host->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(host->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(host->windowFlags() & Qt::WindowCloseButtonHint);
  }

  // Screen readers find the top level as a frame with the title, and the
  // window inside the scroll area as its content.
  void topLevelIsAFrame() {
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window_.get());
    QCOMPARE(top->role(), QAccessible::Window);
    QCOMPARE(top->text(QAccessible::Name), qtui::toQString(form::kTitle));
    if (!expectFit_) {
      QCOMPARE(QAccessible::queryAccessibleInterface(form_)->role(), QAccessible::Client);
    }
  }

  // Every stop of the Tab chain comes wholly into view when it takes the
  // focus: inside the window, and inside what the screen leaves of it below
  // a title bar.
  void everyControlInReach() {
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    const QSize room = window_->screen()->availableGeometry().size() - qtui::kFrameAllowance;
    const QRect visible = QRect(QPoint(0, 0), window_->size()) & QRect(QPoint(0, 0), room);
    for (std::size_t i = 0; i < form::kTabOrder.size(); ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      // The banner is wider than the window and may stay cut at its sides.
      if (focus->objectName() != QLatin1String("Picture1")) {
        const QRect at(focus->mapTo(window_.get(), QPoint(0, 0)), focus->size());
        QVERIFY2(visible.contains(at), qPrintable(focus->objectName()));
      }
      QTest::keyClick(focus, Qt::Key_Tab);
    }
  }

  // A screen reader or a click moves the focus without Tab, in any order:
  // the control comes into view all the same.
  void focusFromAnywhereComesIntoView() {
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    const QSize room = window_->screen()->availableGeometry().size() - qtui::kFrameAllowance;
    const QRect visible = QRect(QPoint(0, 0), window_->size()) & QRect(QPoint(0, 0), room);
    for (const form::ControlId id :
         {form::kTabOrder.back(), form::kTabOrder.front(), form::kClearButton,
          form::kInputs[2].names.box, form::kBatteryResult.box, form::kInputs[0].names.box}) {
      auto* control = form_->findChild<QWidget*>(qtui::toQString(id.control().name));
      QVERIFY(control);
      control->setFocus(Qt::OtherFocusReason);
      QCOMPARE(QApplication::focusWidget(), control);
      if (id == form::kBanner) continue;  // wider than the window
      const QRect at(control->mapTo(window_.get(), QPoint(0, 0)), control->size());
      QVERIFY2(visible.contains(at), qPrintable(control->objectName()));
    }
  }
};

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ScreenFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_screen_fit_test.moc"
