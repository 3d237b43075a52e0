// Quilora: opens the calculator window and runs until it is closed.
#include <QApplication>

#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quilora"));
  QApplication::setApplicationVersion(QStringLiteral(QUILORA_DISPLAY_VERSION));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(QUILORA_APP_ID));
  Form1 window;
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  return QApplication::exec();
}
