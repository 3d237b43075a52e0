// The window on a Wayland compositor (tests/wayland_states.sh starts Weston
// and Mutter): whatever state it is asked into, it stays up at its fixed
// size; asked to maximise, it stays where it is, with its focus, on the same
// surface.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

#include "qt/form1.h"
#include "qt/form_qt.h"
#include "qt/text_box.h"
#include "qt/widgets.h"

using Request = std::function<void(QWidget*)>;
Q_DECLARE_METATYPE(Request)

namespace {

// Where Weston shows this program's window titled `title`, from its scene
// graph (Weston started with --debug, QUILORA_WESTON_DEBUG set); nothing on
// other compositors.
std::optional<QPoint> CompositorPosition(const QString& title) {
  if (!qEnvironmentVariableIsSet("QUILORA_WESTON_DEBUG")) return std::nullopt;
  QProcess debug;
  debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
  if (!debug.waitForFinished(5000)) return std::nullopt;
  const QString graph = QString::fromUtf8(debug.readAllStandardOutput());
  const QRegularExpression view(
      QStringLiteral(
          "PID %1, [^\\n]*top-level window '%2'[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\)")
          .arg(QCoreApplication::applicationPid())
          .arg(QRegularExpression::escape(title)));
  const QRegularExpressionMatch found = view.match(graph);
  if (!found.hasMatch()) return std::nullopt;
  return QPoint(found.captured(1).toInt(), found.captured(2).toInt());
}

// Counts the times a window is hidden.
class HideCounter : public QObject {
 public:
  explicit HideCounter(QWidget* window) : QObject(window) { window->installEventFilter(this); }
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

}  // namespace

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
    const HideCounter* counter = new HideCounter(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* box = form.controls().inputs[2];
    box->setFocus();
    // Where Weston put the window, once its scene graph shows it.
    std::optional<QPoint> placed;
    if (qEnvironmentVariableIsSet("QUILORA_WESTON_DEBUG")) {
      QVERIFY(QTest::qWaitFor([&] {
        placed = CompositorPosition(form.windowTitle());
        return placed.has_value();
      }));
    }
    request(&form);
    // Weston ends the connection, and so the program, at the first frame that
    // breaks the state it granted; a repaint makes sure there is one.
    // Observes 300 ms after the request for the compositor's answer to it.
    QTest::qWait(300);
    QTRY_VERIFY(form.isVisible() && form.windowHandle()->isExposed());
    form.repaint();
    // Observes 300 ms after the repaint for Weston ending the connection.
    QTest::qWait(300);
    QCOMPARE(form.size(), qtui::kClientSize);
    if (!staysNormal) return;
    QCOMPARE(form.windowHandle()->windowStates(), Qt::WindowNoState);
    QCOMPARE(form.windowState(), Qt::WindowNoState);
    // Where it was, with the focus where it was, and never unmapped (a new
    // surface would be placed anew).
    if (placed) QCOMPARE(CompositorPosition(form.windowTitle()), placed);
    QCOMPARE(form.focusWidget(), box);
    QCOMPARE(counter->hides, 0);
  }

  // The fault report has the same title bar, and stays up in the normal
  // state with its message when asked to maximise.
  void faultReportMaximised() {
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSize reportSize, sizeAfter;
    Qt::WindowStates statesAfter;
    int hides = -1;
    QString text;
    // Runs inside the report's own event loop, once that loop has started.
    QTimer::singleShot(0, &form, [&] {
      QMessageBox* box = nullptr;
      const bool shown = QTest::qWaitFor([&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->windowHandle() && box->windowHandle()->isExposed();
      });
      if (!shown) {
        if (box) box->accept();
        return;
      }
      reportSize = box->size();
      const HideCounter* counter = new HideCounter(box);
      box->windowHandle()->setWindowStates(Qt::WindowMaximized);
      // Observes 600 ms after the request for the compositor's answer to it.
      QTest::qWait(600);
      box->repaint();
      // Observes 300 ms after the repaint for Weston ending the connection.
      QTest::qWait(300);
      sizeAfter = box->isVisible() ? box->size() : QSize();
      statesAfter = box->windowHandle()->windowStates();
      hides = counter->hides;
      text = box->text();
      box->accept();
    });
    // All boxes empty: the report comes up.
    QTest::mouseClick(form.controls().ok, Qt::LeftButton);
    QVERIFY(reportSize.isValid());
    QCOMPARE(sizeAfter, reportSize);
    QCOMPARE(statesAfter, Qt::WindowNoState);
    QCOMPARE(hides, 0);
    QVERIFY(text.startsWith(QStringLiteral("Invalid operation.")));
    QVERIFY(form.isVisible());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  WaylandStatesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_wayland_test.moc"
