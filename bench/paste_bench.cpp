// A huge paste: shows the window, pastes N MB of text into the first box from
// another process's clipboard (as a user would) and prints the idle CPU with
// the box focused and unfocused, the time to answer a keystroke, OK and Clear,
// and the resident memory at start, after the paste and after Clear.
// Usage: paste_bench MB (run it on an X display; bench/paste.sh does).
//        paste_bench --own-clipboard MB (the other process: owns the text).
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "qt/form1.h"
#include "qt/text_box.h"
#include "qt/widgets.h"

namespace {

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Digits and blanks, the kind of text a box is for, so that OK has a number to read.
QString PasteText(int megabytes) {
  const QString pattern = QStringLiteral("1234567890 ");
  const qsizetype length = qsizetype{megabytes} * 1000 * 1000;
  QString text;
  text.reserve(length);
  while (text.size() < length) text += pattern;
  text.truncate(length);
  return text;
}

// Runs every pending event, including the repaints they cause.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

template <typename F>
double Milliseconds(F&& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// CPU use as a share of one core while the event loop runs for a while.
double IdleCpuPercent(int milliseconds) {
  const double before = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  QTest::qWait(milliseconds);
  return 100.0 * (CpuSeconds() - before) / (static_cast<double>(wall.elapsed()) / 1e3);
}

// Clicks a button and returns the milliseconds until it has been answered:
// until a fault report shows (which is then dismissed) or the click is done.
double ClickMilliseconds(QPushButton* button) {
  QElapsedTimer timer;
  double reported = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (reported < 0) reported = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      box->reject();
    }
  });
  poll.start(1);
  timer.start();
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
  const double done = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  return reported >= 0 ? reported : done;
}

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

int OwnClipboard(int megabytes) {
  QGuiApplication::clipboard()->setText(PasteText(megabytes));
  std::printf("ready\n");
  std::fflush(stdout);
  return QApplication::exec();  // serves the paste until terminated
}

int Measure(int megabytes, const char* self) {
  Form1 form;
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) {
    std::fprintf(stderr, "the window did not become active\n");
    return 1;
  }
  // Observes the resident memory a second after the window became active.
  QTest::qWait(1000);
  const long rssStart = ResidentKib();

  QProcess owner;
  owner.start(QString::fromLocal8Bit(self),
              {QStringLiteral("--own-clipboard"), QString::number(megabytes)});
  if (!owner.waitForReadyRead(30000)) {
    std::fprintf(stderr, "the clipboard's owner did not start\n");
    return 1;
  }
  // The owner's claim reaches the display a moment after it says so: the
  // clipboard then offers text, which only the formats' list is asked for.
  const auto offered = [] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
  };
  if (!QTest::qWaitFor(offered, 30000)) {
    std::fprintf(stderr, "the clipboard offers no text\n");
    return 1;
  }

  auto* box = form.controls().inputs[0];
  auto* next = form.controls().inputs[1];
  box->setFocus();
  Settle();
  const double paste = Milliseconds([&] {
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    Settle();
  });
  owner.terminate();
  owner.waitForFinished();
  const qsizetype pasted = box->fullText().size();
  if (pasted != qsizetype{megabytes} * 1000 * 1000) {
    std::fprintf(stderr, "pasted %lld characters\n", static_cast<long long>(pasted));
    return 1;
  }
  // Observes the resident memory half a second after the paste.
  QTest::qWait(500);
  const long rssPasted = ResidentKib();

  const double idleFocused = IdleCpuPercent(3000);
  std::vector<double> keys;
  for (int i = 0; i < 5; ++i) {
    keys.push_back(Milliseconds([&] {
      QTest::keyClick(box, Qt::Key_5);
      Settle();
    }));
  }
  std::sort(keys.begin(), keys.end());
  next->setFocus();
  Settle();
  const double idleUnfocused = IdleCpuPercent(3000);

  // The first OK also makes the fault report; the second finds it made.
  auto* okButton = form.controls().ok;
  const double ok = ClickMilliseconds(okButton);
  const double okAgain = ClickMilliseconds(okButton);
  const double clear = ClickMilliseconds(form.controls().clear);
  // Observes the resident memory a second after Clear.
  QTest::qWait(1000);
  const long rssCleared = ResidentKib();

  std::printf("%d MB pasted into a box (%.0f ms to paste)\n", megabytes, paste);
  std::printf("  idle CPU, box focused:   %6.1f %% of a core\n", idleFocused);
  std::printf("  idle CPU, box unfocused: %6.1f %% of a core\n", idleUnfocused);
  std::printf("  keystroke: median %.1f ms, slowest %.1f ms (of %zu)\n", keys[keys.size() / 2],
              keys.back(), keys.size());
  std::printf("  OK:    %.1f ms, again %.1f ms\n", ok, okAgain);
  std::printf("  Clear: %.1f ms\n", clear);
  std::printf("  resident memory: start %.1f MiB, after paste %.1f MiB, after Clear %.1f MiB\n",
              MiB(rssStart), MiB(rssPasted), MiB(rssCleared));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // as app/main.cpp does
#endif
  QApplication app(argc, argv);
  const bool owner = argc == 3 && std::string(argv[1]) == "--own-clipboard";
  if (argc != 2 && !owner) {
    std::fprintf(stderr, "usage: %s MB | --own-clipboard MB\n", argv[0]);
    return 2;
  }
  const int megabytes = std::stoi(argv[owner ? 2 : 1]);
  return owner ? OwnClipboard(megabytes) : Measure(megabytes, argv[0]);
}
