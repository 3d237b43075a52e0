/*
 * Sizes the window to its monitor's work area and scrolls the form inside it. Fit has to come
 * first: it sets the window, the density and fit_, on which the other methods rely. Scroll, Wheel
 * and ScrollIntoView each work out a target and pass it to ScrollTo, which alone moves the content
 * and keeps scroll_ and the bars' positions in step with it.
 */
#include "scroll_view.h"

#include <algorithm>
#include <tuple>

#include "win32/system_dpi.h"

namespace win32ui {

RECT ScrollView::WorkArea() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    // The primary monitor's, which every system can tell.
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return work;
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return monitor.rcWork;
}

LONG ScrollView::Line() const {
  // A line is 20 pixels at 96 dpi and 30 at 144.
  return MulDiv(20, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

void ScrollView::Fit(HWND window, SIZE content, UINT dpi, DWORD style, DWORD exStyle) {
  window_ = window;
  dpi_ = dpi;
  // Only the recorded position goes back to the corner; no child window is moved here.
  scroll_ = {0, 0};
  // Adjusting an empty rectangle leaves just the borders and caption: sides of -8 and 8 mean that
  // 16 pixels of width go to the frame.
  RECT frame{};
  AdjustFrameForDpi(&frame, style, exStyle, dpi_);
  const RECT work = WorkArea();
  const form::ScreenFit fit = form::FitToRoom(
      {static_cast<int>(content.cx), static_cast<int>(content.cy)},
      {static_cast<int>((work.right - work.left) - (frame.right - frame.left)),
       static_cast<int>((work.bottom - work.top) - (frame.bottom - frame.top))},
      {SystemMetricForDpi(SM_CXVSCROLL, dpi_), SystemMetricForDpi(SM_CYHSCROLL, dpi_)});
  // Where the form fits, as it mostly does, its bars are left alone: a
  // window that never had them starts sooner.
  const bool barsChange = fit.scrollsVertically != fit_.scrollsVertically ||
                          fit.scrollsHorizontally != fit_.scrollsHorizontally;
  fit_ = fit;
  for (const auto& [bar, shown, length, page] :
       {std::tuple{SB_HORZ, fit_.scrollsHorizontally, fit_.content.width, fit_.view.width},
        std::tuple{SB_VERT, fit_.scrollsVertically, fit_.content.height, fit_.view.height}}) {
    if (!shown && !barsChange) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes its last value. A content of 1000 with a page of 600 gives 0 to 999, and
    // the system then stops the thumb at 999 - 600 + 1 = 400, where the last page begins.
    info.nMax = shown ? length - 1 : 0;
    info.nPage = shown ? static_cast<UINT>(page) : 0;
    SetScrollInfo(window_, bar, &info, FALSE);
    if (barsChange) ShowScrollBar(window_, bar, shown);
  }
  SetWindowPos(window_, nullptr, 0, 0, fit_.client.width + (frame.right - frame.left),
               fit_.client.height + (frame.bottom - frame.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (barsChange ? SWP_FRAMECHANGED : 0));
}

void ScrollView::KeepInWorkArea() const {
  // The default position cascades new windows down and to the right; a
  // window as large as the work area would then hang off its bottom.
  RECT at;
  if (!GetWindowRect(window_, &at)) return;
  const RECT work = WorkArea();
  // The inner min pulls the far edge in and the outer max then has the last word, so a window too
  // large for the area keeps its top-left corner visible. In an area from 0 to 1040, a top of 200
  // becomes 140 for a height of 900, but 0 for a height of 1100.
  const LONG left = std::max(work.left, std::min(at.left, work.right - (at.right - at.left)));
  const LONG top = std::max(work.top, std::min(at.top, work.bottom - (at.bottom - at.top)));
  if (left != at.left || top != at.top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ScrollView::ScrollTo(LONG x, LONG y) {
  const form::Offset to = fit_.Clamped({static_cast<int>(x), static_cast<int>(y)});
  if (to.x == scroll_.x && to.y == scroll_.y) return;
  // Called while scroll_ still holds the old position: an outline erased through origin(), as
  // LabelDrag does it, must fall exactly where it was drawn.
  if (beforeScroll_) beforeScroll_();
  // The content moves against the scroll: going from 0 to 40 shifts it by -40, which is up.
  // SW_SCROLLCHILDREN takes the child windows along.
  const int dx = static_cast<int>(scroll_.x) - to.x, dy = static_cast<int>(scroll_.y) - to.y;
  scroll_ = {to.x, to.y};
  ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(window_, SB_HORZ, to.x, TRUE);
  SetScrollPos(window_, SB_VERT, to.y, TRUE);
}

void ScrollView::ScrollIntoView(HWND child) {
  if (!child || !IsChild(window_, child)) return;
  RECT at;
  if (!GetWindowRect(child, &at)) return;
  // Where it lies in the whole form.
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&at), 2);
  // A child seen 30 pixels from the top while the form is scrolled by 100 lies at 130 in the form.
  OffsetRect(&at, scroll_.x, scroll_.y);
  const int margin = MulDiv(form::kIntoViewMargin, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
  const form::Offset to = fit_.Showing({static_cast<int>(scroll_.x), static_cast<int>(scroll_.y)},
                                       {static_cast<int>(at.left), static_cast<int>(at.top),
                                        static_cast<int>(at.right), static_cast<int>(at.bottom)},
                                       margin);
  ScrollTo(to.x, to.y);
}

void ScrollView::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(window_, bar, &info)) return;
  const LONG page = static_cast<LONG>(info.nPage);
  LONG to = info.nPos;
  switch (request) {
    case SB_LINEUP:
      to -= Line();
      break;
    case SB_LINEDOWN:
      to += Line();
      break;
    case SB_PAGEUP:
      to -= page;
      break;
    case SB_PAGEDOWN:
      to += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // Read from the bar because the scroll message itself carries only 16 bits of the position.
      to = info.nTrackPos;
      break;
    case SB_TOP:
      to = 0;
      break;
    case SB_BOTTOM:
      // This lies beyond the last position that a full page allows; ScrollTo passes it through
      // fit_.Clamped like every other target.
      to = info.nMax;
      break;
    default:
      return;
  }
  if (bar == SB_HORZ)
    ScrollTo(to, scroll_.y);
  else
    ScrollTo(scroll_.x, to);
}

bool ScrollView::Wheel(int delta) {
  if (!fit_.scrollsVertically) return false;
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // A positive delta, the wheel turned away from the user, scrolls up. At 96 dpi with 3 lines, a
  // notch of 120 moves 60 pixels and a finer turn of 30 moves 15.
  ScrollTo(scroll_.x, scroll_.y - MulDiv(delta, static_cast<int>(lines * Line()), WHEEL_DELTA));
  return true;
}

}  // namespace win32ui
