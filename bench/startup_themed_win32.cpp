// The themed form of Quilora's kind (themed_form_win32.h) as a program of its
// own, with quilora.exe's resources: bench/startup_wine.sh launches it beside
// quilora.exe as the floor.
#include "themed_form_win32.h"
#include "win32/resource.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  if (!themed::InitCommonControls()) return 1;
  HWND window = themed::Create(instance, QUILORA_BANNER_1X);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return themed::Run(window);
}
