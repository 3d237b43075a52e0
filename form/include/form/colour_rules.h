// Which foreground a control shows on the background it is drawn on: the
// fixed colours of the description where they stand out enough, the colour
// scheme's role where they would not.
#pragma once

#include <cstdint>

#include "form/contrast.h"
#include "form/control_spec.h"

namespace form {

// Whether a control's fixed foreground stands out enough from the background
// it is drawn on; where it does not, its fallback role takes its place.
inline bool ShowsFixedColour(const ControlSpec& control, std::uint32_t background) {
  return control.foreground.source == Colour::Source::Rgb &&
         ContrastRatio(control.foreground.rgb, background) >= control.contrast;
}

// The foreground that a control shows on the given background: its fixed
// colour where that stands out, otherwise its role (or the default).
inline Colour ShownForeground(const ControlSpec& control, std::uint32_t background) {
  if (control.foreground.source != Colour::Source::Rgb) return control.foreground;
  return ShowsFixedColour(control, background) ? control.foreground
                                               : Colour::FromRole(control.foreground.role);
}

}  // namespace form
