// Where the window's rows stand, in twips from the client area's top. The
// four framed sections stack down the window, each a fixed gap below the one
// above, and each row of a section stands at a fixed offset from the
// section's top: a taller section moves everything beneath it.
#pragma once

namespace form::rows {

struct Section {
  int top, height;
  constexpr int Bottom() const { return top + height; }
  constexpr int Row(int offset) const { return top + offset; }
  // A heading lies across the section's top line.
  constexpr int Heading() const { return top - 120; }
};
inline constexpr int kSectionGap = 465;
constexpr Section Below(Section above, int height) {
  return {above.Bottom() + kSectionGap, height};
}
inline constexpr Section kLoading{2040, 975};
inline constexpr Section kIrradiation = Below(kLoading, 975);
inline constexpr Section kBattery = Below(kIrradiation, 1935);
inline constexpr Section kResults = Below(kBattery, 975);
inline constexpr int kButtonsTop = kResults.Bottom() + 345;
inline constexpr int kCopyrightTop = kButtonsTop + 720;
inline constexpr int kPhoneTop = kCopyrightTop + 360;

}  // namespace form::rows
