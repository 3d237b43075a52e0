// Where start-up goes, stage by stage, in quilora.exe's code or the themed
// form's (themed_form_win32.h), each run in a fresh process with quilora.exe's
// resources: from the process's creation to main, the common controls, the
// window with its controls laid out, showing it with its first paint, and
// the messages that follow until the queue is empty. Prints one line of
// milliseconds; bench/startup_wine.sh runs it and prints the medians.
//   startup_stages_win32 quilora|themed
#include "themed_form_win32.h"
// After windows.h.
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "win32/form1.h"
#include "win32/resource.h"

namespace {

double NowMs() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return static_cast<double>((ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime) / 1e4;
}

double CreatedMs() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  return static_cast<double>((ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime) /
         1e4;
}

// Handles what is queued until nothing is.
void Settle() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool quilora = argc == 2 && std::strcmp(argv[1], "quilora") == 0;
  if (argc != 2 || (!quilora && std::strcmp(argv[1], "themed") != 0)) {
    std::fprintf(stderr, "usage: startup_stages_win32 quilora|themed\n");
    return 2;
  }
  const double atMain = NowMs();
  const double toMain = atMain - CreatedMs();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!themed::InitCommonControls()) return 1;
  const double controls = NowMs();
  std::unique_ptr<win32ui::Form1> form;
  HWND window = nullptr;
  if (quilora) {
    DWORD error = 0;
    form = win32ui::Form1::Create(instance, error);
    window = form ? form->window() : nullptr;
  } else {
    window = themed::Create(instance, QUILORA_BANNER_1X);
  }
  if (!window) return 1;
  const double built = NowMs();
  if (form) {
    form->Show(SW_SHOWNORMAL);
  } else {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
  }
  const double shown = NowMs();
  Settle();
  const double settled = NowMs();
  std::printf("%.2f %.2f %.2f %.2f %.2f\n", toMain, controls - atMain, built - controls,
              shown - built, settled - shown);
  DestroyWindow(window);
  return 0;
}
