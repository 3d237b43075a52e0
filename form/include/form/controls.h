// The window as data, for every toolkit: each control with its rectangle in
// twips, text (UTF-8), font and colours, in stacking order (front first). The
// colours are the desktop's colour roles the window means; each toolkit maps
// them to its own (Qt to palette roles, Win32 to system colours).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/contrast.h"

namespace form {

enum class Kind { Picture, Button, TextBox, Label, Frame };

// An empty family means the platform's default dialog font.
struct Font {
  std::string_view family;
  double points = 0;
  bool bold = false;
  friend constexpr bool operator==(const Font&, const Font&) = default;
};

// The desktop colours the window is drawn in.
enum class Role {
  Window,           // a text box's background: the window's and the labels' fill
  WindowText,       // text on Window
  ActiveTitleText,  // the text of an active window's title bar
};

// A foreground is the platform's default, a role, or a fixed 0xRRGGBB value
// that gives way to a role under a colour scheme where it would not stand out
// from its background.
struct Colour {
  enum class Source { Default, Role, Rgb };
  Source source = Source::Default;
  Role role = Role::WindowText;
  std::uint32_t rgb = 0;

  static constexpr Colour Default() { return {}; }
  static constexpr Colour FromRole(Role r) { return {Source::Role, r, 0}; }
  static constexpr Colour Fixed(std::uint32_t value, Role fallback) {
    return {Source::Rgb, fallback, value};
  }
};

enum class Align { Left, Centre };

struct Rect {
  int left, top, width, height;  // twips, relative to the client area
};

struct ControlSpec {
  std::string_view name;
  Kind kind;
  Rect twips;
  std::string_view text;
  Font font;
  Colour foreground;
  std::optional<Role> fill;  // opaque in this role; none: the parent shows through
  // The contrast its text needs against its background (form/contrast.h).
  double contrast = kTextContrast;
  Align align = Align::Left;
  bool autoSize = false;   // keeps its top-left corner, takes its text's size
  bool draggable = false;  // drags an outline of itself with the mouse
};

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

inline constexpr int kTwipsPerInch = 1440;
// The density of the logical pixels that toolkits lay out in before they
// scale to the screen.
inline constexpr int kLogicalDpi = 96;
// A length in twips as pixels on a screen of the given density.
constexpr int TwipsToPixels(int twips, int dotsPerInch) {
  return twips * dotsPerInch / kTwipsPerInch;
}
// The maker's name and the year of its copyright come from the build
// (QUILORA_PUBLISHER and QUILORA_COPYRIGHT_YEAR in the top CMakeLists.txt).
#if !defined(QUILORA_PUBLISHER) || !defined(QUILORA_COPYRIGHT_YEAR)
#error "build through CMake, which defines QUILORA_PUBLISHER and QUILORA_COPYRIGHT_YEAR"
#endif
inline constexpr std::string_view kTitle = QUILORA_PUBLISHER;

namespace rows {

// The four framed sections stack down the window, each a fixed gap below the
// one above, and each row of a section stands at a fixed offset from the
// section's top: a taller section moves everything beneath it.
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

}  // namespace rows

inline constexpr int kClientWidthTwips = 8880;
// The client area ends a margin below the footer's last line.
inline constexpr int kClientHeightTwips = rows::kPhoneTop + 255 + 75;
// The window's own background.
inline constexpr Role kWindowBackground = Role::Window;
// What screen readers call the banner.
inline constexpr std::string_view kBannerName = "TORMEL VOVOV banner";
// The title of the message that reports a failed calculation.
inline constexpr std::string_view kFaultTitle = "Quilora";
// What OK writes into the panel box before calculating: the box keeps it when
// the panel formula fails.
inline constexpr int kPanelPlaceholder = 0;

namespace rows {

inline constexpr Font kDefaultFont{};
constexpr Font Verdana(double points, bool bold = false) { return {"Verdana", points, bold}; }
constexpr Font Arial(double points) { return {"Arial", points, false}; }

// Labels are opaque, filled with the window's own background and written in
// the text colour that every scheme pairs with it, so they read under any
// scheme and sit seamlessly on the window. Under the usual light scheme these
// are the white and black of highlighted text on a window, which is how these
// labels have always looked; highlighted text itself, or paired with a
// window's text, is the same colour as its neighbour in many dark and some
// light schemes, and the labels went blank.
inline constexpr Role kLabelFill = Role::Window;
inline constexpr Colour kLabelText = Colour::FromRole(Role::WindowText);
// The fixed colours of three labels give way to the text colour where they
// would not stand out from the label's fill.
constexpr Colour Fixed(std::uint32_t rgb) { return Colour::Fixed(rgb, Role::WindowText); }

constexpr ControlSpec Label(std::string_view name, Rect at, std::string_view text, Font font) {
  return {name, Kind::Label, at, text, font, kLabelText, kLabelFill};
}
constexpr ControlSpec Box(std::string_view name, int left, int top, int width) {
  return {name, Kind::TextBox, {left, top, width, 375}, "", kDefaultFont, {}, {}};
}
constexpr ControlSpec Button(std::string_view name, int left, std::string_view text, Font font) {
  return {name, Kind::Button, {left, kButtonsTop, 1695, 375}, text, font, {}, {}};
}
// A frame's line is drawn in the labels' text colour, so it stands out from
// the window as much as their words do.
constexpr ControlSpec Frame(std::string_view name, Section section) {
  return {name,       Kind::Frame, {120, section.top, 8655, section.height}, "", kDefaultFont,
          kLabelText, {}};
}
constexpr ControlSpec Centred(ControlSpec c) {
  c.align = Align::Centre;
  return c;
}
constexpr ControlSpec Coloured(ControlSpec c, Colour foreground) {
  c.foreground = foreground;
  return c;
}
// Large bold text, and the red note, whose fixed red on white comes to 3.998:1.
constexpr ControlSpec NeedsLargeTextContrast(ControlSpec c) {
  c.contrast = kLargeTextContrast;
  return c;
}
constexpr ControlSpec AutoSized(ControlSpec c) {
  c.autoSize = true;
  return c;
}
constexpr ControlSpec Draggable(ControlSpec c) {
  c.draggable = true;
  return c;
}

}  // namespace rows

// Stacking order, front first.
inline constexpr ControlSpec kControls[] = {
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
    rows::NeedsLargeTextContrast(rows::Coloured(
        rows::Label(
            "Label24", {4920, rows::kIrradiation.Row(360), 3735, 495},
            "(*If you do not know the local solar irradiation, pls feel free to contact us)",
            rows::Verdana(9)),
        rows::Fixed(0xFF0000))),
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
inline constexpr std::size_t kControlCount = std::size(kControls);

// A row added or a section grown must still leave every control within the
// client area's height and no two boxes or buttons on top of each other.
constexpr bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}
constexpr bool LaidOutInTheWindow() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlSpec& c = kControls[i];
    if (c.twips.top < 0 || c.twips.top + c.twips.height > kClientHeightTwips) return false;
    const bool window = c.kind == Kind::TextBox || c.kind == Kind::Button;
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
  std::size_t row;
  constexpr const ControlSpec& control() const { return kControls[row]; }
  friend constexpr bool operator==(ControlId, ControlId) = default;
};
consteval ControlId Id(std::string_view name, Kind kind) {
  for (std::size_t row = 0; row < kControlCount; ++row) {
    if (kControls[row].name == name) {
      if (kControls[row].kind != kind) throw "the control has another kind";
      return {row};
    }
  }
  throw "no control of that name";
}

