/*
 * Picks between the per-monitor functions of user32.dll and the older calls. The lookups happen
 * once, on first use, and their results are kept in one table for the life of the process. Each
 * wrapper tests its own pointer, and where that is null it falls back to a call that takes no
 * density.
 */
#include "win32/system_dpi.h"

#include "win32/handles.h"

namespace win32ui {
namespace {

// A function of user32.dll, or null where this Windows has none by the name.
template <class Function>
Function Lookup(const char* name) {
  if (!HasPerMonitorDpi()) return nullptr;
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

struct PerMonitor {
  // decltype only names the function's type, so the program does not import the function and can
  // still load on a Windows that lacks it.
  decltype(&GetDpiForWindow) dpiForWindow = Lookup<decltype(dpiForWindow)>("GetDpiForWindow");
  decltype(&AdjustWindowRectExForDpi) adjust = Lookup<decltype(adjust)>("AdjustWindowRectExForDpi");
  decltype(&GetSystemMetricsForDpi) metrics = Lookup<decltype(metrics)>("GetSystemMetricsForDpi");
  decltype(&SystemParametersInfoForDpi) parameters =
      Lookup<decltype(parameters)>("SystemParametersInfoForDpi");
};

const PerMonitor& Functions() {
  static const PerMonitor functions;
  return functions;
}

}  // namespace

bool HasPerMonitorDpi() {
  // With no buffer the call returns the size needed, terminator included, so a variable set to an
  // empty value still counts as set; 0 means that it is absent.
  static const bool has =
      GetEnvironmentVariableW(L"QUILORA_WITHOUT_PER_MONITOR_DPI", nullptr, 0) == 0 &&
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow") != nullptr;
  return has;
}

UINT DpiOfWindow(HWND window) {
  if (const auto dpiForWindow = Functions().dpiForWindow) {
    // GetDpiForWindow returns 0 for an invalid window, which then gets the system's density.
    if (const UINT dpi = dpiForWindow(window)) return dpi;
  }
  // The system's density, the same on every monitor.
  const WindowDc screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

bool AdjustFrameForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi) {
  if (const auto adjust = Functions().adjust) return adjust(rect, style, FALSE, exStyle, dpi);
  return AdjustWindowRectEx(rect, style, FALSE, exStyle);
}

int SystemMetricForDpi(int index, UINT dpi) {
  if (const auto metrics = Functions().metrics) return metrics(index, dpi);
  return GetSystemMetrics(index);
}

bool SystemParameterForDpi(UINT action, UINT size, void* value, UINT dpi) {
  if (const auto parameters = Functions().parameters) {
    return parameters(action, size, value, 0, dpi);
  }
  return SystemParametersInfoW(action, size, value, 0);
}

}  // namespace win32ui
