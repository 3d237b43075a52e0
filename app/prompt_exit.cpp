#include "app/prompt_exit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace app {
namespace {

// Watches the window for its close: Qt may then block before it has even
// hidden the window (a round trip to a stopped X server), so the second
// starts there, not when the event loop ends.
class CloseWatch : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && !started_) {
      started_ = true;
      try {
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::seconds(1));
          std::fputs(
              "quilora: the display still held the program a second after its window closed; "
              "ending without it\n",
              stderr);
          EndNow(0);
        }).detach();
      } catch (const std::system_error&) {
        // No thread to spare: the program ends as the event loop does.
      }
    }
    return false;
  }

 private:
  bool started_ = false;
};

}  // namespace

void EndPromptlyOnceClosed(QWidget* window) { window->installEventFilter(new CloseWatch(window)); }

void EndAfterEventLoop(int status) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) EndNow(status);
}

void EndNow(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace app
