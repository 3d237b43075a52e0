// The least a Win32 window pays at start: the bare frame of
// themed_form_win32.h (Quilora's styles and client size, owned by a hidden
// window as Quilora's is, with nothing in it), built without a manifest.
// bench/startup_wine.sh launches it beside quilora.exe.
#include "themed_form_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  HWND window = themed::Frame(instance, L"QuiloraBaseline", L"Baseline", USER_DEFAULT_SCREEN_DPI);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return themed::Run(window);
}
