// The window on a Wayland compositor (tests/wayland_states.sh starts Weston):
// whatever state it is asked into, it stays up at its fixed size.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "qt/form1.h"
#include "qt/form_qt.h"
#include "qt/widgets.h"

using Request = std::function<void(QWidget*)>;
Q_DECLARE_METATYPE(Request)

class WaylandStatesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(QGuiApplication::platformName().startsWith("wayland")); }

  void states_data() {
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("staysNormal");
    // What the maximise button of Qt's own title bar does.
    QTest::newRow("title bar maximise") << Request([](QWidget* w) {
      w->windowHandle()->setWindowStates(w->windowHandle()->windowStates() ^ Qt::WindowMaximized);
    }) << true;
    QTest::newRow("maximised") << Request([](QWidget* w) { w->showMaximized(); }) << true;
    QTest::newRow("maximised and full screen") << Request([](QWidget* w) {
      w->setWindowState(Qt::WindowMaximized | Qt::WindowFullScreen);
    }) << false;
    // The compositor centres a smaller window on the screen.
    QTest::newRow("full screen") << Request([](QWidget* w) { w->showFullScreen(); }) << false;
  }
  void states() {
    QFETCH(Request, request);
    QFETCH(bool, staysNormal);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    request(&form);
    // Weston ends the connection, and so the program, at the first frame that
    // breaks the state it granted; a repaint makes sure there is one.
    QTest::qWait(300);
    QTRY_VERIFY(form.isVisible() && form.windowHandle()->isExposed());
    form.repaint();
    QTest::qWait(300);
    QCOMPARE(form.size(), qtui::kClientSize);
    if (staysNormal) QCOMPARE(form.windowHandle()->windowStates(), Qt::WindowNoState);
  }

  // The fault report has the same title bar. Refusing the state ends its
  // modal loop, but it comes back with its message.
  void faultReportMaximised() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSize reportSize;
    QTimer::singleShot(200, &form, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        reportSize = box->size();
        box->windowHandle()->setWindowStates(Qt::WindowMaximized);
      }
    });
    // All boxes empty: the report comes up.
    QTest::mouseClick(form.controls().ok, Qt::LeftButton);
    QVERIFY(reportSize.isValid());
    auto* box = form.findChild<QMessageBox*>();
    QTRY_VERIFY(box->isVisible() && box->windowHandle()->isExposed());
    box->repaint();
    QTest::qWait(300);
    QCOMPARE(box->size(), reportSize);
    QVERIFY(box->text().startsWith(QStringLiteral("Invalid operation.")));
    box->accept();
    QVERIFY(form.isVisible());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  WaylandStatesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_wayland_test.moc"
