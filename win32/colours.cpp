#include "colours.h"

#include "form/colour_rules.h"
#include "form/contrast.h"
#include "form/window.h"

namespace win32ui {

int SystemColourIndex(form::Role role) {
  switch (role) {
    case form::Role::Window:
      return COLOR_WINDOW;
    case form::Role::WindowText:
      return COLOR_WINDOWTEXT;
    case form::Role::ActiveTitleText:
      return COLOR_CAPTIONTEXT;
  }
  return COLOR_WINDOWTEXT;
}

HBRUSH RoleBrush(form::Role role) { return GetSysColorBrush(SystemColourIndex(role)); }

std::uint32_t ToRgb(COLORREF colour) {
  return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

std::uint32_t WindowBackground() {
  return ToRgb(GetSysColor(SystemColourIndex(form::kWindowBackground)));
}

// A fixed colour stays only where it stands out from the window as much as
// its text needs under the current system colours; otherwise its role shows.
COLORREF ForegroundOf(const form::ControlDescription& control) {
  const form::Colour shown = form::ShownForeground(control, WindowBackground());
  switch (shown.source) {
    case form::Colour::Source::Default:
      return GetSysColor(COLOR_WINDOWTEXT);
    case form::Colour::Source::Role:
      return GetSysColor(SystemColourIndex(shown.role));
    case form::Colour::Source::Rgb:
      return RGB((shown.rgb >> 16) & 0xFF, (shown.rgb >> 8) & 0xFF, shown.rgb & 0xFF);
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace win32ui
