// What the description says of one control: its kind, rectangle in twips,
// text (UTF-8), font and colours. The colours are the desktop's colour roles
// the window means; each toolkit maps them to its own (Qt to palette roles,
// Win32 to system colours).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "form/contrast.h"

namespace form {

enum class Kind { Picture, Button, TextBox, Label, Frame };

// An empty family means the platform's default dialog font. Where the
// family is missing, the first of the alternatives that is installed takes
// its place; where none is, the toolkit's own choice.
struct Font {
  std::string_view family;
  double points = 0;
  bool bold = false;
  std::array<std::string_view, 2> alternatives{};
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

struct ControlDescription {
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

}  // namespace form
