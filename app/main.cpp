// Quilora: opens the calculator window and runs until it is closed.
#include <QApplication>
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/display_check.h"
#if defined(QUILORA_DISPLAY_PROBES)
#include "app/display_watch.h"
#endif
#include "app/prompt_exit.h"
#include "qt/form1.h"
#include "qt/screen_fit.h"
#include "qt64_wayland_workaround/title_bar.h"

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
  // A box may be handed megabytes of text. glibc raises its mmap threshold
  // after such a block is freed, so the next ones land in the heap and stay
  // resident when freed; a fixed threshold hands them back to the system.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Qt aborts, with a core dump, when it can open no display.
  app::DisplayCheck display = app::CheckDisplays(argc, argv);
  if (!display.problem.empty()) {
    std::fprintf(stderr, "%s\n", display.problem.c_str());
    return 1;
  }
#if defined(QUILORA_DISPLAY_PROBES)
  app::EndIfDisplayServerStops(display.server, display.serverDisplay);
#endif
  app::UseCheckedPlatform(display, argc, argv);
  if (display.wayland) qt64wayland::ChooseWaylandTitleBar(display.compositorDrawsTitleBars);
  QApplication app(argc, argv);
  display.x11Connection.reset();
  QApplication::setApplicationName(QStringLiteral("Quilora"));
  QApplication::setApplicationVersion(QStringLiteral(QUILORA_DISPLAY_VERSION));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(QUILORA_APP_ID));
  auto form = std::make_unique<Form1>();
  QApplication::setWindowIcon(form->windowIcon());
  const std::unique_ptr<QWidget> window = qtui::showFitted(std::move(form));
  app::EndPromptlyOnceClosed(window.get());
  const int status = QApplication::exec();
  app::EndAfterEventLoop(status);
  return status;
}