// How screen readers hear a box's unit after its caption ("unit W"). Orca
// drops a description that the name or label contains, and "W" is in
// "Total Power", "V" in "Battery Voltage", "Day" in "Consecutive Days".
inline constexpr std::string_view kSpokenUnitLead = "unit ";

// Whether `lead` followed by `tail` occurs in `text`, ignoring ASCII case.
constexpr bool ContainsIgnoringCase(std::string_view text, std::string_view lead,
                                    std::string_view tail) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const std::size_t length = lead.size() + tail.size();
  for (std::size_t at = 0; at + length <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < length; ++i) {
      const char c = i < lead.size() ? lead[i] : tail[i - lead.size()];
      same = lower(text[at + i]) == lower(c);
    }
    if (same) return true;
  }
  return false;
}

// A box with the labels that name it and give its unit.
struct BoxSpec {
  ControlId box, caption, unit;
  constexpr std::string_view Caption() const { return caption.control().text; }
  constexpr std::string_view Unit() const { return unit.control().text; }
  // The box's description for screen readers, UTF-8.
  std::string SpokenUnit() const { return std::string(kSpokenUnitLead) + std::string(Unit()); }
  constexpr bool CaptionHidesSpokenUnit() const {
    return ContainsIgnoringCase(Caption(), kSpokenUnitLead, Unit());
  }
};
consteval BoxSpec BoxRow(std::string_view box, std::string_view caption, std::string_view unit) {
  return {Id(box, Kind::TextBox), Id(caption, Kind::Label), Id(unit, Kind::Label)};
}

