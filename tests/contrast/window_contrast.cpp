#include "contrast/window_contrast.h"

#include <QColor>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <span>

#include "form/contrast.h"
#include "qt/form_qt.h"

namespace contrast {
namespace {

using form::Kind;

double Ratio(QRgb a, QRgb b) { return form::ContrastRatio(a & 0xFFFFFFu, b & 0xFFFFFFu); }

// A mask of the pixels of one control that nothing in front of it covers.
class Visible {
 public:
  Visible(const QImage& image, QRect area) : image_(image), area_(area & image.rect()) {
    covered_.assign(static_cast<std::size_t>(std::max(0, area_.width() * area_.height())), false);
  }
  void Cover(QRect r) {
    r &= area_;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) covered_[Index(x, y)] = true;
    }
  }
  template <typename F>
  void ForEach(F&& f) const {
    for (int y = area_.top(); y <= area_.bottom(); ++y) {
      for (int x = area_.left(); x <= area_.right(); ++x) {
        if (!covered_[Index(x, y)]) f(image_.pixel(x, y));
      }
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>((y - area_.top()) * area_.width() + (x - area_.left()));
  }
  const QImage& image_;
  QRect area_;
  std::vector<bool> covered_;
};

// Counts the colours of the pixels, ignoring alpha.
QHash<QRgb, int> Histogram(const Visible& pixels) {
  QHash<QRgb, int> count;
  pixels.ForEach([&](QRgb p) { ++count[p & 0xFFFFFFu]; });
  return count;
}

QRgb MostFrequent(const QHash<QRgb, int>& count) {
  QRgb colour = 0;
  int most = -1;
  for (auto it = count.cbegin(); it != count.cend(); ++it) {
    if (it.value() > most) most = it.value(), colour = it.key();
  }
  return colour;
}
QRgb MostFrequent(const Visible& pixels) { return MostFrequent(Histogram(pixels)); }

// The most frequent colour is what lies behind; the pixel that differs from
// it most is the text at its fullest.
double TextContrast(const Visible& pixels) {
  const QHash<QRgb, int> count = Histogram(pixels);
  const QRgb background = MostFrequent(count);
  double best = 1;
  for (auto it = count.cbegin(); it != count.cend(); ++it) {
    best = std::max(best, Ratio(it.key(), background));
  }
  return best;
}

QRect Scaled(QRect r, double scale) {
  const auto at = [&](int v) { return static_cast<int>(std::lround(v * scale)); };
  return QRect(QPoint(at(r.left()), at(r.top())),
               QPoint(at(r.right() + 1) - 1, at(r.bottom() + 1) - 1));
}

// A frame is seen by its one-pixel outline only.
std::vector<QRect> FrameStrips(QRect r, int thickness) {
  return {QRect(r.left(), r.top(), r.width(), thickness),
          QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness),
          QRect(r.left(), r.top(), thickness, r.height()),
          QRect(r.right() - thickness + 1, r.top(), thickness, r.height())};
}

}  // namespace

QRect TableGeometry(std::size_t row) { return qtui::pixelRect(form::kControls[row].twips); }

Measurement Measure(const QImage& window, const Geometry& geometry) {
  const QImage image = window.convertToFormat(QImage::Format_RGB32);
  const double scale = image.width() / double(qtui::kClientSize.width());
  const int line = std::max(1, static_cast<int>(std::ceil(scale)));
  const std::span<const form::ControlDescription> controls = form::kControls;

  // Everything in front of control i (the table lists front first).
  const auto coverFront = [&](Visible& v, std::size_t i) {
    for (std::size_t j = 0; j < i; ++j) {
      const QRect r = Scaled(geometry(j), scale);
      if (controls[j].kind == Kind::Frame) {
        for (const QRect& strip : FrameStrips(r, line)) v.Cover(strip);
      } else {
        v.Cover(r);
      }
    }
  };
  // The window's own colour, where no control lies.
  Visible empty(image, image.rect());
  coverFront(empty, controls.size());
  const QRgb windowColour = MostFrequent(empty);

  std::vector<Reading> readings;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const form::ControlDescription& c = controls[i];
    const QRect r = Scaled(geometry(i), scale);
    switch (c.kind) {
      case Kind::Label:
      case Kind::TextBox:
      case Kind::Button: {
        // Inside a box's or a button's frame and focus ring.
        const int inset = c.kind == Kind::Label ? 0 : static_cast<int>(std::lround(3 * scale));
        Visible v(image, r.adjusted(inset, inset, -inset, -inset));
        coverFront(v, i);
        readings.push_back({qtui::toQString(c.name), TextContrast(v), c.contrast});
        break;
      }
      case Kind::Frame: {
        Visible v(image, r);
        v.Cover(r.adjusted(line, line, -line, -line));
        coverFront(v, i);
        readings.push_back({qtui::toQString(c.name) + QStringLiteral(" line"),
                            Ratio(MostFrequent(v), windowColour), form::kLargeTextContrast});
        break;
      }
      case Kind::Picture:
        break;
    }
    if (c.kind == Kind::TextBox) {
      // Across the top and the bottom edge, at the middle: the outline at its
      // strongest against the window, the weaker edge counting.
      double weakest = 21;
      const int x = r.center().x();
      for (const int edge : {r.top(), r.bottom()}) {
        double strongest = 1;
        for (int y = edge - line; y <= edge + line; ++y) {
          if (image.rect().contains(x, y)) {
            strongest = std::max(strongest, Ratio(image.pixel(x, y), windowColour));
          }
        }
        weakest = std::min(weakest, strongest);
      }
      readings.push_back(
          {qtui::toQString(c.name) + QStringLiteral(" outline"), weakest, form::kOutlineContrast});
    }
  }
  return {windowColour, readings};
}

}  // namespace contrast
