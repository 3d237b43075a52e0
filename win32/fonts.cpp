#include "fonts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "layout.h"
#include "win32/system_dpi.h"
#include "win32/utf.h"

namespace win32ui {
namespace {

// The largest part of a caption's font height given up so that the caption
// keeps the lines it has at 96 DPI.
constexpr int kMostFontShrinkPercent = 20;

// Whether GDI has a font of that family.
bool Installed(const std::wstring& family) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  family.copy(query.lfFaceName, LF_FACESIZE - 1);
  const WindowDc screen(nullptr);
  if (!screen) return false;
  bool found = false;
  EnumFontFamiliesExW(
      screen.get(), &query,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) {
        *reinterpret_cast<bool*>(seen) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The font's family, or the first of its alternatives that is installed
// where it is not; GDI maps a family that none of them names by itself.
std::wstring InstalledFamily(const form::Font& font) {
  const std::wstring family = Widen(font.family);
  if (Installed(family)) return family;
  for (const std::string_view alternative : font.alternatives) {
    if (!alternative.empty() && Installed(Widen(alternative))) return Widen(alternative);
  }
  return family;
}

// shrink: pixels taken off the font's height. Null where the system fails.
HFONT CreateFontFor(const form::Font& font, UINT dpi, int shrink) {
  if (font.family.empty()) {
    // The default dialog font: the system's message font at this density.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParameterForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, dpi)) {
      return nullptr;
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  LOGFONTW face{};
  face.lfHeight = -static_cast<LONG>(std::lround(font.points * dpi / 72.0) - shrink);
  face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  face.lfCharSet = DEFAULT_CHARSET;
  face.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring family = InstalledFamily(font);
  family.copy(face.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&face);
}

}  // namespace

UINT LabelFormat(const form::ControlDescription& control) {
  // Fixed labels wrap at word boundaries and clip; self-sizing ones keep one line.
  UINT format = DT_NOPREFIX | (control.autoSize ? DT_SINGLELINE : DT_WORDBREAK);
  if (control.align == form::Align::Centre) format |= DT_CENTER;
  return format;
}

HFONT FontCache::Get(const form::Font& font, UINT dpi, int shrink) {
  for (const Made& made : made_) {
    if (made.face == font && made.dpi == dpi && made.shrink == shrink) return made.font.get();
  }
  OwnedFont created(CreateFontFor(font, dpi, shrink));
  if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  made_.push_back({font, dpi, shrink, std::move(created)});
  return made_.back().font.get();
}

HFONT FittedLabelFont(FontCache& fonts, HDC dc, const form::ControlDescription& control,
                      const std::wstring& text, const RECT& pixels, UINT dpi) {
  HFONT font = fonts.Get(control.font, dpi, 0);
  if (!dc || dpi == USER_DEFAULT_SCREEN_DPI || control.autoSize || control.font.family.empty()) {
    return font;
  }
  // How the caption lies in its box: its lines, and whether they fit the
  // box's width and height.
  struct Lay {
    int lines;
    bool fitsWidth, fitsHeight;
  };
  const auto lay = [&](HFONT candidate, const RECT& box) {
    const Selection selected(dc, candidate);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT need{0, 0, box.right - box.left, 0};
    DrawTextW(dc, text.c_str(), -1, &need, LabelFormat(control) | DT_CALCRECT);
    const int line = std::max(1, static_cast<int>(metrics.tmHeight));
    return Lay{(need.bottom + line - 1) / line, need.right <= box.right - box.left,
               need.bottom <= box.bottom - box.top};
  };
  const Lay wanted = lay(fonts.Get(control.font, USER_DEFAULT_SCREEN_DPI, 0),
                         PixelRect(control.twips, USER_DEFAULT_SCREEN_DPI));
  // Rounding makes text grow a little faster than its box with the density:
  // a caption that would wrap or clip where it does not at 96 DPI gets the
  // largest slightly smaller font that keeps it as it is there.
  LOGFONTW face{};
  if (!GetObjectW(font, sizeof(face), &face)) return font;
  const int most = static_cast<int>(std::abs(face.lfHeight)) * kMostFontShrinkPercent / 100;
  for (int shrink = 0; shrink <= most; ++shrink) {
    HFONT candidate = fonts.Get(control.font, dpi, shrink);
    const Lay got = lay(candidate, pixels);
    if (got.lines <= wanted.lines && (got.fitsWidth || !wanted.fitsWidth) &&
        (got.fitsHeight || !wanted.fitsHeight)) {
      return candidate;
    }
  }
  return font;
}

}  // namespace win32ui
