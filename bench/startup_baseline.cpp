// The least any Qt window with text pays at start: a bare widget of
// Quilora's size holding one label.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(592, 670);
  QLabel label(QStringLiteral("Quilora"), &window);
  label.move(8, 8);
  window.show();
  return QApplication::exec();
}
