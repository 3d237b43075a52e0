// The windows that quilora.exe's start-up is measured against. The bare
// frame: a window of Quilora's styles and client size, owned by a hidden
// window as Quilora's is, with nothing in it. The themed form of Quilora's
// kind, the floor: that frame with common controls 6 and per-monitor
// awareness (from the manifest of the exe that includes this), 8 edit boxes,
// 2 push buttons and 10 static labels in the message font, and the banner's
// bitmap drawn in WM_PAINT. Nothing of the description, the calculation or
// the program's own layout.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <commctrl.h>

namespace themed {

inline HBITMAP& Banner() {
  static HBITMAP banner = nullptr;
  return banner;
}

inline LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      if (!Banner()) break;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (HDC memory = CreateCompatibleDC(dc)) {
        BITMAP size{};
        GetObjectW(Banner(), sizeof(size), &size);
        const HGDIOBJ previous = SelectObject(memory, Banner());
        BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

inline bool InitCommonControls() {
  INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES};
  return InitCommonControlsEx(&common);
}

// The bare frame at `dpi`, hidden, with a class of its own: null where the
// system fails.
inline HWND Frame(HINSTANCE instance, const wchar_t* className, const wchar_t* title, UINT dpi) {
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  WNDCLASSEXW form{};
  form.cbSize = sizeof(form);
  form.lpfnWndProc = WindowProc;
  form.hInstance = instance;
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  form.lpszClassName = className;
  if (!RegisterClassExW(&form)) return nullptr;
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  RECT frame{0, 0, MulDiv(592, static_cast<int>(dpi), 96), MulDiv(670, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
  return CreateWindowExW(kExStyle, className, title, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                         instance, nullptr);
}

// The themed form: the frame, the controls, the font and the bitmap; hidden,
// or null. `banner` is the bitmap resource's id.
inline HWND Create(HINSTANCE instance, int banner) {
  const UINT dpi = GetDpiForSystem();
  HWND window = Frame(instance, L"QuiloraThemedBaseline", L"Themed baseline", dpi);
  if (!window) return nullptr;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  const auto child = [&](const wchar_t* kind, const wchar_t* text, DWORD style, DWORD exStyle,
                         int x, int y, int w, int h) {
    HWND made = CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                window, nullptr, instance, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  };
  for (int i = 0; i < 10; ++i) {
    child(WC_STATICW, L"Label text", 0, 0, 16 + (i % 2) * 290, 110 + (i / 2) * 60, 120, 20);
  }
  for (int i = 0; i < 8; ++i) {
    child(WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 140 + (i % 2) * 290,
          110 + (i / 2) * 60, 113, 25);
  }
  for (int i = 0; i < 2; ++i) {
    child(WC_BUTTONW, i ? L"Clear" : L"OK", WS_TABSTOP | BS_PUSHBUTTON, 0, 104 + i * 264, 576, 113,
          25);
  }
  Banner() = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(banner), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  return window;
}

inline int Run(HWND window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace themed
