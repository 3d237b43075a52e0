// What the form adds to the boxes' and the banner's own window procedures.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace win32ui {

// The first screen reader's question to the child makes the form's
// annotations; a box (isBox) whose outline fades into the window is
// outlined anew. False if the system would not subclass it.
bool HookChild(HWND child, bool isBox);

}  // namespace win32ui
