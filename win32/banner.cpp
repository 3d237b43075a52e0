#include "win32/banner.h"

#include <wincodec.h>

#include "win32/resource.h"

namespace win32ui {
namespace {

// Releases a COM interface at the end of a scope.
template <class T>
struct Com {
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  T** out() { return &p; }
};

// Twice the ordinary density, where the large picture is drawn pixel for pixel.
constexpr UINT kDoubleDpi = 2 * USER_DEFAULT_SCREEN_DPI;

}  // namespace

Banner::~Banner() {
  if (bitmap_) DeleteObject(bitmap_);
}

bool Banner::Load(HINSTANCE instance, UINT dpi) {
  const bool large = dpi > USER_DEFAULT_SCREEN_DPI;
  HRSRC found =
      FindResourceW(instance, MAKEINTRESOURCEW(large ? QUILORA_BANNER_2X : QUILORA_BANNER_1X),
                    MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  auto* bytes = loaded ? static_cast<BYTE*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;

  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> converter;
  Com<IWICBitmapScaler> scaler;
  UINT width = 0, height = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.out()))) ||
      FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(bytes, SizeofResource(instance, found))) ||
      FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom))) {
    return false;
  }
  // Natural size: the large picture's pixels stand for half a pixel at 96 DPI.
  const UINT basis = large ? kDoubleDpi : USER_DEFAULT_SCREEN_DPI;
  const auto natural = [&](UINT pixels) {
    return static_cast<UINT>(
        MulDiv(static_cast<int>(pixels), static_cast<int>(dpi), static_cast<int>(basis)));
  };
  const UINT w = natural(width), h = natural(height);
  IWICBitmapSource* source = converter.p;
  if (w != width || h != height) {
    if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
        FAILED(scaler->Initialize(converter.p, w, h, WICBitmapInterpolationModeFant))) {
      return false;
    }
    source = scaler.p;
  }

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(w);
  info.bmiHeader.biHeight = -static_cast<LONG>(h);  // top-down, as WIC writes rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!bitmap) return false;
  const UINT stride = w * 4;
  if (FAILED(source->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(pixels)))) {
    DeleteObject(bitmap);
    return false;
  }
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  size_ = {static_cast<LONG>(w), static_cast<LONG>(h)};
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
