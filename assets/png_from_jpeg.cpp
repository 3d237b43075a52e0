// Build tool: decodes a JPEG with Qt's own decoder and writes its pixels as a
// PNG, so that the program shows the same pixels without loading a JPEG
// decoder (and every image plugin that the format probe wakes) at start.
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.jpg OUT.png\n", argv[0]);
    return 2;
  }
  const QImage picture(QString::fromLocal8Bit(argv[1]), "JPG");
  if (picture.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
