// The controls' fonts at a density, and captions' fonts fitted so that they
// wrap and clip at every density as they do at 96 DPI.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "form/controls.h"
#include "win32/handles.h"

namespace win32ui {

// How DrawText lays out a label's caption.
UINT LabelFormat(const form::ControlDescription& control);

// Each font made once for all the controls that use it, and deleted with
// the cache.
class FontCache {
 public:
  // The font at a density, less `shrink` pixels high. Never null: where the
  // system cannot make it, the stock dialog font stands in.
  HFONT Get(const form::Font& font, UINT dpi, int shrink);

 private:
  struct Made {
    form::Font face;
    UINT dpi;
    int shrink;
    OwnedFont font;
  };
  std::vector<Made> made_;
};

// A label's font at `dpi` in its box `pixels`: the description's, or the
// largest slightly smaller one that lays its caption out in as many lines,
// and as whole, as at 96 DPI. `dc` measures (null: not fitted).
HFONT FittedLabelFont(FontCache& fonts, HDC dc, const form::ControlDescription& control,
                      const std::wstring& text, const RECT& pixels, UINT dpi);

}  // namespace win32ui
