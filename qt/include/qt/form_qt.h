// The window's description in Qt's terms: texts, rectangles and colour roles.
#pragma once

#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <string_view>

#include "form/controls.h"
#include "form/twips.h"

namespace qtui {

// The description's texts are UTF-8.
inline QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt lays out in logical pixels and scales them itself.
constexpr int toPixels(int twips) { return form::TwipsToPixels(twips, form::kLogicalDpi); }
constexpr QRect pixelRect(const form::Rect& twips) {
  return {toPixels(twips.left), toPixels(twips.top), toPixels(twips.width), toPixels(twips.height)};
}
inline constexpr QSize kClientSize{toPixels(form::kClientWidthTwips),
                                   toPixels(form::kClientHeightTwips)};

// The palette role that plays each desktop colour. A window's background and
// text are what Qt calls a text box's Base and Text. Qt has no role for an
// active title bar's text; it is drawn on the title colour the way
// highlighted text is drawn on the highlight, so HighlightedText is nearest.
constexpr QPalette::ColorRole paletteRole(form::Role role) {
  switch (role) {
    case form::Role::Window:
      return QPalette::Base;
    case form::Role::WindowText:
      return QPalette::Text;
    case form::Role::ActiveTitleText:
      return QPalette::HighlightedText;
  }
  return QPalette::NoRole;
}

}  // namespace qtui
