/*
 * Draws a banner in a window class of its own and lets that window take the keyboard focus.
 * ShowBanner leaves a Banner pointer in the window's user data, and each WM_PAINT reads it from
 * there; without one only the background and the focus mark appear. The class must be registered
 * before such a window is created.
 */
#include "picture.h"

#include "colours.h"
#include "form/controls.h"
#include "form_messages.h"
#include "win32/banner.h"
#include "win32/handles.h"
#include "win32/system_dpi.h"

namespace win32ui {
namespace {

void Paint(HWND window) {
  const PaintDc dc(window);
  if (!dc) return;
  if (const auto* banner =
          reinterpret_cast<const Banner*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    banner->Draw(dc.get(), 0, 0);
  }
  // The banner is the last stop of the Tab chain; without a mark the focus
  // would seem to have left the window. Hidden, as the system's own
  // controls hide theirs, until the keyboard is used.
  if (GetFocus() == window && !(SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT mark;
    GetClientRect(window, &mark);
    // The inset is 2 pixels at 96 dpi, 3 at 144 and 4 at 192.
    const int inset = MulDiv(2, static_cast<int>(DpiOfWindow(window)), 96);
    InflateRect(&mark, -inset, -inset);
    SetTextColor(dc.get(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc.get(), GetSysColor(COLOR_WINDOW));
    DrawFocusRect(dc.get(), &mark);
  }
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, RoleBrush(*form::kBanner.control().fill));
      return 1;
    }
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_SETFOCUS:
      // Paint draws the mark only while the window has the focus, so both gaining and losing it
      // ask for a repaint.
      InvalidateRect(window, nullptr, FALSE);
      SendMessageW(GetParent(window), kFocusedMessage, reinterpret_cast<WPARAM>(window), 0);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_UPDATEUISTATE:
      // This only marks the window for a later WM_PAINT, by which time DefWindowProcW has updated
      // the state that Paint asks for.
      InvalidateRect(window, nullptr, FALSE);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterPictureClass(HINSTANCE instance) {
  WNDCLASSEXW picture{};
  picture.cbSize = sizeof(picture);
  picture.lpfnWndProc = PictureProc;
  picture.hInstance = instance;
  picture.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  picture.lpszClassName = kPictureClass;
  return RegisterClassExW(&picture) != 0;
}

void ShowBanner(HWND picture, const Banner* banner) {
  // The pointer is stored but not owned, and no repaint is asked for here.
  SetWindowLongPtrW(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(banner));
}

}  // namespace win32ui
