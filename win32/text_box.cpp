#include "win32/text_box.h"

#include <commctrl.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "win32/utf.h"

namespace win32ui {
namespace {

constexpr UINT_PTR kSubclassId = 15;

struct BoxState {
  form::TextWindow text;
  bool moving = false;  // the box itself is changing the control
};

// The box's state, found by IsMovingStretch.
constexpr wchar_t kStateProperty[] = L"QuiloraWholeText";

BoxState* StateOf(HWND box) { return static_cast<BoxState*>(GetPropW(box, kStateProperty)); }

// wchar_t and char16_t are both UTF-16 code units here, but distinct types.
std::u16string ToModel(std::wstring_view text) { return {text.begin(), text.end()}; }
std::wstring FromModel(std::u16string_view text) { return {text.begin(), text.end()}; }

// The control's own text, past this box.
std::wstring ControlText(HWND box) {
  const auto length = static_cast<std::size_t>(DefSubclassProc(box, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      DefSubclassProc(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Gives the control `text`, to have its caret at `caret` next. The control
// scrolls to where its caret lands one character at a time under Wine,
// laying the line out at each step: WM_SETTEXT lands it at the end and
// then at the start, replacing all of the text leaves it at the end, so
// the nearer of the two to the caret to come.
void Give(HWND box, const std::wstring& text, std::size_t caret) {
  if (caret <= text.size() / 2) {
    DefSubclassProc(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return;
  }
  DefSubclassProc(box, EM_SETSEL, 0, -1);
  DefSubclassProc(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  // As after WM_SETTEXT: undo cannot bring back what was there.
  DefSubclassProc(box, EM_EMPTYUNDOBUFFER, 0, 0);
}

// Gives the control the window's stretch, with the selection. After a
// command that changed the text, the text anew, which also empties the
// control's undo; after one that only selected, the text only where the
// stretch has moved: laying out a stretch of thousands again takes Wine's
// edit control a tenth of a second or more (Give).
enum class Given { Text, Selection };
void Show(HWND box, BoxState& s, Given given) {
  const std::wstring shown = FromModel(s.text.Shown());
  s.moving = true;
  if (given == Given::Text || ControlText(box) != shown) Give(box, shown, s.text.ShownCaret());
  DefSubclassProc(box, EM_SETSEL, s.text.ShownAnchor(), static_cast<LPARAM>(s.text.ShownCaret()));
  DefSubclassProc(box, EM_SCROLLCARET, 0, 0);
  s.moving = false;
}

void ReleaseSpareMemory(BoxState& s) {
  if (!s.text.ReleaseSpare()) return;
  // The heap keeps the freed pages.
  _heapmin();
  HeapCompact(GetProcessHeap(), 0);
}

// Tells the window what the control holds and where its selection is; the
// control is given the stretch anew if the window moved it.
void Follow(HWND box, BoxState& s) {
  DWORD start = 0, end = 0;
  DefSubclassProc(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool moved = s.text.FollowRange(ToModel(ControlText(box)), start, end);
  ReleaseSpareMemory(s);
  if (moved) Show(box, s, Given::Selection);
}

// After a command on the whole text that changed it, as the user's edit.
void Changed(HWND box, BoxState& s) {
  ReleaseSpareMemory(s);
  Show(box, s, Given::Text);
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
  auto& s = *reinterpret_cast<BoxState*>(data);
  form::TextWindow& text = s.text;
  // After the control's own handling of a user's action: its edit and caret.
  const auto followed = [&] {
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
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
      text.SetText(ToModel(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
      ReleaseSpareMemory(s);
      const std::wstring shown = FromModel(text.Shown());
      // Not the box's own change: the parent hears of it as of any other.
      const LRESULT set =
          DefSubclassProc(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
      Follow(box, s);
      return set;
    }
    case WM_GETTEXTLENGTH:
      Follow(box, s);
      return static_cast<LRESULT>(text.Text().size());
    case WM_GETTEXT: {
      Follow(box, s);
      if (wParam == 0 || !lParam) return 0;
      const std::u16string_view whole = text.Text();
      const std::size_t n = std::min(static_cast<std::size_t>(wParam) - 1, whole.size());
      auto* to = reinterpret_cast<wchar_t*>(lParam);
      std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n), to);
      to[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case EM_SETSEL: {
      if (text.ShowsAll()) return followed();
      // Counted in the whole text: -1 for the start deselects, for the end
      // means the end.
      const auto start = static_cast<int>(wParam);
      const std::size_t end = lParam < 0 ? text.Text().size() : static_cast<std::size_t>(lParam);
      text.Select(start < 0 ? end : static_cast<std::size_t>(start), end);
      Show(box, s, Given::Selection);
      return 0;
    }
    case WM_PASTE: {
      if (ReadOnly(box)) return 0;
      const std::wstring clip = ClipboardText(box);
      Follow(box, s);
      // A short paste into a short text stays the control's own, with its undo.
      if (text.TakesInStretch(clip.size())) return followed();
      text.ReplaceSelection(ToModel(clip));
      Changed(box, s);
      return 0;
    }
    case WM_COPY:
    case WM_CUT:
    case WM_CLEAR:
      // A selection that reaches beyond the stretch, whoever made it, is
      // copied and taken away whole.
      Follow(box, s);
      if (text.SelectionInStretch()) return followed();
      if (message != WM_CLEAR) CopyWhole(box, FromModel(text.SelectedText()));
      if (message != WM_COPY && !ReadOnly(box)) {
        text.RemoveSelection();
        Changed(box, s);
      }
      return 0;
    case WM_KEYDOWN:
      if (!text.ShowsAll() && (wParam == VK_HOME || wParam == VK_END)) {
        // Home and End reach the ends of the whole text.
        Follow(box, s);
        wParam == VK_HOME ? text.MoveToStart(shift) : text.MoveToEnd(shift);
        Show(box, s, Given::Selection);
        return 0;
      }
      if (wParam == VK_DELETE && !text.SelectionInStretch() && !ReadOnly(box)) {
        text.RemoveSelection();
        Changed(box, s);
        return 0;
      }
      return followed();
    case WM_CHAR:
      if (wParam == 1) {  // Ctrl+A: all of the text
        if (text.ShowsAll()) {
          // The control's own selection, which keeps its undo.
          DefSubclassProc(box, EM_SETSEL, 0, -1);
          Follow(box, s);
        } else {
          text.SelectAll();
          Show(box, s, Given::Selection);
        }
        return 0;
      }
      if (!text.SelectionInStretch() && !ReadOnly(box) && (wParam == L'\b' || wParam >= L' ')) {
        // Typing over, or deleting, a selection that reaches beyond the
        // stretch takes all of it first.
        text.RemoveSelection();
        Changed(box, s);
        if (wParam == L'\b') return 0;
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
  auto* state = new BoxState;  // the box starts empty
  if (!SetWindowSubclass(box, BoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(state))) {
    delete state;
    return;
  }
  SetPropW(box, kStateProperty, state);
}

std::string BoxText(HWND box) {
  BoxState* state = StateOf(box);
  if (!state) return TextOf(box);
  // What the user's last action did to the control, if not yet read.
  Follow(box, *state);
  return Narrow(state->text.Text());
}

bool IsMovingStretch(HWND box) {
  const BoxState* state = StateOf(box);
  return state && state->moving;
}

}  // namespace win32ui
