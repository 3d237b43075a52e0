// The program's life: the common controls, the window, its messages until
// it is closed.
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <string>

#include "win32/form1.h"

namespace win32ui {
namespace {

// Where the window cannot be made, the user learns why instead of seeing
// nothing happen.
void ReportNoStart(DWORD error) {
  std::wstring text = L"Quilora cannot open its window.";
  wchar_t* reason = nullptr;
  if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr) &&
      reason) {
    text += L"\n\n";
    text += reason;
    LocalFree(reason);
  }
  MessageBoxW(nullptr, text.c_str(), L"Quilora", MB_OK | MB_ICONERROR);
}

}  // namespace

int Run(HINSTANCE instance, int showCommand) {
  // The themed boxes and buttons.
  INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&common)) {
    ReportNoStart(GetLastError() ? GetLastError() : ERROR_DLL_INIT_FAILED);
    return 1;
  }
  DWORD error = 0;
  std::unique_ptr<Form1> form = Form1::Create(instance, error);
  if (!form) {
    ReportNoStart(error);
    return 1;
  }
  form->Show(showCommand);
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
    // Tab, Enter and Escape go to the dialog manager.
    if (form->window() && IsDialogMessageW(form->window(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return got == -1 ? 1 : static_cast<int>(message.wParam);
}

}  // namespace win32ui
