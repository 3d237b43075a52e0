/*
 * One tooltip window serves all the result boxes: Set creates it through Make when first needed,
 * then swaps the text of the box's own tool.
 */
#include "tool_tips.h"

#include <commctrl.h>

#include <string>

#include "win32/utf.h"

namespace win32ui {

bool ResultToolTips::Make() {
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_,
                          nullptr, instance_, nullptr);
  if (!tips_) return false;
  for (HWND result : results_) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tool is the box window itself, and subclassing it lets the tooltip see its mouse
    // messages without relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(result);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // Long results: the tooltip wraps instead of running off the screen.
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, 600);
  return true;
}

void ResultToolTips::Set(HWND box, std::string_view utf8) {
  // Once the window exists, empty text passes through to clear the old tip; a failed Make is
  // retried next time.
  if (!tips_ && (utf8.empty() || !Make())) return;
  std::wstring text = Widen(utf8);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = form_;
  // Must match the form and box pair registered in Make.
  tool.uId = reinterpret_cast<UINT_PTR>(box);
  tool.lpszText = text.data();
  SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace win32ui
