// The banner picture, carried decoded in the program's resources.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "win32/handles.h"

namespace win32ui {

class Banner {
 public:
  Banner() = default;
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  // Loads the picture that suits a screen of the given density from the
  // program's resources, at its natural size there: the ordinary one at 96
  // DPI, the one of twice the pixels at 192, scaled in between. False if the
  // system could not load or scale it; the picture loaded before stays.
  [[nodiscard]] bool Load(HINSTANCE instance, UINT dpi);
  // Draws it with its top-left corner at (x, y); the DC's clipping cuts it.
  void Draw(HDC dc, int x, int y) const;

 private:
  OwnedBitmap bitmap_;
  SIZE size_{};
};

}  // namespace win32ui
