// The window as data, for every toolkit: each control of the window in
// stacking order (front first), with the checks that keep the table sound
// and the typed ids that name its rows.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "form/control_description.h"
#include "form/row_builders.h"
#include "form/sections.h"
#include "form/window.h"

namespace form {

// Stacking order, front first.
inline constexpr ControlDescription kControls[] = {
    // Only the banner's border strip shows its fill.
    {"Picture1",
     Kind::Picture,
     {-1680, 0, 10575, 1095},
     "",
     rows::kDefaultFont,
     {},
     Role::ActiveTitleText},
    rows::Button("Command2", 5520, "Clear", rows::Verdana(10.5)),
    rows::Button("Command1", 1560, "OK", rows::Verdana(9)),
    rows::Box("Text8", 6360, rows::kResults.Row(360), 1695),
    rows::Box("Text7", 1440, rows::kResults.Row(360), 1695),
    rows::Box("Text6", 1800, rows::kBattery.Row(1320), 1695),
    rows::Box("Text5", 6360, rows::kBattery.Row(480), 1695),
    rows::Box("Text4", 1800, rows::kBattery.Row(480), 1695),
    rows::Box("Text3", 2400, rows::kIrradiation.Row(360), 1335),
    rows::Box("Text2", 6360, rows::kLoading.Row(360), 1695),
    rows::Box("Text1", 1440, rows::kLoading.Row(360), 1695),
    rows::Coloured(
        rows::Label(
            "Label24", {4920, rows::kIrradiation.Row(360), 3735, 495},
            "(*If you do not know the local solar irradiation, pls feel free to contact us)",
            rows::Verdana(9)),
        rows::Fixed(0xFF0000)),
    rows::Centred(rows::Label("Label23", {0, rows::kPhoneTop, 8895, 255},
                              "Tel.: +1 555 0100   Fax: +1 555 0101", rows::Verdana(9))),
    rows::Centred(rows::Label("Label22", {0, rows::kCopyrightTop, 8895, 255},
                              "Copyright \xC2\xA9 " QUILORA_COPYRIGHT_YEAR " " QUILORA_PUBLISHER
                              ". All rights reserved.",
                              rows::Verdana(9))),
    rows::Label("Label21", {240, rows::kResults.Heading(), 2295, 375}, "Calculation Result",
                rows::Verdana(12)),
    rows::Label("Label20", {8160, rows::kResults.Row(360), 495, 375}, "AH", rows::Verdana(10.5)),
    rows::Label("Label19", {4680, rows::kResults.Row(360), 1695, 375}, "Battery Capacity",
                rows::Verdana(9)),
    rows::Label("Label18", {3240, rows::kResults.Row(360), 615, 375}, "W", rows::Verdana(10.5)),
    rows::Label("Label17", {240, rows::kResults.Row(360), 1215, 375}, "Vovov Panel",
                rows::Verdana(9)),
    rows::Frame("Shape4", rows::kResults),
    rows::Label("Label16", {240, rows::kBattery.Heading(), 1575, 375}, "Battery Data",
                rows::Verdana(12)),
    rows::Label("Label15", {3600, rows::kBattery.Row(1320), 615, 495}, "%", rows::Verdana(10.5)),
    rows::Label("Label14", {240, rows::kBattery.Row(1320), 1455, 495}, "Battery DOD",
                rows::Verdana(9)),
    rows::Label("Label13", {8160, rows::kBattery.Row(480), 495, 495}, "Day", rows::Verdana(10.5)),
    rows::Label("Label12", {3600, rows::kBattery.Row(480), 735, 375}, "V", rows::Verdana(10.5)),
    rows::Label("Label11", {4560, rows::kBattery.Row(480), 1815, 495}, "Consecutive Days",
                rows::Verdana(9)),
    rows::Label("Label10", {240, rows::kBattery.Row(480), 1575, 375}, "Battery Voltage",
                rows::Verdana(9)),
    rows::Frame("Shape3", rows::kBattery),
    rows::Label("Label9", {240, rows::kIrradiation.Heading(), 2055, 375}, "Vovov Irradiation",
                rows::Verdana(12)),
    rows::Label("Label8", {3840, rows::kIrradiation.Row(360), 1095, 375}, "KW/m2",
                rows::Verdana(10.5)),
    rows::Label("Label7", {240, rows::kIrradiation.Row(360), 2175, 375}, "Local Vovov Irradiation",
                rows::Verdana(9)),
    rows::Frame("Shape2", rows::kIrradiation),
    rows::AutoSized(rows::Coloured(rows::Label("Label2", {240, rows::kLoading.Heading(), 1635, 270},
                                               "Loading Data", rows::Verdana(12)),
                                   rows::Fixed(0x000000))),
    rows::Label("Label6", {8160, rows::kLoading.Row(360), 375, 375}, "Hrs", rows::Arial(10.5)),
    rows::Label("Label5", {3240, rows::kLoading.Row(360), 615, 255}, "W", rows::Arial(10.5)),
    rows::Frame("Shape1", rows::kLoading),
    rows::Draggable(
        rows::AutoSized(rows::Label("Label4", {4560, rows::kLoading.Row(360), 1695, 210},
                                    "Working Time/day", rows::Verdana(9)))),
    rows::Label("Label3", {240, rows::kLoading.Row(360), 1215, 465}, "Total Power",
                rows::Verdana(9)),
    rows::NeedsLargeTextContrast(rows::Centred(rows::Coloured(
        rows::Label("Label1", {-1680, 1320, 12255, 735}, "Quilora", rows::Verdana(15.75, true)),
        rows::Fixed(0x404040)))),
};
// Taken from the table itself, so an added row needs no count to be changed. The handle arrays
// that builders fill have this size and use the same row numbers.
inline constexpr std::size_t kControlCount = std::size(kControls);

// A row added or a section grown must still leave every control within the
// client area's height and no two boxes or buttons on top of each other.
constexpr bool Overlap(const Rect& a, const Rect& b) {
  // Two rectangles overlap only if they do so both across and down. The comparisons are strict, so
  // boxes that merely share an edge pass. Text7 spans 1440 to 3135 twips across and Text8 starts
  // at 6360: 6360 < 3135 fails, so the two do not overlap although they stand at the same height.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}
// Answers false at the first row that breaks a rule. Only top and bottom are tested against the
// client area: Picture1 and Label1 begin at left -1680, so a test of the left edge would reject
// them.
constexpr bool LaidOutInTheWindow() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlDescription& c = kControls[i];
    // A control may end exactly at the client area's bottom edge; one twip more fails.
    if (c.twips.top < 0 || c.twips.top + c.twips.height > kClientHeightTwips) return false;
    // Labels, frames and the banner stay out of the overlap test: a frame surrounds its boxes and
    // would clash with each of them.
    const bool window = c.kind == Kind::TextBox || c.kind == Kind::Button;
    // Looking only at earlier rows meets each pair once and never compares a control with itself.
    // For other kinds `window` is false and the loop does not run.
    for (std::size_t j = 0; window && j < i; ++j) {
      const Kind other = kControls[j].kind;
      if ((other == Kind::TextBox || other == Kind::Button) && Overlap(c.twips, kControls[j].twips))
        return false;
    }
  }
  return true;
}
static_assert(LaidOutInTheWindow(), "a control leaves the window or overlaps a box or button");

