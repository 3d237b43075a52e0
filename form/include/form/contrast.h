// Contrast between two colours as WCAG 2 measures it: from 1 (the same
// luminance) to 21 (black on white). The window keeps its fixed colours only
// where they reach the contrast that their text needs.
#pragma once

#include <cmath>
#include <cstdint>

namespace form {

// Contrast that text of ordinary size needs against its background.
inline constexpr double kTextContrast = 4.5;
// Contrast that large or bold text, and lines a control is seen by, need.
inline constexpr double kLargeTextContrast = 3.0;

// Contrast below which a box's outline is redrawn in the text colour. The
// default scheme's grey outline on white, about 2.3:1, stays as it is; the
// outlines that vanish in dark and high-contrast schemes fall well below.
inline constexpr double kOutlineContrast = 2.2;

// Relative luminance of a colour given as 0xRRGGBB (any higher bits ignored).
inline double RelativeLuminance(std::uint32_t rgb) {
  const auto linear = [](std::uint32_t channel) {
    const double c = static_cast<double>(channel & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

// The ratio of the lighter colour's luminance to the darker's, each plus 0.05.
inline double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

// The colour nearest to `rgb` that reaches `needed` against `background`:
// `rgb` itself where it does, otherwise `rgb` mixed with black or with white,
// whichever takes the smaller share (on a tie, black). Each channel moves by
// the same share, so a red stays a red, only darker or lighter. Where
// neither reaches `needed` (it exceeds what black or white can give), the
// one of black and white that stands out more.
inline std::uint32_t NearestColourReaching(std::uint32_t rgb, std::uint32_t background,
                                           double needed) {
  rgb &= 0xFFFFFFu;
  if (ContrastRatio(rgb, background) >= needed) return rgb;
  const auto mixed = [rgb](std::uint32_t toward, std::uint32_t share) {
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
      const int from = static_cast<int>((rgb >> shift) & 0xFFu);
      const int to = static_cast<int>((toward >> shift) & 0xFFu);
      const int channel =
          from + ((to - from) * static_cast<int>(share) + (to > from ? 127 : -127)) / 255;
      out |= static_cast<std::uint32_t>(channel) << shift;
    }
    return out;
  };
  for (std::uint32_t share = 1; share <= 255; ++share) {
    for (const std::uint32_t toward : {0x000000u, 0xFFFFFFu}) {
      const std::uint32_t candidate = mixed(toward, share);
      if (ContrastRatio(candidate, background) >= needed) return candidate;
    }
  }
  return ContrastRatio(0x000000u, background) >= ContrastRatio(0xFFFFFFu, background) ? 0x000000u
                                                                                      : 0xFFFFFFu;
}

// Whether a box's outline, as its toolkit draws it, fades into the window
// around the box. Where it does, each builder draws the outline from the
// window's text colour instead: the outline shows under every scheme as the
// box's words do.
inline bool OutlineFades(std::uint32_t outline, std::uint32_t background) {
  return ContrastRatio(outline, background) < kOutlineContrast;
}

}  // namespace form
