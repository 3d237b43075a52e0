// Reads a screenshot of the window's client area and prints how well each of
// its texts, frames and box outlines stands out; fails if any falls short.
#include <QImage>
#include <cstdio>

#include "contrast/window_contrast.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW.png\n", argv[0]);
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  int failures = 0;
  const contrast::Reading* lowest = nullptr;
  const contrast::Measurement measured = contrast::Measure(image);
  for (const contrast::Reading& r : measured.readings) {
    std::printf("%-16s %6.2f (needs %.1f)%s\n", qPrintable(r.what), r.ratio, r.required,
                r.ok() ? "" : "  TOO LOW");
    if (!r.ok()) ++failures;
    if (!lowest || r.ratio / r.required < lowest->ratio / lowest->required) lowest = &r;
  }
  if (lowest)
    std::printf("closest to its limit: %s at %.2f\n", qPrintable(lowest->what), lowest->ratio);
  return failures == 0 ? 0 : 1;
}
