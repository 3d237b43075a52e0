// A huge paste into quilora.exe, driven from outside as a user would: starts
// it, puts N MB of digits and blanks on the clipboard, pastes them into the
// first box, and prints the time to answer a keystroke at the end of the text
// and a Backspace, OK (until its fault report shows) ten times and Clear, the
// CPU the idle window takes while the box has the focus, and the working set
// at start, after the paste and after Clear.
//   paste_bench_win32 path\to\quilora.exe MB   (bench/paste_wine.sh runs it)
// The memory the paste read stays in the program's copy of the clipboard
// until the clipboard changes, so the working set is read again after that.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

#include "form/controls.h"
#include "form/tab_order.h"
#include "win32/form1.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Waits until the program has handled everything sent and posted to it so
// far, and whatever that posted in turn. A sent message alone is handled
// before the posted ones, so its answer says nothing of them; a window is
// painted only once no sent, posted or input message waits, so `window`,
// made invalid here, is valid again only after its thread's queue ran dry.
void Settle(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  const auto from = Clock::now();
  // The interval between looks, in a wait that ends on the repaint.
  while (GetUpdateRect(window, nullptr, FALSE) && Ms(from) < 600000) Sleep(1);
}

double WorkingSetMb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process, &counters, sizeof(counters))) return -1;
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

double CpuSeconds(HANDLE process) {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(process, &created, &ended, &kernel, &user);
  const auto seconds = [](FILETIME t) {
    return static_cast<double>((ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

bool PutOnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* to = static_cast<wchar_t*>(GlobalLock(memory));
  std::wmemcpy(to, text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  return put;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paste_bench_win32 path\\to\\quilora.exe MB\n");
    return 2;
  }
  const wchar_t* exe = argv[1];
  const double megabytes = _wtof(argv[2]);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + std::wstring(exe) + L"\"";
  if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return 1;
  }
  WaitForInputIdle(process.hProcess, 20000);
  const std::wstring title(form::kTitle.begin(), form::kTitle.end());
  HWND form = nullptr;
  for (int i = 0; i < 200 && !form; ++i, Sleep(50)) form = FindWindowW(nullptr, title.c_str());
  if (!form) return 1;
  HWND box = win32ui::ControlWindow(form, form::kTabOrder.front());
  HWND ok = win32ui::ControlWindow(form, form::kOkButton);
  HWND clear = win32ui::ControlWindow(form, form::kClearButton);
  Settle(form);
  // Observes the working set half a second after the start has been handled.
  Sleep(500);
  const double atStart = WorkingSetMb(process.hProcess);

  std::wstring text;
  const std::size_t length = static_cast<std::size_t>(megabytes * 1000 * 1000);
  while (text.size() < length) text += L"1234567890 ";
  text.resize(length);
  PutOnClipboard(text);
  auto t = Clock::now();
  SendMessageW(box, WM_PASTE, 0, 0);
  Settle(box);
  const double paste = Ms(t);
  const double afterPaste = WorkingSetMb(process.hProcess);

  // A character typed at the end, then Backspace.
  t = Clock::now();
  PostMessageW(box, WM_CHAR, L'7', 1);
  Settle(box);
  const double key = Ms(t);
  t = Clock::now();
  PostMessageW(box, WM_KEYDOWN, VK_BACK, 1);
  PostMessageW(box, WM_CHAR, L'\b', 1);
  PostMessageW(box, WM_KEYUP, VK_BACK, 1 | (3u << 30));
  Settle(box);
  const double backspace = Ms(t);

  // Idle with the box focused: the caret blinks. Observes three seconds.
  const double cpuBefore = CpuSeconds(process.hProcess);
  Sleep(3000);
  const double idle = (CpuSeconds(process.hProcess) - cpuBefore) / 3.0 * 100.0;

  // OK: the huge number overflows, so OK ends in its fault report; ten
  // times, each once the last report has gone.
  double okMs[10] = {};
  double okMost = 0;
  for (double& each : okMs) {
    t = Clock::now();
    PostMessageW(ok, BM_CLICK, 0, 0);
    HWND report = nullptr;
    while (!report && Ms(t) < 600000) {
      report = FindWindowW(L"#32770", nullptr);
      if (!report) Sleep(1);
    }
    each = Ms(t);
    okMost = std::max(okMost, each);
    if (report) PostMessageW(report, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 2000 && report && IsWindow(report); ++i) Sleep(5);
    // As a user clicks again: once the window has its activation back,
    // which Wine gives it a moment after the report closes.
    for (int i = 0; i < 300 && GetForegroundWindow() != form; ++i) Sleep(10);
    Settle(form);
  }
  std::string okList;
  for (const double each : okMs) {
    okList.append(okList.empty() ? "" : ", ").append(std::to_string(std::lround(each)));
  }
  // Wine takes a moment to give the window back its activation after the
  // report closes; Clear is timed once it has.
  for (int i = 0; i < 300 && GetForegroundWindow() != form; ++i) Sleep(10);
  Settle(form);

  // The click as the button reports it (BM_CLICK itself takes Wine seconds).
  t = Clock::now();
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(clear), BN_CLICKED),
               reinterpret_cast<LPARAM>(clear));
  const double clearMs = Ms(t);
  Settle(form);
  // Observes the working set half a second after Clear.
  Sleep(500);
  const double afterClear = WorkingSetMb(process.hProcess);
  PutOnClipboard(L"1");
  SendMessageW(box, WM_PASTE, 0, 0);
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(clear), BN_CLICKED),
               reinterpret_cast<LPARAM>(clear));
  Settle(form);
  // Observes the working set half a second after the clipboard changed.
  Sleep(500);
  const double afterClipboard = WorkingSetMb(process.hProcess);

  std::printf(
      "%.2f MB paste: paste %.0f ms, key %.1f ms, Backspace %.1f ms, OK at most %.1f ms (%s; "
      "target: each under 100), Clear %.1f ms, "
      "idle CPU with the box focused %.1f %%, working set %.1f MB at start, %.1f after the paste, "
      "%.1f after Clear, %.1f once the clipboard holds another text (target: within 10 of the "
      "start)\n",
      megabytes, paste, key, backspace, okMost, okList.c_str(), clearMs, idle, atStart, afterPaste,
      afterClear, afterClipboard);
  PostMessageW(form, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}
