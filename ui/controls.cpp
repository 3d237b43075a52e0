#include "ui/controls.h"

#include <algorithm>

namespace ui {
namespace {

constexpr FontSpec kDefaultFont{};
constexpr FontSpec Verdana(double points, bool bold = false) { return {"Verdana", points, bold}; }
constexpr FontSpec Arial(double points) { return {"Arial", points, false}; }

constexpr ColourSpec kDefault = ColourSpec::Default();
// Labels are opaque, filled with the window's own background (Base) and
// written in the text colour that every scheme pairs with it (Text), so they
// read under any scheme and sit seamlessly on the window. Under Qt's default
// scheme Base and Text are the white and black of highlighted text on a
// window, which is how these labels have always looked. Highlighted text
// alone, or paired with the window text, is the same colour as its neighbour
// in many dark and some light schemes, and the labels went blank.
constexpr ColourSpec kLabelBack = ColourSpec::FromRole(QPalette::Base);
constexpr ColourSpec kLabelText = ColourSpec::FromRole(QPalette::Text);
// The fixed colours of three labels give way to Text where they would not
// stand out from the label's fill.
constexpr ColourSpec Fixed(QRgb rgb) { return ColourSpec::FromRgb(rgb, QPalette::Text); }
// Qt has no role for an active title bar's text. Caption text is drawn on the
// caption colour the way highlighted text is drawn on the highlight, so
// HighlightedText is the nearest role. Only the banner's border strip shows it.
constexpr ColourSpec kCaptionText = ColourSpec::FromRole(QPalette::HighlightedText);

constexpr ControlSpec Label(std::string_view name, int left, int top, int width, int height,
                            std::string_view text, FontSpec font) {
  return {name, Kind::Label, left, top, width, height, text, font, kLabelText, kLabelBack};
}
constexpr ControlSpec Box(std::string_view name, int left, int top, int width) {
  return {name, Kind::TextBox, left, top, width, 375, "", kDefaultFont, kDefault, kDefault};
}
// A frame's line is drawn in the labels' text colour, so it stands out from
// the window as much as their words do.
constexpr ControlSpec Frame(std::string_view name, int top, int height) {
  return {name, Kind::Frame, 120, top, 8655, height, "", kDefaultFont, kLabelText, kDefault};
}
constexpr ControlSpec Centred(ControlSpec c) {
  c.align = Align::Centre;
  return c;
}
constexpr ControlSpec Coloured(ControlSpec c, ColourSpec foreground) {
  c.foreground = foreground;
  return c;
}
// Large bold text, and the red note, whose fixed red on white reaches 4:1.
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

constexpr ControlSpec kControls[] = {
    {"Picture1", Kind::Picture, -1680, 0, 10575, 1095, "", kDefaultFont, kDefault, kCaptionText},
    {"Command2", Kind::Button, 5520, 8640, 1695, 375, "Clear", Verdana(10.5), kDefault, kDefault},
    {"Command1", Kind::Button, 1560, 8640, 1695, 375, "OK", Verdana(9), kDefault, kDefault},
    Box("Text8", 6360, 7680, 1695),
    Box("Text7", 1440, 7680, 1695),
    Box("Text6", 1800, 6240, 1695),
    Box("Text5", 6360, 5400, 1695),
    Box("Text4", 1800, 5400, 1695),
    Box("Text3", 2400, 3840, 1335),
    Box("Text2", 6360, 2400, 1695),
    Box("Text1", 1440, 2400, 1695),
    NeedsLargeTextContrast(Coloured(
        Label("Label24", 4920, 3840, 3735, 495,
              "(*If you do not know the local solar irradiation, pls feel free to contact us)",
              Verdana(9)),
        Fixed(0xFF0000))),
    Centred(
        Label("Label23", 0, 9720, 8895, 255, "Tel.: +1 555 0100   Fax: +1 555 0101", Verdana(9))),
    Centred(Label("Label22", 0, 9360, 8895, 255,
                  "Copyright \xC2\xA9 2026 TORMEL VOVOV CO.,LTD. All rights reserved.",
                  Verdana(9))),
    Label("Label21", 240, 7200, 2295, 375, "Calculation Result", Verdana(12)),
    Label("Label20", 8160, 7680, 495, 375, "AH", Verdana(10.5)),
    Label("Label19", 4680, 7680, 1695, 375, "Battery Capacity", Verdana(9)),
    Label("Label18", 3240, 7680, 615, 375, "W", Verdana(10.5)),
    Label("Label17", 240, 7680, 1215, 375, "Vovov Panel", Verdana(9)),
    Frame("Shape4", 7320, 975),
    Label("Label16", 240, 4800, 1575, 375, "Battery Data", Verdana(12)),
    Label("Label15", 3600, 6240, 615, 495, "%", Verdana(10.5)),
    Label("Label14", 240, 6240, 1455, 495, "Battery DOD", Verdana(9)),
    Label("Label13", 8160, 5400, 495, 495, "Day", Verdana(10.5)),
    Label("Label12", 3600, 5400, 735, 375, "V", Verdana(10.5)),
    Label("Label11", 4560, 5400, 1815, 495, "Consecutive Days", Verdana(9)),
    Label("Label10", 240, 5400, 1575, 375, "Battery Voltage", Verdana(9)),
    Frame("Shape3", 4920, 1935),
    Label("Label9", 240, 3360, 2055, 375, "Vovov Irradiation", Verdana(12)),
    Label("Label8", 3840, 3840, 1095, 375, "KW/m2", Verdana(10.5)),
    Label("Label7", 240, 3840, 2175, 375, "Local Vovov Irradiation", Verdana(9)),
    Frame("Shape2", 3480, 975),
    AutoSized(Coloured(Label("Label2", 240, 1920, 1635, 270, "Loading Data", Verdana(12)),
                       Fixed(0x000000))),
    Label("Label6", 8160, 2400, 375, 375, "Hrs", Arial(10.5)),
    Label("Label5", 3240, 2400, 615, 255, "W", Arial(10.5)),
    Frame("Shape1", 2040, 975),
    Draggable(AutoSized(Label("Label4", 4560, 2400, 1695, 210, "Working Time/day", Verdana(9)))),
    Label("Label3", 240, 2400, 1215, 465, "Total Power", Verdana(9)),
    NeedsLargeTextContrast(
        Centred(Coloured(Label("Label1", -1680, 1320, 12255, 735, "Quilora", Verdana(15.75, true)),
                         Fixed(0x404040)))),
};

constexpr std::array<BoxSpec, 8> kBoxes = {{
    {"Text1", "Label3", "Label5"},
    {"Text2", "Label4", "Label6"},
    {"Text3", "Label7", "Label8"},
    {"Text4", "Label10", "Label12"},
    {"Text5", "Label11", "Label13"},
    {"Text6", "Label14", "Label15"},
    {"Text7", "Label17", "Label18"},
    {"Text8", "Label19", "Label20"},
}};

constexpr std::string_view kTabOrder[] = {"Text1",    "Text2",    "Text3",   "Text4",
                                          "Text5",    "Text6",    "Text7",   "Text8",
                                          "Command1", "Command2", "Picture1"};

}  // namespace

std::span<const ControlSpec> Controls() { return kControls; }
std::span<const BoxSpec, 8> Boxes() { return kBoxes; }
std::span<const std::string_view> TabOrder() { return kTabOrder; }

const ControlSpec* FindControl(std::string_view name) {
  const auto it = std::find_if(std::begin(kControls), std::end(kControls),
                               [&](const ControlSpec& c) { return c.name == name; });
  return it == std::end(kControls) ? nullptr : &*it;
}

std::string_view ControlText(std::string_view name) {
  const ControlSpec* c = FindControl(name);
  return c ? c->text : std::string_view{};
}

std::string_view InputCaption(calc::SizingField field) {
  return ControlText(kBoxes[static_cast<std::size_t>(field)].caption);
}

}  // namespace ui
