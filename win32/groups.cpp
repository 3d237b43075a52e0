#include "groups.h"

#include <commctrl.h>

#include <string>

#include "form/boxes.h"
#include "form/tab_order.h"
#include "form_messages.h"
#include "win32/form1.h"
#include "win32/utf.h"

namespace win32ui {
namespace {

// The dialog manager tabs into a group's boxes where the group stands among
// the form's children, so a group's boxes must follow each other in the tab
// order for it to stay as it is.
constexpr bool EachGroupIsOneStretchOfTheTabOrder() {
  for (const form::GroupDescription& group : form::kGroups) {
    std::size_t first = form::kTabOrder.size(), last = 0, held = 0;
    for (std::size_t at = 0; at < form::kTabOrder.size(); ++at) {
      for (std::size_t box = 0; box < form::kBoxes.size(); ++box) {
        if (form::kBoxes[box].box.row != form::kTabOrder[at].row || !group.Holds(box)) continue;
        first = at < first ? at : first;
        last = at;
        ++held;
      }
    }
    if (held != group.count || last + 1 - first != held) return false;
  }
  return true;
}
static_assert(EachGroupIsOneStretchOfTheTabOrder(), "a group's boxes are apart in the tab order");

// What a box tells its parent is meant for the form.
bool ForTheForm(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case kAnnotateMessage:
    case kFocusedMessage:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR) {
  if (ForTheForm(message)) return SendMessageW(GetParent(window), message, wParam, lParam);
  switch (message) {
    // The form paints the frame and its heading; the group box's own would
    // differ, and its boxes cover all of it that shows.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, GroupProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

HWND CreateGroup(HWND form, const form::GroupDescription& group, HINSTANCE instance) {
  // A group box is what screen readers know as a group named by its text.
  // Tab goes into it, as into the form: it is a control parent.
  const std::wstring name = Widen(group.Name());
  HWND made = CreateWindowExW(
      WS_EX_CONTROLPARENT | WS_EX_NOPARENTNOTIFY, WC_BUTTONW, name.c_str(),
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_GROUPBOX, 0, 0, 0, 0, form,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(group.frame))), instance, nullptr);
  if (made && !SetWindowSubclass(made, GroupProc, 0, 0)) {
    // Unhooked, it would paint over the form and keep its boxes' news.
    DestroyWindow(made);
    return nullptr;
  }
  return made;
}

void PlaceGroup(HWND window, const form::GroupDescription& group,
                const std::array<RECT, form::kControlCount>& pixels,
                const std::array<HWND, form::kControlCount>& controls) {
  // Over the frame, and over its boxes where rounding at a density puts
  // one a pixel beyond it: a box outside its parent would be cut.
  RECT around = pixels[group.frame.row];
  for (std::size_t i = 0; i < group.count; ++i) {
    UnionRect(&around, &around, &pixels[form::kBoxes[group.boxes[i]].box.row]);
  }
  SetWindowPos(window, nullptr, around.left, around.top, around.right - around.left,
               around.bottom - around.top, SWP_NOZORDER | SWP_NOACTIVATE);
  HRGN shown = CreateRectRgn(0, 0, 0, 0);
  for (std::size_t i = 0; i < group.count; ++i) {
    const std::size_t row = form::kBoxes[group.boxes[i]].box.row;
    RECT at = pixels[row];
    OffsetRect(&at, -around.left, -around.top);
    SetWindowPos(controls[row], nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (HRGN box = shown ? CreateRectRgnIndirect(&at) : nullptr) {
      CombineRgn(shown, shown, box, RGN_OR);
      DeleteObject(box);
    }
  }
  // The system owns the region once it takes it. Where none can be made,
  // the group keeps the one it has.
  if (shown && !SetWindowRgn(window, shown, TRUE)) DeleteObject(shown);
}

}  // namespace win32ui
