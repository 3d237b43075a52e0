// The form at a density: each control's rectangle and font, the icons and
// the banner made for it, and the window fitted to its screen.
#include <tuple>
#include <utility>

#include "fonts.h"
#include "form/window.h"
#include "form_style.h"
#include "groups.h"
#include "label_drag.h"
#include "layout.h"
#include "scroll_view.h"
#include "win32/form1.h"
#include "win32/resource.h"
#include "win32/system_dpi.h"

namespace win32ui {

void Form1::Layout(UINT dpi) {
  dpi_ = dpi;
  // Fonts for the new density; the old ones go once the controls that use
  // them have the new ones.
  auto previousFonts = std::exchange(fontCache_, std::make_unique<FontCache>());
  drag_->Forget();
  {
    // Without a DC to measure with, captions keep their unfitted fonts and
    // self-sizing labels their described size.
    const WindowDc dc(window_);
    for (std::size_t row = 0; row < form::kControlCount; ++row) {
      const form::ControlDescription& control = form::kControls[row];
      pixels_[row] = PixelRect(control.twips, dpi);
      fonts_[row] =
          control.kind == form::Kind::Label
              ? FittedLabelFont(*fontCache_, dc.get(), control, texts_[row], pixels_[row], dpi)
              : fontCache_->Get(control.font, dpi, 0);
      if (control.autoSize && dc) {
        // Keeps its top-left corner and takes its text's size.
        const Selection font(dc.get(), fonts_[row]);
        RECT text = pixels_[row];
        DrawTextW(dc.get(), texts_[row].c_str(), -1, &text, LabelFormat(control) | DT_CALCRECT);
        pixels_[row].right = text.right;
        pixels_[row].bottom = text.bottom;
      }
      if (HWND child = controls_.all[row]) {
        const RECT& at = pixels_[row];
        // A group puts its own boxes, in its own pixels (below).
        if (GetParent(child) == window_) {
          SetWindowPos(child, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[row]), FALSE);
      }
    }
  }
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    PlaceGroup(groups_[g], form::kGroups[g], pixels_, controls_.all);
  }
  previousFonts.reset();

  // Where the picture for this density cannot be loaded, the banner keeps
  // the one it has (none at the start: its box shows its fill alone).
  if (!banner_.Load(instance_, dpi)) {
    OutputDebugStringW(L"Quilora: the banner could not be loaded\n");
  }
  LoadIcons(dpi);

  const RECT whole = PixelRect({0, 0, form::kClientWidthTwips, form::kClientHeightTwips}, dpi);
  view_->Fit(window_, {whole.right, whole.bottom}, dpi, kFormStyle, kFormExStyle);
  InvalidateRect(window_, nullptr, TRUE);
}

void Form1::LoadIcons(UINT dpi) {
  // Each at the size of this density; one that cannot be loaded leaves the
  // one the window has (at first the system's, for a program without one).
  for (auto [icon, metric, kind] : {std::tuple{&bigIcon_, SM_CXICON, ICON_BIG},
                                    std::tuple{&smallIcon_, SM_CXSMICON, ICON_SMALL}}) {
    const int size = SystemMetricForDpi(metric, dpi);
    OwnedIcon loaded(
        static_cast<HICON>(LoadImageW(instance_, kIconName, IMAGE_ICON, size, size, 0)));
    if (!loaded) continue;
    SendMessageW(window_, WM_SETICON, static_cast<WPARAM>(kind),
                 reinterpret_cast<LPARAM>(loaded.get()));
    *icon = std::move(loaded);
  }
}

}  // namespace win32ui
