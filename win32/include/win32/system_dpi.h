// The density functions that came with Windows 10 (version 1607), looked up
// at run time, each with the system-wide call that Windows 7 and 8.1 have in
// its place: there a program is aware of one density, the system's, for
// every monitor.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace win32ui {

// Whether this Windows has the per-monitor functions. Set
// QUILORA_WITHOUT_PER_MONITOR_DPI in the environment to make every lookup
// fail, so that the older calls can be tried on a newer system.
bool HasPerMonitorDpi();

UINT DpiOfWindow(HWND window);
bool AdjustFrameForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi);
int SystemMetricForDpi(int index, UINT dpi);
bool SystemParameterForDpi(UINT action, UINT size, void* value, UINT dpi);

}  // namespace win32ui
