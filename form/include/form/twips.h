// The description measures in twips, a 1440th of an inch; the toolkits lay
// out in pixels.
#pragma once

namespace form {

inline constexpr int kTwipsPerInch = 1440;
// The density of the logical pixels that toolkits lay out in before they
// scale to the screen.
inline constexpr int kLogicalDpi = 96;
// A length in twips as pixels on a screen of the given density.
constexpr int TwipsToPixels(int twips, int dotsPerInch) {
  return twips * dotsPerInch / kTwipsPerInch;
}

}  // namespace form
