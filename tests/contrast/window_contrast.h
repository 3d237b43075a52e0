// Measures, from a picture of the window, how well each text stands out from
// what lies directly behind it, and whether frames and box outlines show.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "form/controls.h"

namespace contrast {

struct Reading {
  QString what;     // "Label3", "Shape1 line", "Text1 outline"
  double ratio;     // WCAG 2 contrast found
  double required;  // contrast it needs
  bool ok() const { return ratio >= required; }
};

// Where the control of a row of the description lies, in the window's
// logical pixels.
using Geometry = std::function<QRect(std::size_t row)>;

// The description's own rectangles; self-sizing labels may be larger or
// smaller, which moves their text's window but not what lies behind it.
QRect TableGeometry(std::size_t row);

struct Measurement {
  QRgb window;  // the window's own colour, where no control lies
  std::vector<Reading> readings;
};

// One reading per label, box and button (its text against its background),
// per frame (its line against the window) and per box (its outline against
// the window). `window` shows the client area at any scale; boxes and
// buttons must hold text.
Measurement Measure(const QImage& window, const Geometry& geometry = TableGeometry);

}  // namespace contrast
