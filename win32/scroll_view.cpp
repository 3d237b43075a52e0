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
  return MulDiv(20, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

void ScrollView::Fit(HWND window, SIZE content, UINT dpi, DWORD style, DWORD exStyle) {
  window_ = window;
  dpi_ = dpi;
  content_ = content;
  scroll_ = {0, 0};
  RECT frame{};
  AdjustFrameForDpi(&frame, style, exStyle, dpi_);
  const RECT work = WorkArea();
  const LONG roomX = (work.right - work.left) - (frame.right - frame.left);
  const LONG roomY = (work.bottom - work.top) - (frame.bottom - frame.top);
  // A bar appears along each side that does not fit, and takes room from
  // the other side, which may then not fit either.
  const int barX = SystemMetricForDpi(SM_CXVSCROLL, dpi_);
  const int barY = SystemMetricForDpi(SM_CYHSCROLL, dpi_);
  bool vertical = content_.cy > roomY;
  bool horizontal = content_.cx > roomX;
  horizontal = horizontal || (vertical && content_.cx + barX > roomX);
  vertical = vertical || (horizontal && content_.cy + barY > roomY);
  view_ = {std::min(content_.cx, roomX - (vertical ? barX : 0)),
           std::min(content_.cy, roomY - (horizontal ? barY : 0))};
  view_ = {std::max(view_.cx, LONG{1}), std::max(view_.cy, LONG{1})};
  // Where the form fits, as it mostly does, its bars are left alone: a
  // window that never had them starts sooner.
  const bool barsChange = vertical != vertical_ || horizontal != horizontal_;
  for (const auto& [bar, shown, length, page] :
       {std::tuple{SB_HORZ, horizontal, content_.cx, view_.cx},
        std::tuple{SB_VERT, vertical, content_.cy, view_.cy}}) {
    if (!shown && !barsChange) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = shown ? static_cast<int>(length) - 1 : 0;
    info.nPage = shown ? static_cast<UINT>(page) : 0;
    SetScrollInfo(window_, bar, &info, FALSE);
    if (barsChange) ShowScrollBar(window_, bar, shown);
  }
  vertical_ = vertical;
  horizontal_ = horizontal;
  const LONG width = view_.cx + (vertical ? barX : 0) + (frame.right - frame.left);
  const LONG height = view_.cy + (horizontal ? barY : 0) + (frame.bottom - frame.top);
  SetWindowPos(window_, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (barsChange ? SWP_FRAMECHANGED : 0));
}

void ScrollView::KeepInWorkArea() const {
  // The default position cascades new windows down and to the right; a
  // window as large as the work area would then hang off its bottom.
  RECT at;
  if (!GetWindowRect(window_, &at)) return;
  const RECT work = WorkArea();
  const LONG left = std::max(work.left, std::min(at.left, work.right - (at.right - at.left)));
  const LONG top = std::max(work.top, std::min(at.top, work.bottom - (at.bottom - at.top)));
  if (left != at.left || top != at.top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ScrollView::ScrollTo(LONG x, LONG y) {
  x = std::clamp(x, LONG{0}, std::max(LONG{0}, content_.cx - view_.cx));
  y = std::clamp(y, LONG{0}, std::max(LONG{0}, content_.cy - view_.cy));
  if (x == scroll_.x && y == scroll_.y) return;
  if (beforeScroll_) beforeScroll_();
  const int dx = static_cast<int>(scroll_.x - x), dy = static_cast<int>(scroll_.y - y);
  scroll_ = {x, y};
  ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(window_, SB_HORZ, static_cast<int>(x), TRUE);
  SetScrollPos(window_, SB_VERT, static_cast<int>(y), TRUE);
}

void ScrollView::ScrollIntoView(HWND child) {
  if (!child || GetParent(child) != window_) return;
  RECT at;
  if (!GetWindowRect(child, &at)) return;
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&at), 2);
  // A little of what lies around it shows too.
  const LONG margin = MulDiv(8, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
  const auto along = [margin](LONG offset, LONG from, LONG to, LONG view) {
    if (from < 0) return offset + from - margin;
    if (to > view) return offset + std::min(to - view + margin, from);
    return offset;
  };
  ScrollTo(along(scroll_.x, at.left, at.right, view_.cx),
           along(scroll_.y, at.top, at.bottom, view_.cy));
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
      to = info.nTrackPos;
      break;
    case SB_TOP:
      to = 0;
      break;
    case SB_BOTTOM:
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
  if (view_.cy >= content_.cy) return false;
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ScrollTo(scroll_.x, scroll_.y - MulDiv(delta, static_cast<int>(lines * Line()), WHEEL_DELTA));
  return true;
}

}  // namespace win32ui
