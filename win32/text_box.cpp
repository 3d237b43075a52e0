#include "win32/text_box.h"

#include <commctrl.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace win32ui {
namespace {

constexpr UINT_PTR kSubclassId = 15;

struct WholeText {
  std::wstring text;   // the whole text
  std::wstring shown;  // what the control holds: text.substr(from, shown.size())
  std::size_t from = 0;
  DWORD selStart = 0, selEnd = 0;     // the control's selection when last read
  std::size_t caret = 0, anchor = 0;  // in text
  bool all = false;                   // all of the text is selected
  bool moving = false;                // the box itself is changing the control
  bool Long() const { return text.size() > kMaxShown; }
};

// The box's state, found by IsMovingStretch.
constexpr wchar_t kStateProperty[] = L"QuiloraWholeText";

WholeText* StateOf(HWND box) { return static_cast<WholeText*>(GetPropW(box, kStateProperty)); }

// The control's own text, past this box.
std::wstring ControlText(HWND box) {
  const auto length = static_cast<std::size_t>(DefSubclassProc(box, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      DefSubclassProc(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Takes what the user changed in the stretch into the whole text: only what
// differs between the stretch as given and as it is now.
void Sync(HWND box, WholeText& s) {
  const std::wstring now = ControlText(box);
  if (now == s.shown) return;
  const std::size_t most = std::min(now.size(), s.shown.size());
  std::size_t head = 0;
  while (head < most && now[head] == s.shown[head]) ++head;
  std::size_t tail = 0;
  while (tail < most - head && now[now.size() - 1 - tail] == s.shown[s.shown.size() - 1 - tail]) {
    ++tail;
  }
  s.text.replace(s.from + head, s.shown.size() - head - tail, now, head, now.size() - head - tail);
  s.shown = now;
  s.all = false;
}

// Reads the control's selection into the whole text's terms; the end that
// moved is the caret. True if the selection changed.
bool ReadCaret(HWND box, WholeText& s) {
  DWORD start = 0, end = 0;
  DefSubclassProc(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool changed = start != s.selStart || end != s.selEnd;
  DWORD caret = end, anchor = start;
  if (start != end && start != s.selStart && end == s.selEnd) std::swap(caret, anchor);
  s.selStart = start;
  s.selEnd = end;
  s.caret = s.from + caret;
  s.anchor = s.from + anchor;
  return changed;
}

// Gives the control the stretch around the caret, with the selection.
void Reshow(HWND box, WholeText& s) {
  const std::size_t length = s.text.size();
  std::size_t from = s.caret > kMaxShown / 2 ? s.caret - kMaxShown / 2 : 0;
  from = std::min(from, length > kMaxShown ? length - kMaxShown : 0);
  std::size_t to = std::min(from + kMaxShown, length);
  // Never half a surrogate pair at either end.
  if (from > 0 && IS_LOW_SURROGATE(s.text[from])) --from;
  if (to < length && IS_LOW_SURROGATE(s.text[to])) ++to;
  s.from = from;
  s.shown = s.text.substr(from, to - from);
  s.moving = true;
  DefSubclassProc(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.shown.c_str()));
  const auto inStretch = [&](std::size_t at) {
    return static_cast<DWORD>(std::clamp(at, from, to) - from);
  };
  const DWORD anchor = inStretch(s.anchor), caret = inStretch(s.caret);
  DefSubclassProc(box, EM_SETSEL, anchor, caret);
  DefSubclassProc(box, EM_SCROLLCARET, 0, 0);
  s.moving = false;
  s.selStart = std::min(anchor, caret);
  s.selEnd = std::max(anchor, caret);
}

// After the user's action: where the caret has come near an end of the
// stretch, or the text has become short or long, the stretch moves.
void Follow(HWND box, WholeText& s) {
  const std::size_t end = s.from + s.shown.size();
  const bool nearStart = s.from > 0 && s.caret < s.from + kMargin;
  const bool nearEnd = end < s.text.size() && s.caret + kMargin > end;
  const bool whole = s.from == 0 && end == s.text.size();
  if (nearStart || nearEnd || s.shown.size() > kMaxShown + kMargin || (!s.Long() && !whole)) {
    Reshow(box, s);
  }
}

void ReleaseSpareMemory(WholeText& s, std::size_t lengthBefore) {
  if (lengthBefore <= kMaxShown || s.text.size() > lengthBefore / 2) return;
  // A shortened string keeps its buffer, and the heap keeps the freed pages.
  s.text.shrink_to_fit();
  _heapmin();
  HeapCompact(GetProcessHeap(), 0);
}

// Replaces [start, end) of the whole text as the user's edit.
void Replace(HWND box, WholeText& s, std::size_t start, std::size_t end, std::wstring_view with) {
  const std::size_t lengthBefore = s.text.size();
  s.text.replace(start, end - start, with);
  s.caret = s.anchor = start + with.size();
  s.all = false;
  ReleaseSpareMemory(s, lengthBefore);
  Reshow(box, s);
  SendMessageW(GetParent(box), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(box)), EN_CHANGE),
               reinterpret_cast<LPARAM>(box));
}

std::wstring ClipboardText(HWND box) {
  std::wstring text;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(box)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // A one-line box takes the first line, as the system's does.
  text.resize(std::min(text.find_first_of(L"\r\n"), text.size()));
  return text;
}

void CopyWhole(HWND box, const std::wstring& text) {
  if (!OpenClipboard(box)) return;
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    if (auto* to = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::copy(text.c_str(), text.c_str() + text.size() + 1, to);
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
  }
  CloseClipboard();
}

bool ReadOnly(HWND box) { return (GetWindowLongPtrW(box, GWL_STYLE) & ES_READONLY) != 0; }

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                         DWORD_PTR data) {
  auto& s = *reinterpret_cast<WholeText*>(data);
  // After the control's own handling of a user's action: its edit and caret.
  const auto followed = [&] {
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    Sync(box, s);
    if (ReadCaret(box, s)) s.all = false;
    Follow(box, s);
    return result;
  };
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, BoxProc, id);
      RemovePropW(box, kStateProperty);
      delete &s;
      return DefSubclassProc(box, message, wParam, lParam);
    case WM_SETTEXT: {
      const std::size_t lengthBefore = s.text.size();
      s.text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      s.from = 0;
      s.caret = s.anchor = 0;
      s.all = false;
      s.shown = s.text.substr(0, std::min(s.text.size(), kMaxShown));
      ReleaseSpareMemory(s, lengthBefore);
      const LRESULT set =
          DefSubclassProc(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.shown.c_str()));
      ReadCaret(box, s);
      return set;
    }
    case WM_GETTEXTLENGTH:
      Sync(box, s);
      return static_cast<LRESULT>(s.text.size());
    case WM_GETTEXT: {
      Sync(box, s);
      if (wParam == 0 || !lParam) return 0;
      const std::size_t n = std::min(static_cast<std::size_t>(wParam) - 1, s.text.size());
      auto* to = reinterpret_cast<wchar_t*>(lParam);
      std::copy(s.text.begin(), s.text.begin() + static_cast<std::ptrdiff_t>(n), to);
      to[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case EM_SETSEL: {
      if (!s.Long()) return followed();
      const auto at = [&](LPARAM p) {
        return p < 0 ? s.text.size() : std::min(static_cast<std::size_t>(p), s.text.size());
      };
      const auto start = static_cast<LPARAM>(static_cast<int>(wParam)), end = lParam;
      if (start == 0 && end == -1) {
        s.anchor = 0;
        s.caret = s.text.size();
        Reshow(box, s);
        s.all = true;
        return 0;
      }
      s.anchor = start < 0 ? at(end) : at(start);
      s.caret = at(end);
      s.all = false;
      Reshow(box, s);
      return 0;
    }
    case WM_PASTE: {
      if (ReadOnly(box)) return 0;
      const std::wstring clip = ClipboardText(box);
      Sync(box, s);
      ReadCaret(box, s);
      // A short paste into a short text stays the control's own, with its undo.
      if (!s.all && s.text.size() + clip.size() <= kMaxShown) return followed();
      const std::size_t start = s.all ? 0 : std::min(s.anchor, s.caret);
      const std::size_t end = s.all ? s.text.size() : std::max(s.anchor, s.caret);
      Replace(box, s, start, end, clip);
      return 0;
    }
    case WM_COPY:
    case WM_CUT:
    case WM_CLEAR:
      if (!s.all || !s.Long()) return followed();
      if (message != WM_CLEAR) CopyWhole(box, s.text);
      if (message != WM_COPY && !ReadOnly(box)) Replace(box, s, 0, s.text.size(), {});
      return 0;
    case WM_KEYDOWN:
      if (s.Long() && (wParam == VK_HOME || wParam == VK_END)) {
        // Home and End reach the ends of the whole text.
        Sync(box, s);
        ReadCaret(box, s);
        s.caret = wParam == VK_HOME ? 0 : s.text.size();
        if (!shift) s.anchor = s.caret;
        s.all = false;
        Reshow(box, s);
        return 0;
      }
      if (s.all && s.Long() && wParam == VK_DELETE && !ReadOnly(box)) {
        Replace(box, s, 0, s.text.size(), {});
        return 0;
      }
      return followed();
    case WM_CHAR:
      if (wParam == 1) {  // Ctrl+A: all of the text
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        ReadCaret(box, s);
        s.anchor = 0;
        s.caret = s.text.size();
        s.all = s.Long();
        return result;
      }
      if (s.all && s.Long() && !ReadOnly(box) && (wParam == L'\b' || wParam >= L' ')) {
        // Typing over, or deleting, a selection of all of the text.
        const wchar_t typed = static_cast<wchar_t>(wParam);
        Replace(box, s, 0, s.text.size(),
                typed == L'\b' ? std::wstring_view{} : std::wstring_view(&typed, 1));
        return 0;
      }
      return followed();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
      return followed();
    default:
      return DefSubclassProc(box, message, wParam, lParam);
  }
}

}  // namespace

void KeepWholeText(HWND box) {
  auto* state = new WholeText;  // the box starts empty
  if (!SetWindowSubclass(box, BoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(state))) {
    delete state;
    return;
  }
  SetPropW(box, kStateProperty, state);
}

bool IsMovingStretch(HWND box) {
  const WholeText* state = StateOf(box);
  return state && state->moving;
}

}  // namespace win32ui