// A control of the table, by its row. Made only from a name that the table
// holds, with the kind it has there, so a misspelt name fails to compile.
struct ControlId {
  // The place in kControls, and also the place of the control's handle in a builder's array.
  // Reordering the table changes these numbers, so take them from Id() instead of writing them
  // out. A value-initialised id is row 0, the banner.
  std::size_t row;
  constexpr const ControlDescription& control() const { return kControls[row]; }
  friend constexpr bool operator==(ControlId, ControlId) = default;
};
// Runs only at compile time, where reaching a throw is a compile error and not an exception.
// Id("Text1", Kind::TextBox) passes rows 0 to 9 and gives row 10; with Kind::Label it stops at the
// first throw, and a name that the table lacks ends at the last one.
consteval ControlId Id(std::string_view name, Kind kind) {
  for (std::size_t row = 0; row < kControlCount; ++row) {
    // The first match wins, so a second row of the same name could not be reached through Id().
    if (kControls[row].name == name) {
      if (kControls[row].kind != kind) throw "the control has another kind";
      return {row};
    }
  }
  throw "no control of that name";
}

// Command1 is OK and Command2 is Clear, but the table lists Command2 first: these three ids are
// rows 2, 1 and 0.
inline constexpr ControlId kOkButton = Id("Command1", Kind::Button);
inline constexpr ControlId kClearButton = Id("Command2", Kind::Button);
inline constexpr ControlId kBanner = Id("Picture1", Kind::Picture);

}  // namespace form