// An input box for each of the calculation's fields, in their order.
struct InputBox {
  calc::SizingField field;
  BoxSpec names;
};
inline constexpr std::array<InputBox, calc::kSizingFieldCount> kInputs = {{
    {calc::SizingField::TotalPower, BoxRow("Text1", "Label3", "Label5")},
    {calc::SizingField::WorkingTime, BoxRow("Text2", "Label4", "Label6")},
    {calc::SizingField::LocalIrradiation, BoxRow("Text3", "Label7", "Label8")},
    {calc::SizingField::BatteryVoltage, BoxRow("Text4", "Label10", "Label12")},
    {calc::SizingField::ConsecutiveDays, BoxRow("Text5", "Label11", "Label13")},
    {calc::SizingField::BatteryDod, BoxRow("Text6", "Label14", "Label15")},
}};
constexpr bool InputsFollowTheFields() {
  for (std::size_t i = 0; i < kInputs.size(); ++i) {
    if (kInputs[i].field != static_cast<calc::SizingField>(i)) return false;
  }
  return true;
}
static_assert(InputsFollowTheFields(), "kInputs lists the boxes in calc::SizingField order");

inline constexpr BoxSpec kPanelResult = BoxRow("Text7", "Label17", "Label18");
inline constexpr BoxSpec kBatteryResult = BoxRow("Text8", "Label19", "Label20");

// The eight boxes in the order of the form: the inputs, then the two results.
inline constexpr auto kBoxes = [] {
  std::array<BoxSpec, kInputs.size() + 2> boxes{};
  for (std::size_t i = 0; i < kInputs.size(); ++i) boxes[i] = kInputs[i].names;
  boxes[kInputs.size()] = kPanelResult;
  boxes[kInputs.size() + 1] = kBatteryResult;
  return boxes;
}();

constexpr bool EverySpokenUnitHeard() {
  for (const BoxSpec& box : kBoxes) {
    if (box.CaptionHidesSpokenUnit()) return false;
  }
  return true;
}
static_assert(EverySpokenUnitHeard(), "no caption contains its box's spoken unit");

// The caption of the box that an input is read from.
constexpr std::string_view InputCaption(calc::SizingField field) {
  return kInputs[static_cast<std::size_t>(field)].names.Caption();
}

inline constexpr ControlId kOkButton = Id("Command1", Kind::Button);
inline constexpr ControlId kClearButton = Id("Command2", Kind::Button);
inline constexpr ControlId kBanner = Id("Picture1", Kind::Picture);

// The controls that take the focus, in Tab order; the first has it at start.
// The boxes in the order of the form, then the buttons and the banner.
inline constexpr auto kTabOrder = [] {
  std::array<ControlId, kBoxes.size() + 3> order{};
  std::size_t n = 0;
  for (const BoxSpec& box : kBoxes) order[n++] = box.box;
  for (const ControlId id : {kOkButton, kClearButton, kBanner}) order[n++] = id;
  return order;
}();

}  // namespace form
