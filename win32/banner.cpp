#include "win32/banner.h"

#include "win32/resource.h"

namespace win32ui {
namespace {

// Twice the ordinary density, where the large picture is drawn pixel for pixel.
constexpr UINT kDoubleDpi = 2 * USER_DEFAULT_SCREEN_DPI;

// A top-down 32-bit DIB section of the given size.
HBITMAP CreateBitmap32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
}

}  // namespace

Banner::~Banner() {
  if (bitmap_) DeleteObject(bitmap_);
}

bool Banner::Load(HINSTANCE instance, UINT dpi) {
  const bool large = dpi > USER_DEFAULT_SCREEN_DPI;
  auto* loaded = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(large ? QUILORA_BANNER_2X : QUILORA_BANNER_1X),
                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!loaded) return false;
  BITMAP natural{};
  GetObjectW(loaded, sizeof(natural), &natural);
  // Natural size: the large picture's pixels stand for half a pixel at 96 DPI.
  const int basis = static_cast<int>(large ? kDoubleDpi : USER_DEFAULT_SCREEN_DPI);
  const int w = MulDiv(natural.bmWidth, static_cast<int>(dpi), basis);
  const int h = MulDiv(natural.bmHeight, static_cast<int>(dpi), basis);
  HBITMAP shown = loaded;
  if (w != natural.bmWidth || h != natural.bmHeight) {
    // Between the two densities: GDI's halftone filter averages the pixels
    // that each new one covers.
    shown = CreateBitmap32(w, h);
    HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFrom = SelectObject(from, loaded);
    const HGDIOBJ oldTo = shown ? SelectObject(to, shown) : nullptr;
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    const bool scaled =
        shown && StretchBlt(to, 0, 0, w, h, from, 0, 0, natural.bmWidth, natural.bmHeight, SRCCOPY);
    SelectObject(from, oldFrom);
    if (shown) SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(loaded);
    if (!scaled) {
      if (shown) DeleteObject(shown);
      return false;
    }
  }
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = shown;
  size_ = {w, h};
  return true;
}

void Banner::Draw(HDC dc, int x, int y) const {
  if (!bitmap_) return;
  HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(memory, bitmap_);
  BitBlt(dc, x, y, size_.cx, size_.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

}  // namespace win32ui
