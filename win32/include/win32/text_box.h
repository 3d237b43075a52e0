// A system edit box for texts of any length. The edit control lays out and
// measures its whole line on every change and every paint (each caret blink),
// which takes seconds for a pasted text of megabytes. Such a box keeps the
// whole text itself and gives the control only a stretch of it around the
// caret, moving the stretch as the caret moves, as the Linux program's box
// does. WM_GETTEXT and WM_GETTEXTLENGTH, from this program or another (a
// screen reader), answer the whole text; WM_SETTEXT replaces it. Home and End
// reach the ends of the whole text; Select All, Copy, Cut, Delete and typing
// over a selection of all of it act on all of it; another selection reaches
// no further than the stretch.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>

namespace win32ui {

// The longest stretch the control is given, and the least it keeps on either
// side of the caret: far more than a box shows.
inline constexpr std::size_t kMaxShown = 4096;
inline constexpr std::size_t kMargin = 1024;

// Makes `box`, a single-line edit control, keep texts of any length so.
void KeepWholeText(HWND box);

// Whether the box is giving its control another stretch (an EN_CHANGE then is
// not the user's edit).
bool IsMovingStretch(HWND box);

}  // namespace win32ui
