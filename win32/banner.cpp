#include "win32/banner.h"

#include "win32/resource.h"

namespace win32ui {
namespace {

// Twice the ordinary density, where the large picture is drawn pixel for pixel.
constexpr UINT kDoubleDpi = 2 * USER_DEFAULT_SCREEN_DPI;

// A top-down 32-bit DIB section of the given size.
OwnedBitmap CreateBitmap32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  return OwnedBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
}

// Between the two densities: GDI's halftone filter averages the pixels that
// each new one covers. Null where GDI cannot.
OwnedBitmap Scaled(HBITMAP from, SIZE natural, SIZE size) {
  OwnedBitmap shown = CreateBitmap32(size.cx, size.cy);
  const MemoryDc source(nullptr), target(nullptr);
  if (!shown || !source || !target) return nullptr;
  const Selection sourceSelected(source.get(), from), targetSelected(target.get(), shown.get());
  if (!sourceSelected || !targetSelected) return nullptr;
  SetStretchBltMode(target.get(), HALFTONE);
  SetBrushOrgEx(target.get(), 0, 0, nullptr);
  if (!StretchBlt(target.get(), 0, 0, size.cx, size.cy, source.get(), 0, 0, natural.cx, natural.cy,
                  SRCCOPY)) {
    return nullptr;
  }
  return shown;
}

}  // namespace

bool Banner::Load(HINSTANCE instance, UINT dpi) {
  const bool large = dpi > USER_DEFAULT_SCREEN_DPI;
  OwnedBitmap loaded(static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(large ? QUILORA_BANNER_2X : QUILORA_BANNER_1X),
                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  BITMAP natural{};
  if (!loaded || !GetObjectW(loaded.get(), sizeof(natural), &natural)) return false;
  // Natural size: the large picture's pixels stand for half a pixel at 96 DPI.
  const int basis = static_cast<int>(large ? kDoubleDpi : USER_DEFAULT_SCREEN_DPI);
  const SIZE size{MulDiv(natural.bmWidth, static_cast<int>(dpi), basis),
                  MulDiv(natural.bmHeight, static_cast<int>(dpi), basis)};
  if (size.cx != natural.bmWidth || size.cy != natural.bmHeight) {
    loaded = Scaled(loaded.get(), {natural.bmWidth, natural.bmHeight}, size);
    if (!loaded) return false;
  }
  bitmap_ = std::move(loaded);
  size_ = size;
  return true;
}

void Banner::Draw(HDC dc, int x, int y) const {
  if (!bitmap_) return;
  const MemoryDc memory(dc);
  const Selection picture(memory.get(), bitmap_.get());
  if (picture) BitBlt(dc, x, y, size_.cx, size_.cy, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace win32ui
