// The window as data: every control with its rectangle in twips, text, font
// and colours, in stacking order (front first). Form1 is built from this.
#pragma once

#include <QPalette>
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>
#include <span>
#include <string_view>

#include "calc/sizing.h"
#include "ui/contrast.h"

namespace ui {

enum class Kind { Picture, Button, TextBox, Label, Frame };

// An empty family means the platform's default dialog font.
struct FontSpec {
  std::string_view family;
  double points = 0;
  bool bold = false;
};

// A colour is the platform's default, a palette role, or a fixed RGB value.
// A fixed colour names the role that takes its place under a colour scheme
// where it would not stand out from its background.
struct ColourSpec {
  enum class Source { Default, Role, Rgb };
  Source source = Source::Default;
  QPalette::ColorRole role = QPalette::NoRole;
  QRgb rgb = 0;

  static constexpr ColourSpec Default() { return {}; }
  static constexpr ColourSpec FromRole(QPalette::ColorRole r) { return {Source::Role, r, 0}; }
  static constexpr ColourSpec FromRgb(QRgb value, QPalette::ColorRole fallback) {
    return {Source::Rgb, fallback, value};
  }
};

enum class Align { Left, Centre };

struct ControlSpec {
  std::string_view name;
  Kind kind;
  int left, top, width, height;  // twips, relative to the client area
  std::string_view text;
  FontSpec font;
  ColourSpec foreground;
  ColourSpec background;
  // The contrast its text needs against its background (ui/contrast.h).
  double contrast = kTextContrast;
  Align align = Align::Left;
  bool autoSize = false;   // keeps its top-left corner, takes its text's size
  bool draggable = false;  // drags an outline of itself with the mouse
};

// The table's texts are UTF-8.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch, 96 logical pixels an inch

constexpr QRect PixelRect(const ControlSpec& c) {
  return {c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel,
          c.height / kTwipsPerPixel};
}

inline constexpr std::string_view kWindowTitle = "TORMEL VOVOV CO.,LTD";
inline constexpr int kClientWidthTwips = 8880;
inline constexpr int kClientHeightTwips = 10050;
// The window's own background: the colour of a text box's background.
inline constexpr QPalette::ColorRole kWindowBackground = QPalette::Base;

// Stacking order, front first.
std::span<const ControlSpec> Controls();

// Each box with the labels that name it and give its unit.
struct BoxSpec {
  std::string_view box;
  std::string_view caption;  // label name
  std::string_view unit;     // label name
};
// Text1 to Text8: the six inputs in the order of calc::SizingField, then the
// two results.
std::span<const BoxSpec, 8> Boxes();
inline constexpr std::size_t kInputCount = 6;

// Captions of the two results' labels, for messages.
inline constexpr std::string_view kPanelResultLabel = "Label17";
inline constexpr std::string_view kBatteryResultLabel = "Label19";
// What OK writes into the panel box before calculating: the box keeps it when
// the panel formula fails.
inline constexpr int kPanelPlaceholder = 0;

// The controls that take the focus, in Tab order; the first has it at start.
std::span<const std::string_view> TabOrder();

const ControlSpec* FindControl(std::string_view name);
// The text of a control in the table (empty for an unknown name).
std::string_view ControlText(std::string_view name);
// The caption of the box an input is read from.
std::string_view InputCaption(calc::SizingField field);

}  // namespace ui
