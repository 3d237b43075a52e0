// Quilora: opens the calculator window and runs until it is closed.
#include <QApplication>

#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quilora"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));
  Form1 window;
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  return QApplication::exec();
}
