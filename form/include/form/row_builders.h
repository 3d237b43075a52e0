// The shorthand that the control table is written in: each kind of row with
// the fonts, fills and colours that rows of its kind share, and the few
// settings that single rows change.
#pragma once

#include <cstdint>
#include <string_view>

#include "form/contrast.h"
#include "form/control_description.h"
#include "form/sections.h"

namespace form::rows {

inline constexpr Font kDefaultFont{};
// The boxes' face: narrow enough at 8 pt that a result of 16 characters
// ("333.333333333333") shows whole in its box, as the original's default
// face did. Where Arial Narrow is missing, its metric-compatible Liberation
// Sans Narrow (Debian's fonts-liberation), else DejaVu Sans Condensed
// (fonts-dejavu).
inline constexpr Font kBoxFont{
    "Arial Narrow", 8, false, {"Liberation Sans Narrow", "DejaVu Sans Condensed"}};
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

constexpr ControlDescription Label(std::string_view name, Rect at, std::string_view text,
                                   Font font) {
  return {name, Kind::Label, at, text, font, kLabelText, kLabelFill};
}
constexpr ControlDescription Box(std::string_view name, int left, int top, int width) {
  return {name, Kind::TextBox, {left, top, width, 375}, "", kBoxFont, {}, {}};
}
constexpr ControlDescription Button(std::string_view name, int left, std::string_view text,
                                    Font font) {
  return {name, Kind::Button, {left, kButtonsTop, 1695, 375}, text, font, {}, {}};
}
// A frame's line is drawn in the labels' text colour, so it stands out from
// the window as much as their words do.
constexpr ControlDescription Frame(std::string_view name, Section section) {
  return {name,       Kind::Frame, {120, section.top, 8655, section.height}, "", kDefaultFont,
          kLabelText, {}};
}
constexpr ControlDescription Centred(ControlDescription c) {
  c.align = Align::Centre;
  return c;
}
constexpr ControlDescription Coloured(ControlDescription c, Colour foreground) {
  c.foreground = foreground;
  return c;
}
// Large bold text, which needs less contrast than text of ordinary size.
constexpr ControlDescription NeedsLargeTextContrast(ControlDescription c) {
  c.contrast = kLargeTextContrast;
  return c;
}
constexpr ControlDescription AutoSized(ControlDescription c) {
  c.autoSize = true;
  return c;
}
constexpr ControlDescription Draggable(ControlDescription c) {
  c.draggable = true;
  return c;
}

}  // namespace form::rows
