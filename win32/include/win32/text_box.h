// A system edit box for texts of any length. The edit control lays out and
// measures its whole line on every change and every paint (each caret blink),
// which takes seconds for a pasted text of megabytes. Such a box keeps the
// whole text in a form::TextWindow and gives the control only the stretch of
// it that the window decides, as the Linux program's box does. WM_GETTEXT and
// WM_GETTEXTLENGTH, from this program or another (a screen reader), answer the
// whole text; WM_SETTEXT replaces it, and EM_SETSEL counts in it. Home and End
// reach the ends of the whole text; Select All selects all of it; Copy, Cut,
// Delete and typing over a selection act on all of the selection, whoever
// made it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <string>

#include "form/text_window.h"

namespace win32ui {

// The longest stretch the control is given: far more than a box shows.
inline constexpr std::size_t kMaxShown = form::TextWindow::kMaxShown;

// Makes `box`, a single-line edit control, keep texts of any length so.
void KeepWholeText(HWND box);

// A box's whole text in UTF-8. Read in place where the box keeps it (not
// copied out through WM_GETTEXT first: megabytes for a huge paste), else
// asked of the window.
std::string BoxText(HWND box);

// Whether the box is giving its control another stretch (an EN_CHANGE then is
// not the user's edit).
bool IsMovingStretch(HWND box);

}  // namespace win32ui
