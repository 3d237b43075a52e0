#include "annotations.h"

#include <initguid.h>  // defines the annotation GUIDs that oleacc.h declares
#include <oleacc.h>

#include <string>

#include "form/window.h"
#include "win32/utf.h"

namespace win32ui {
namespace {

// UI Automation's LiveSetting property and its Polite value, which MinGW's
// headers lack.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

// A DLL of the system folder only, never one planted beside the program.
HMODULE LoadSystemLibrary(const wchar_t* name) {
  if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
  // Windows 7 without its 2011 loader update knows no such flag: the whole
  // path does the same.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

// A function of a DLL loaded at run time, or null.
template <class Function>
Function DllFunction(HMODULE module, const char* name) {
  const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

ReaderAnnotations::ReaderAnnotations() = default;

ReaderAnnotations::~ReaderAnnotations() {
  services_.reset();
  if (!comStarted_) return;
  if (auto uninitialise = DllFunction<decltype(&CoUninitialize)>(ole32_, "CoUninitialize")) {
    uninitialise();
  }
}

void ReaderAnnotations::Make(const std::array<HWND, form::kBoxes.size()>& boxes, HWND banner,
                             HWND liveRegion) {
  if (tried_) return;
  tried_ = true;
  ole32_ = LoadSystemLibrary(L"ole32.dll");
  const auto initialise = DllFunction<decltype(&CoInitializeEx)>(ole32_, "CoInitializeEx");
  const auto create = DllFunction<decltype(&CoCreateInstance)>(ole32_, "CoCreateInstance");
  if (!initialise || !create || FAILED(initialise(nullptr, COINIT_APARTMENTTHREADED))) return;
  comStarted_ = true;
  if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                    services_.put()))) {
    return;
  }
  const auto name = [this](HWND window, const MSAAPROPID& property, std::string_view utf8) {
    const std::wstring text = Widen(utf8);
    services_->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                              text.c_str());
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    name(boxes[i], PROPID_ACC_NAME, form::kBoxes[i].Caption());
    name(boxes[i], PROPID_ACC_DESCRIPTION, form::kBoxes[i].Unit());
  }
  name(banner, PROPID_ACC_NAME, form::kBannerName);
  VARIANT polite{};  // VariantInit's empty variant, without loading oleaut32
  polite.vt = VT_I4;
  polite.lVal = kPolite;
  services_->SetHwndProp(liveRegion, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                         kLiveSettingProperty, polite);
}

void ReaderAnnotations::Name(HWND window, std::string_view utf8) {
  if (!services_) return;
  const std::wstring text = Widen(utf8);
  services_->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                            text.c_str());
}

void ReaderAnnotations::Forget(HWND window) {
  if (!services_) return;
  MSAAPROPID named = PROPID_ACC_NAME;
  services_->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &named, 1);
}

}  // namespace win32ui
