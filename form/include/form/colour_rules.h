// Which foreground a control shows on the background it is drawn on. Every
// builder applies these, so that the window reads alike everywhere: each
// text reaches the contrast that WCAG asks of its size, and a fixed colour
// that falls short gives way. A colour with a hue (the red note) gives way
// to the nearest colour of its hue that reaches it, so that it stays red; a
// grey, which stands for the text colour, gives way to the scheme's text
// colour.
#pragma once

#include <algorithm>
#include <cstdint>

#include "form/contrast.h"
#include "form/control_description.h"

namespace form {

// Text of 18 pt, or of 14 pt in bold, is large and needs 3:1; other text
// 4.5:1, or more where the control asks for more.
constexpr double NeededContrast(const ControlDescription& control) {
  const bool large = control.font.points >= 18 || (control.font.bold && control.font.points >= 14);
  return std::max(control.contrast, large ? kLargeTextContrast : kTextContrast);
}

// Whether a control's own fixed foreground stands out enough from the
// background it is drawn on.
inline bool ShowsFixedColour(const ControlDescription& control, std::uint32_t background) {
  return control.foreground.source == Colour::Source::Rgb &&
         ContrastRatio(control.foreground.rgb, background) >= NeededContrast(control);
}

// Whether a colour has a hue: grey, black and white have none.
constexpr bool HasHue(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFFu, g = (rgb >> 8) & 0xFFu, b = rgb & 0xFFu;
  return r != g || g != b;
}

// The foreground that a control shows on the given background: its fixed
// colour where that stands out, the nearest colour of its hue that does
// where it has one, otherwise its role (or the default where it has no
// fixed colour).
inline Colour ShownForeground(const ControlDescription& control, std::uint32_t background) {
  const Colour& own = control.foreground;
  if (own.source != Colour::Source::Rgb) return own;
  if (ShowsFixedColour(control, background)) return own;
  if (!HasHue(own.rgb)) return Colour::FromRole(own.role);
  return Colour::Fixed(NearestColourReaching(own.rgb, background, NeededContrast(control)),
                       own.role);
}

}  // namespace form
