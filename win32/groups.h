// The four framed sections as windows, so that screen readers meet each box
// inside a group named by its section's heading. The frames and headings
// stay painted by the form: a group window shows nothing of its own.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>

#include "form/controls.h"
#include "form/groups.h"

namespace win32ui {

// A group box named by `group`'s heading, a child of `form` with the
// frame's control id, that passes its children's notifications on to the
// form as if they came to it directly. Null where the system cannot make it.
HWND CreateGroup(HWND form, const form::GroupDescription& group, HINSTANCE instance);

// Puts `window` (the group's) over its frame and boxes, given in the form's
// pixels, and puts each of its boxes where the form has it. The window takes
// in the boxes' rectangles only, so that everything else the form paints
// there, and the mouse over it, stays the form's.
void PlaceGroup(HWND window, const form::GroupDescription& group,
                const std::array<RECT, form::kControlCount>& pixels,
                const std::array<HWND, form::kControlCount>& controls);

}  // namespace win32ui
