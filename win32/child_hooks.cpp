#include "child_hooks.h"

#include <commctrl.h>

#include "colours.h"
#include "form/contrast.h"
#include "form_messages.h"
#include "win32/handles.h"

namespace win32ui {
namespace {

// refData: 1 for a box.
LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR isBox) {
  if (message == WM_GETOBJECT) SendMessageW(GetParent(window), kAnnotateMessage, 0, 0);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ChildProc, id);
  if (message == WM_NCPAINT && isBox) {
    const LRESULT painted = DefSubclassProc(window, message, wParam, lParam);
    // The sunken edge's outer line, in the button shadow colour at its top
    // and left, is what shows a box against the window.
    if (form::OutlineFades(ToRgb(GetSysColor(COLOR_BTNSHADOW)), WindowBackground())) {
      RECT edge;
      GetWindowRect(window, &edge);
      OffsetRect(&edge, -edge.left, -edge.top);
      const WindowDc dc(window, GetWindowDC(window));
      if (dc) FrameRect(dc.get(), &edge, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    return painted;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

bool HookChild(HWND child, bool isBox) {
  return SetWindowSubclass(child, ChildProc, 0, isBox ? 1 : 0) != FALSE;
}

}  // namespace win32ui
