// Quilora: opens the calculator window and runs until it is closed.
#include <QApplication>
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/display_check.h"
#include "app/wayland_decorations.h"
#include "qt/form1.h"
#include "qt/screen_fit.h"

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
  // A box may be handed megabytes of text. glibc raises its mmap threshold
  // after such a block is freed, so the next ones land in the heap and stay
  // resident when freed; a fixed threshold hands them back to the system.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  if (!app::HasDisplay(argc, argv)) {
    std::fprintf(stderr, "%s\n", app::kNoDisplayMessage);
    return 1;
  }
  app::LeaveTitleBarToCompositor();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quilora"));
  QApplication::setApplicationVersion(QStringLiteral(QUILORA_DISPLAY_VERSION));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(QUILORA_APP_ID));
  auto form = std::make_unique<Form1>();
  QApplication::setWindowIcon(form->windowIcon());
  const std::unique_ptr<QWidget> window = qtui::showFitted(std::move(form));
  return QApplication::exec();
}
