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

// `face` named for `family`.
LOGFONTW Named(LOGFONTW face, const std::wstring& family) {
  face.lfFaceName[family.copy(face.lfFaceName, LF_FACESIZE - 1)] = L'\0';
  return face;
}

// The font `face` of `family`, or null where GDI gives another family for
// it: GDI maps every name to some installed font, and the face it selects
// tells which. The font realised here is the one drawn with later, so the
// test costs little where the family is installed (EnumFontFamiliesExW
// loads the font once more for itself).
HFONT MadeIfInstalled(const LOGFONTW& face, const std::wstring& family, HDC dc) {
  const LOGFONTW named = Named(face, family);
  OwnedFont font(CreateFontIndirectW(&named));
  if (!font) return nullptr;
  std::wstring given(LF_FACESIZE, L'\0');
  {
    const Selection selected(dc, font.get());
    if (!selected) return nullptr;
    given.resize(static_cast<std::size_t>(
        std::max(0, GetTextFaceW(dc, static_cast<int>(given.size()), given.data()) - 1)));
  }
  const bool same =
      CompareStringOrdinal(given.c_str(), static_cast<int>(given.size()), family.c_str(),
                           static_cast<int>(family.size()), TRUE) == CSTR_EQUAL;
  return same ? font.release() : nullptr;
}

// The font in its family, or in the first of its alternatives that is
// installed where the family is not; GDI maps a family that none of them
// names by itself.
HFONT CreateInFamily(const form::Font& font, const LOGFONTW& face) {
  const std::wstring family = Widen(font.family);
  const bool hasAlternatives = std::any_of(font.alternatives.begin(), font.alternatives.end(),
                                           [](std::string_view a) { return !a.empty(); });
  if (hasAlternatives) {
    // A memory DC: no round trip to a display for the test.
    const MemoryDc dc(nullptr);
    if (dc) {
      if (HFONT made = MadeIfInstalled(face, family, dc.get())) return made;
      for (const std::string_view alternative : font.alternatives) {
        if (alternative.empty()) continue;
        if (HFONT made = MadeIfInstalled(face, Widen(alternative), dc.get())) return made;
      }
    }
  }
  const LOGFONTW named = Named(face, family);
  return CreateFontIndirectW(&named);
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
  return CreateInFamily(font, face);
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
