// Drives quilora.exe from outside, as a user and a screen reader would: finds
// its window by its title, checks its frame, size and controls against the
// description at 96 and 192 DPI, walks the tab order, types the examples and
// the fault cases, reads the results, the fault report and what the live
// region tells screen readers, and reads the executable's version record and
// icons.
//   win32_end_to_end [--densities 96,144] path\to\quilora.exe
//   win32_end_to_end --starts path\to\quilora.exe
//   win32_end_to_end --screen [--densities 96,144] path\to\quilora.exe
// --starts: an installed copy starts, calculates and closes; --screen: on
// the screen Wine's virtual desktop makes, at each density (96, 120, 144
// and 192 unless given).
#include <oleacc.h>
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/sizing.h"
#include "form/commands.h"
#include "form/controls.h"
#include "form/fault_message.h"
#include "form/tab_order.h"
#include "form/twips.h"
#include "win32/form1.h"
#include "win32/resource.h"
#include "win32/text_box.h"
#include "win32/utf.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

const bool kUnderWine =
    GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;

// A check that Wine cannot answer: a failure there is reported, with the
// reason, but only counts on Windows.
void CheckBeyondWine(bool ok, const std::string& what, const char* wineLacks) {
  if (ok || !kUnderWine) return Check(ok, what);
  std::printf("wine %s (Wine %s)\n", what.c_str(), wineLacks);
  std::fflush(stdout);
}

// WM_GETTEXT and WM_SETTEXT cross processes, so the program's own text
// functions read and write the texts of its windows from here too.
using win32ui::Narrow;
using win32ui::SetText;
using win32ui::TextOf;
using win32ui::Widen;

template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 10000, int every = 50) {
  for (int waited = 0; waited < milliseconds; waited += every) {
    if (condition()) return true;
    Sleep(static_cast<DWORD>(every));
  }
  return condition();
}

// Waits until the program has handled everything sent and posted to it so
// far, and whatever that posted in turn (the character of a posted key
// down): a thread paints only once no sent, posted or input message is
// waiting, so the form, made invalid here, is valid again only after its
// queue ran dry.
void Settle(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  if (!WaitFor([&] { return !GetUpdateRect(window, nullptr, FALSE); }, 10000, 2)) {
    Check(false, "the program handles what it was sent within 10 s");
  }
}

// Streamed, not added up: GCC 12 at -O3 warns falsely (-Wrestrict) about
// a literal put in front of a temporary string.
std::string RectText(const RECT& r) {
  std::ostringstream text;
  text << '(' << r.left << ',' << r.top << ' ' << r.right - r.left << 'x' << r.bottom - r.top
       << ')';
  return text.str();
}

// Wine reads the screen's density from these at each program's start.
void SetScreenDpi(DWORD dpi) {
  const std::tuple<HKEY, const wchar_t*> keys[] = {{HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
                                                   {HKEY_CURRENT_CONFIG, L"Software\\Fonts"}};
  for (const auto& [root, path] : keys) {
    HKEY key;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                     sizeof(dpi));
      RegCloseKey(key);
    }
  }
}

void CheckVersionRecord(const std::wstring& exe) {
  DWORD handle = 0;
  std::vector<BYTE> record(GetFileVersionInfoSizeW(exe.c_str(), &handle));
  const bool read =
      !record.empty() &&
      GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(record.size()), record.data());
  Check(read, "the exe has a version record");
  if (!read) return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &size);
  const auto version = [](DWORD ms, DWORD ls) {
    return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
           std::to_string(HIWORD(ls)) + "." + std::to_string(LOWORD(ls));
  };
  const std::string file = fixed ? version(fixed->dwFileVersionMS, fixed->dwFileVersionLS) : "";
  const std::string product =
      fixed ? version(fixed->dwProductVersionMS, fixed->dwProductVersionLS) : "";
  Check(file == QUILORA_VERSION, "file version " QUILORA_VERSION ": " + file);
  Check(product == QUILORA_VERSION, "product version " QUILORA_VERSION ": " + product);
  const std::pair<const wchar_t*, std::string> texts[] = {
      {L"FileVersion", QUILORA_DISPLAY_VERSION},
      {L"ProductVersion", QUILORA_DISPLAY_VERSION},
      {L"InternalName", "Quilora"}};
  for (const auto& [key, expected] : texts) {
    wchar_t* value = nullptr;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    const bool found =
        VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &size);
    const std::string got = found && value ? Narrow(value) : "(none)";
    Check(got == expected, Narrow(key) + " \"" + expected + "\": \"" + got + "\"");
  }
}

#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// The icon group: each size Windows shows, 32-bit with alpha, the largest
// PNG-compressed and the others BMP images.
void CheckIconGroup(const std::wstring& exe) {
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  const auto resource = [&](const wchar_t* name, const wchar_t* type, DWORD* size) {
    HRSRC found = module ? FindResourceW(module, name, type) : nullptr;
    if (size) *size = found ? SizeofResource(module, found) : 0;
    return found ? static_cast<const BYTE*>(LockResource(LoadResource(module, found))) : nullptr;
  };
  const BYTE* group = resource(win32ui::kIconName, RT_GROUP_ICON, nullptr);
  std::set<int> sizes;
  // Streams rather than string sums, which GCC 12 misreads as overlapping
  // copies (-Wrestrict) when optimising.
  std::ostringstream listed, wrong;
  if (group) {
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + 6);
    for (WORD i = 0; i < count; ++i) {
      const int size = entries[i].width == 0 ? 256 : entries[i].width;
      sizes.insert(size);
      DWORD bytes = 0;
      const BYTE* image = resource(MAKEINTRESOURCEW(entries[i].id), RT_ICON, &bytes);
      const bool png = image && bytes > 8 && std::memcmp(image, "\x89PNG\r\n\x1A\n", 8) == 0;
      // A BMP image starts with its BITMAPINFOHEADER; the bit count is at 14.
      const bool bmp32 = image && bytes > 40 && *reinterpret_cast<const DWORD*>(image) == 40 &&
                         *reinterpret_cast<const WORD*>(image + 14) == 32;
      listed << ' ' << size << (png ? " PNG," : bmp32 ? " BMP," : " other,");
      if (entries[i].bitCount != 32 || (size == 256 ? !png : !bmp32)) wrong << ' ' << size;
    }
  }
  Check(sizes == std::set<int>{16, 20, 24, 32, 40, 48, 64, 256} && wrong.str().empty(),
        "icon group holds 16 to 48, 64 and 256 at 32 bits, 256 as PNG:" + listed.str());
  if (module) FreeLibrary(module);
}

struct Program {
  PROCESS_INFORMATION process{};
  HWND form = nullptr;
  DWORD thread = 0;
};

Program Start(const std::wstring& exe) {
  Program p;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  std::wstring command = L"\"" + exe + L"\"";
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &p.process)) {
    return p;
  }
  WaitForInputIdle(p.process.hProcess, 20000);
  const std::wstring title = Widen(form::kTitle);
  WaitFor([&] {
    HWND found = FindWindowW(nullptr, title.c_str());
    DWORD pid = 0;
    if (found) p.thread = GetWindowThreadProcessId(found, &pid);
    if (found && pid == p.process.dwProcessId && IsWindowVisible(found)) p.form = found;
    return p.form != nullptr;
  });
  return p;
}

HWND Child(const Program& p, form::ControlId id) { return win32ui::ControlWindow(p.form, id); }

HWND Focus(const Program& p) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(p.thread, &info);
  return info.hwndFocus;
}

std::string NameOf(const Program& p, HWND window) {
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    if (window && win32ui::ControlWindow(p.form, form::ControlId{row}) == window) {
      return std::string(form::kControls[row].name);
    }
  }
  return window ? "(another window)" : "(none)";
}

void PostKey(const Program& p, WPARAM key) {
  HWND target = Focus(p);
  PostMessageW(target ? target : p.form, WM_KEYDOWN, key, 1);
  PostMessageW(target ? target : p.form, WM_KEYUP, key, 1 | (3u << 30));
  Settle(p.form);
}

void CheckFrame(const Program& p, UINT dpi) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(p.form, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(p.form, GWL_EXSTYLE));
  Check((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0,
        "no minimize or maximize box, no sizing frame");
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) != 0,
        "title bar with a close box");
  Check((exStyle & WS_EX_DLGMODALFRAME) != 0, "dialog border");
  HWND owner = GetWindow(p.form, GW_OWNER);
  Check(owner != nullptr && !IsWindowVisible(owner) && (exStyle & WS_EX_APPWINDOW) == 0,
        "owned by a hidden window, so no taskbar button");
  Check(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(p.form)) ==
            DPI_AWARENESS_PER_MONITOR_AWARE,
        "the window is per-monitor DPI aware");
  RECT client;
  GetClientRect(p.form, &client);
  const int d = static_cast<int>(dpi);
  const int w = form::TwipsToPixels(form::kClientWidthTwips, d);
  const int h = form::TwipsToPixels(form::kClientHeightTwips, d);
  Check(client.right == w && client.bottom == h,
        "client " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(dpi) +
            " DPI: " + std::to_string(client.right) + "x" + std::to_string(client.bottom));

  std::size_t matching = 0, windows = 0;
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const form::ControlDescription& control = form::kControls[row];
    if (control.kind != form::Kind::TextBox && control.kind != form::Kind::Button &&
        control.kind != form::Kind::Picture) {
      continue;
    }
    ++windows;
    HWND child = win32ui::ControlWindow(p.form, form::ControlId{row});
    RECT at{};
    GetWindowRect(child, &at);
    MapWindowPoints(HWND_DESKTOP, p.form, reinterpret_cast<POINT*>(&at), 2);
    const RECT expected{
        form::TwipsToPixels(control.twips.left, d), form::TwipsToPixels(control.twips.top, d),
        form::TwipsToPixels(control.twips.left, d) + form::TwipsToPixels(control.twips.width, d),
        form::TwipsToPixels(control.twips.top, d) + form::TwipsToPixels(control.twips.height, d)};
    const bool same = child && EqualRect(&at, &expected);
    if (same) {
      ++matching;
    } else {
      Check(false, std::string(control.name) + " at " + RectText(expected) + ": " + RectText(at));
    }
  }
  Check(matching == windows && windows == form::kTabOrder.size(),
        std::to_string(matching) + " of " + std::to_string(windows) +
            " boxes, buttons and banner where the description puts them");

  const int small = GetSystemMetricsForDpi(SM_CXSMICON, dpi),
            big = GetSystemMetricsForDpi(SM_CXICON, dpi);
  const auto iconWidth = [&](WPARAM which) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(p.form, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return static_cast<int>(bitmap.bmWidth);
  };
  const int gotSmall = iconWidth(ICON_SMALL), gotBig = iconWidth(ICON_BIG);
  CheckBeyondWine(gotSmall == small && gotBig == big,
                  "window icons " + std::to_string(small) + " and " + std::to_string(big) +
                      " px: " + std::to_string(gotSmall) + " and " + std::to_string(gotBig),
                  "never delivers WM_GETICON from another process: the sender gets 0");
}

// The small icon as the title bar shows it, the way any program reads it,
// under Wine too: the exe's icon at the small icon size of the density,
// found pixel for pixel in the title bar on the screen. The icon is opaque,
// so the caption's colours behind it do not matter.
void CheckTitleBarIcon(const Program& p, UINT dpi, const std::wstring& exe) {
  const int size = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  auto* icon =
      module ? static_cast<HICON>(LoadImageW(module, win32ui::kIconName, IMAGE_ICON, size, size, 0))
             : nullptr;
  RECT frame{}, client{};
  GetWindowRect(p.form, &frame);
  GetClientRect(p.form, &client);
  POINT origin{0, 0};
  ClientToScreen(p.form, &origin);
  const int width = frame.right - frame.left, height = origin.y - frame.top;
  const auto capture = [](HDC from, int x, int y, int w, int h, HICON drawn) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    HDC memory = CreateCompatibleDC(from);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(info.bmiHeader), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP shot = CreateDIBSection(from, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, shot);
    if (drawn) {
      DrawIconEx(memory, 0, 0, drawn, w, h, 0, nullptr, DI_NORMAL);
    } else {
      BitBlt(memory, 0, 0, w, h, from, x, y, SRCCOPY);
    }
    GdiFlush();
    std::copy_n(static_cast<const std::uint32_t*>(bits), pixels.size(), pixels.begin());
    SelectObject(memory, previous);
    DeleteObject(shot);
    DeleteDC(memory);
    for (auto& px : pixels) px &= 0xFFFFFF;
    return pixels;
  };
  HDC screen = GetDC(nullptr);
  const auto want = icon ? capture(screen, 0, 0, size, size, icon) : std::vector<std::uint32_t>{};
  const auto bar = height > 0 ? capture(screen, frame.left, frame.top, width, height, nullptr)
                              : std::vector<std::uint32_t>{};
  ReleaseDC(nullptr, screen);
  bool found = false;
  for (int y = 0; !want.empty() && !found && y + size <= height; ++y) {
    for (int x = 0; !found && x + size <= width; ++x) {
      bool same = true;
      for (int j = 0; same && j < size; ++j) {
        same = std::equal(want.begin() + j * size, want.begin() + (j + 1) * size,
                          bar.begin() + (y + j) * width + x);
      }
      found = same;
    }
  }
  Check(found, "the title bar shows the small icon, " + std::to_string(size) + " px at " +
                   std::to_string(dpi) + " DPI");
  if (icon) DestroyIcon(icon);
  if (module) FreeLibrary(module);
}

void CheckBoxes(const Program& p) {
  bool unlimited = true;
  for (const form::ControlId id : form::kTabOrder) {
    if (id.control().kind != form::Kind::TextBox) continue;
    unlimited = unlimited && SendMessageW(Child(p, id), EM_GETLIMITTEXT, 0, 0) >= 0x7FFFFFFE;
  }
  Check(unlimited, "boxes have no length limit");
  const auto buttonType = [&](form::ControlId id) {
    return static_cast<DWORD>(GetWindowLongPtrW(Child(p, id), GWL_STYLE)) & BS_TYPEMASK;
  };
  Check(buttonType(form::kOkButton) == BS_PUSHBUTTON &&
            buttonType(form::kClearButton) == BS_PUSHBUTTON,
        "neither button is the default button while a box has the focus");
}

// An object's role and name as screen readers get them, "(none)" where it
// has none.
std::pair<long, std::string> RoleAndName(IAccessible* object) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  const bool hasRole = SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4;
  BSTR text = nullptr;
  std::string name = SUCCEEDED(object->get_accName(self, &text)) && text ? Narrow(text) : "(none)";
  SysFreeString(text);
  return {hasRole ? role.lVal : -1, name};
}

// Each section is a group for screen readers, holding its boxes: a group
// box of the window named by the section's heading, the parent of exactly
// its boxes, over its frame, and nowhere else: the labels inside the frame
// stay the window's, under the mouse too.
void CheckGroups(const Program& p, UINT dpi) {
  const int d = static_cast<int>(dpi);
  const auto pixels = [d](const form::Rect& r) {
    return RECT{form::TwipsToPixels(r.left, d), form::TwipsToPixels(r.top, d),
                form::TwipsToPixels(r.left, d) + form::TwipsToPixels(r.width, d),
                form::TwipsToPixels(r.top, d) + form::TwipsToPixels(r.height, d)};
  };
  for (const form::GroupDescription& group : form::kGroups) {
    const std::string name(group.Name());
    HWND window = Child(p, group.frame);
    wchar_t kind[32] = {};
    if (window) GetClassNameW(window, kind, 32);
    const auto style = window ? static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) : 0;
    Check(window && GetParent(window) == p.form && _wcsicmp(kind, WC_BUTTONW) == 0 &&
              (style & BS_TYPEMASK) == BS_GROUPBOX && TextOf(window) == name,
          name + ": a group box of the window, named so");
    if (!window) continue;
    std::string held, holds;
    for (std::size_t box = 0; box < form::kBoxes.size(); ++box) {
      const std::string boxName(form::kBoxes[box].box.control().name);
      if (GetParent(Child(p, form::kBoxes[box].box)) == window) held += " " + boxName;
      if (group.Holds(box)) holds += " " + boxName;
    }
    Check(held == holds, name + " holds" + holds + ":" + held);
    RECT at{}, frame = pixels(group.frame.control().twips), both{};
    GetWindowRect(window, &at);
    MapWindowPoints(HWND_DESKTOP, p.form, reinterpret_cast<POINT*>(&at), 2);
    Check(UnionRect(&both, &at, &frame) && EqualRect(&both, &at),
          name + " lies over its frame " + RectText(frame) + ": " + RectText(at));
    for (std::size_t row = 0; row < form::kControlCount; ++row) {
      const form::ControlDescription& label = form::kControls[row];
      const RECT on = pixels(label.twips);
      RECT inside{};
      if (label.kind != form::Kind::Label || !IntersectRect(&inside, &on, &at)) continue;
      POINT middle{(inside.left + inside.right) / 2, (inside.top + inside.bottom) / 2};
      ClientToScreen(p.form, &middle);
      Check(WindowFromPoint(middle) == p.form,
            name + ": " + std::string(label.name) + " under the mouse is the window's");
    }

    // What oleacc makes of it: a grouping named so, the parent of each of
    // its boxes' window objects.
    IAccessible* object = nullptr;
    std::pair<long, std::string> read{-1, "(no object)"};
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IAccessible, reinterpret_cast<void**>(&object)))) {
      read = RoleAndName(object);
      object->Release();
    }
    Check(read.second == name, name + " is read by that name: \"" + read.second + "\"");
    CheckBeyondWine(read.first == ROLE_SYSTEM_GROUPING,
                    name + " is read as a grouping: role " + std::to_string(read.first),
                    "oleacc gives a group box the client role");
    for (std::size_t i = 0; i < group.count; ++i) {
      const form::ControlId box = form::kBoxes[group.boxes[i]].box;
      std::pair<long, std::string> parent{-1, "(no window object)"};
      if (SUCCEEDED(AccessibleObjectFromWindow(Child(p, box), static_cast<DWORD>(OBJID_WINDOW),
                                               IID_IAccessible,
                                               reinterpret_cast<void**>(&object)))) {
        IDispatch* up = nullptr;
        parent.second = "(no parent)";
        if (SUCCEEDED(object->get_accParent(&up)) && up) {
          IAccessible* holder = nullptr;
          if (SUCCEEDED(up->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&holder)))) {
            parent = RoleAndName(holder);
            holder->Release();
          }
          up->Release();
        }
        object->Release();
      }
      CheckBeyondWine(parent == std::pair<long, std::string>{ROLE_SYSTEM_GROUPING, name},
                      std::string(box.control().name) + "'s parent object is " + name + ": role " +
                          std::to_string(parent.first) + ", \"" + parent.second + "\"",
                      "oleacc's window object has no parent");
    }
  }
}

// A draggable caption inside a frame is the window's to drag, with the
// mouse as a user moves it: pressed on the caption, the window takes the
// mouse; released, it lets it go.
void CheckLabelDrag(const Program& p, UINT dpi) {
  const int d = static_cast<int>(dpi);
  const auto send = [](POINT at, DWORD button) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    SendInput(1, &input, sizeof(input));
  };
  const auto capture = [&p] {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(p.thread, &info);
    return info.hwndCapture;
  };
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const form::ControlDescription& label = form::kControls[row];
    if (!label.draggable) continue;
    // Just inside its top-left corner, where its text is whatever its size.
    POINT on{form::TwipsToPixels(label.twips.left, d) + 4,
             form::TwipsToPixels(label.twips.top, d) + 4};
    ClientToScreen(p.form, &on);
    SetForegroundWindow(p.form);
    send(on, 0);
    send(on, MOUSEEVENTF_LEFTDOWN);
    Settle(p.form);
    const bool taken = WaitFor([&] { return capture() == p.form; }, 3000);
    send({on.x + 12, on.y + 6}, 0);
    send({on.x + 12, on.y + 6}, MOUSEEVENTF_LEFTUP);
    Settle(p.form);
    const bool released = WaitFor([&] { return capture() == nullptr; }, 3000);
    Check(taken && released, std::string(label.name) +
                                 " drags with the mouse: " + (taken ? "taken" : "not taken") +
                                 ", " + (released ? "let go" : "not let go"));
  }
}

// Screen readers' name and description of each box (dynamic annotation).
void CheckAccessibleNames(const Program& p) {
  std::vector<form::BoxDescription> boxes;
  for (const form::InputBox& input : form::kInputs) boxes.push_back(input.names);
  boxes.push_back(form::kPanelResult);
  boxes.push_back(form::kBatteryResult);
  for (const form::BoxDescription& box : boxes) {
    IAccessible* accessible = nullptr;
    std::string name = "(no object)", description = "(no object)";
    if (SUCCEEDED(AccessibleObjectFromWindow(Child(p, box.box), static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IAccessible,
                                             reinterpret_cast<void**>(&accessible)))) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR text = nullptr;
      name = SUCCEEDED(accessible->get_accName(self, &text)) && text ? Narrow(text) : "(none)";
      SysFreeString(text);
      text = nullptr;
      description =
          SUCCEEDED(accessible->get_accDescription(self, &text)) && text ? Narrow(text) : "(none)";
      SysFreeString(text);
      accessible->Release();
    }
    CheckBeyondWine(name == box.Caption() && description == box.Unit(),
                    std::string(box.box.control().name) + " reads as \"" +
                        std::string(box.Caption()) + "\", \"" + std::string(box.Unit()) + "\": \"" +
                        name + "\", \"" + description + "\"",
                    "oleacc's SetHwndPropStr is a stub");
  }
}

struct Example {
  const char* name;
  // A box a row leaves out is typed empty.
  std::array<std::string_view, calc::kSizingFieldCount> in;
  const char* panel;
  const char* battery;
};

constexpr Example kExamples[] = {
    {"road", {"100", "5", "5", "12", "3", "50"}, "188.5", "333.333333333333"},
    {"second", {"200", "8", "4.5", "24", "2", "80"}, "670.222222222222", "250"},
};

void Type(const Program& p, const std::array<std::string_view, calc::kSizingFieldCount>& in) {
  for (std::size_t i = 0; i < in.size(); ++i) SetText(Child(p, form::kInputs[i].names.box), in[i]);
}

std::string Results(const Program& p) {
  return TextOf(Child(p, form::kPanelResult.box)) + " | " +
         TextOf(Child(p, form::kBatteryResult.box));
}

void CheckKeyboard(const Program& p) {
  Check(Focus(p) == Child(p, form::kTabOrder.front()),
        "focus starts in " + std::string(form::kTabOrder.front().control().name) + ": " +
            NameOf(p, Focus(p)));
  Type(p, kExamples[0].in);
  PostKey(p, VK_RETURN);
  Check(Results(p) == " | ", "Enter in a box does nothing: results \"" + Results(p) + "\"");
  PostKey(p, VK_ESCAPE);
  Check(IsWindow(p.form) && IsWindowVisible(p.form) && Results(p) == " | ",
        "Escape does nothing: the window stays open");

  std::string walked = NameOf(p, Focus(p));
  bool inOrder = true;
  for (std::size_t i = 1; i <= form::kTabOrder.size(); ++i) {
    PostKey(p, VK_TAB);
    const form::ControlId expected = form::kTabOrder[i % form::kTabOrder.size()];
    walked += " > " + NameOf(p, Focus(p));
    inOrder = inOrder && Focus(p) == Child(p, expected);
    if (expected == form::kOkButton && Focus(p) == Child(p, expected)) {
      PostKey(p, VK_RETURN);
      Check(Results(p) == std::string(kExamples[0].panel) + " | " + kExamples[0].battery,
            "Enter on the focused OK presses it: " + Results(p));
    }
  }
  Check(inOrder, "tab order: " + walked);
}

void CheckExamples(const Program& p) {
  HWND ok = Child(p, form::kOkButton);
  for (const Example& e : kExamples) {
    Type(p, e.in);
    SendMessageW(ok, BM_CLICK, 0, 0);
    const std::string expected = std::string(e.panel) + " | " + e.battery;
    Check(Results(p) == expected, std::string("OK on the ") + e.name + " example: " + Results(p));
    SendMessageW(ok, BM_CLICK, 0, 0);
    Check(Results(p) == expected, std::string("OK again gives the same: ") + Results(p));
  }
}

// OK's report: a fault's, or what was misread, or both.
struct FaultCase {
  const char* name;
  std::array<std::string_view, calc::kSizingFieldCount> in;
  const char* panel;                // what the panel box shows afterwards
  const char* battery = "earlier";  // and the capacity box, kept after a fault
};

constexpr FaultCase kFaults[] = {
    {"every box empty", {"", "", "", "", "", ""}, "0"},
    {"Battery DOD empty", {"100", "5", "5", "12", "3", ""}, "188.5"},
    {"a huge number", {"1e400", "5", "5", "12", "3", "50"}, "0"},
    {"a decimal comma", {"100", "1,5", "5", "12", "3", "50"}, "37.7", "66.6666666666667"},
    {"Arabic-Indic digits", {"100", "5", "5", "\u0661\u0662", "3", "50"}, "0"},
};

void CheckFaults(const Program& p) {
  HWND ok = Child(p, form::kOkButton), battery = Child(p, form::kBatteryResult.box);
  const std::wstring title = Widen(form::kFaultTitle);
  for (const FaultCase& f : kFaults) {
    // The capacity keeps whatever it showed before a failed OK.
    SetText(battery, "earlier");
    Type(p, f.in);
    std::array<std::string_view, form::kBoxes.size()> boxes{};
    std::copy(f.in.begin(), f.in.end(), boxes.begin());
    boxes[form::kBatteryBox] = "earlier";
    const form::Command done = form::Ok(boxes);
    const std::string expected = done.report.value_or("");
    // Results that stand beside the report are heard first, as it opens.
    const std::string heard = done.announcement ? *done.announcement + "\n\n" + expected : expected;
    // The report is modal: OK's click returns only when it is dismissed.
    PostMessageW(ok, BM_CLICK, 0, 0);
    HWND report = nullptr;
    std::string shown;
    const auto textOf = [](HWND box) {
      std::string found;
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t kind[32] = {};
        GetClassNameW(c, kind, 32);
        if (std::wstring_view(kind) == L"Static" && GetWindowTextLengthW(c) > 0) found = TextOf(c);
      }
      return found;
    };
    // The box can be found as soon as it is made, before its text is in it.
    WaitFor([&] {
      report = FindWindowW(L"#32770", title.c_str());
      shown = report ? textOf(report) : "";
      return report != nullptr && GetWindow(report, GW_OWNER) == p.form && !shown.empty();
    });
    Check(report != nullptr, std::string(f.name) + ": a message box titled \"" +
                                 std::string(form::kFaultTitle) + "\" owned by the window");
    if (!report) continue;
    std::string printable = shown;
    for (char& c : printable) c = c == '\n' ? '/' : c;
    Check(!expected.empty() && shown == expected,
          std::string(f.name) + ": reads \"" + printable + "\"");
    IAccessible* text = nullptr;
    std::string read = "(no object)";
    if (SUCCEEDED(AccessibleObjectFromWindow(GetDlgItem(report, 0xFFFF),
                                             static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&text)))) {
      read = RoleAndName(text).second;
      text->Release();
    }
    for (char& c : read) c = c == '\n' ? '/' : c;
    std::string told = heard;
    for (char& c : told) c = c == '\n' ? '/' : c;
    CheckBeyondWine(read == told,
                    std::string(f.name) + ": heard as \"" + told + "\": \"" + read + "\"",
                    "oleacc's SetHwndPropStr is a stub");
    Check(!IsWindowEnabled(p.form), std::string(f.name) + ": the window waits for the report");
    PostMessageW(report, WM_COMMAND, IDOK, 0);
    Check(WaitFor([&] { return !IsWindow(report) && IsWindowEnabled(p.form); }),
          std::string(f.name) + ": dismissed");
    Settle(p.form);
    const std::string after = std::string(f.panel) + " | " + f.battery;
    Check(Results(p) == after, std::string(f.name) + ": results afterwards " + Results(p));
  }
}

// The live region's changes that the program raised, as a screen reader
// learns of them: out of context, delivered through this thread's messages.
struct LiveChange {
  HWND window;
  LONG object;
  LONG child;
};
std::vector<LiveChange> liveChanges;
DWORD watchedProcess = 0;

void CALLBACK OnLiveChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                           DWORD) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == watchedProcess) liveChanges.push_back({window, object, child});
}

// Handles what comes to this thread (the hook's events) for a while.
void Pump(int milliseconds) {
  for (int waited = 0;; waited += 10) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (waited >= milliseconds) return;
    // The interval between looks at this thread's queue.
    Sleep(10);
  }
}

// What the last command changed that is to be heard in the live region.
struct AnnouncedCase {
  const char* name;
  bool clear;  // Clear instead of OK
  std::array<std::string_view, calc::kSizingFieldCount> in;
};

constexpr AnnouncedCase kAnnounced[] = {
    {"OK on the road example", false, {"100", "5", "5", "12", "3", "50"}},
    {"Clear", true, {}},
    {"OK with a fault", false, {"100", "5", "5", "0", "3", "50"}},
    {"OK with a misread box", false, {"100", "1,5", "5", "12", "3", "50"}},
    {"OK on the second example", false, {"200", "8", "4.5", "24", "2", "80"}},
};

// Without a report, OK's results are told through the live region, once;
// Clear, a fault and a misread box's report (which tells the results itself)
// take back what it said, unspoken.
void CheckAnnouncements(const Program& p) {
  HWND region = GetDlgItem(p.form, win32ui::kLiveRegionId);
  RECT size{};
  GetClientRect(region, &size);
  Check(region && IsWindowVisible(region) && IsRectEmpty(&size) &&
            (GetWindowLongPtrW(region, GWL_STYLE) & WS_TABSTOP) == 0,
        "a live region that shows nothing and takes no focus: " + RectText(size));
  // Every process's, kept only where the window is the program's: Wine
  // delivers nothing to a hook limited to one process.
  watchedProcess = p.process.dwProcessId;
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                      OnLiveChange, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  Check(hook != nullptr, "watches the live region's changes");
  if (!region || !hook) return;
  HWND ok = Child(p, form::kOkButton), clear = Child(p, form::kClearButton);
  const std::wstring title = Widen(form::kFaultTitle);
  for (const AnnouncedCase& c : kAnnounced) {
    form::Command expected = form::Clear();
    if (!c.clear) {
      Type(p, c.in);
      std::array<std::string_view, form::kBoxes.size()> boxes{};
      std::copy(c.in.begin(), c.in.end(), boxes.begin());
      const std::string panel = TextOf(Child(p, form::kPanelResult.box)),
                        battery = TextOf(Child(p, form::kBatteryResult.box));
      boxes[form::kPanelBox] = panel;
      boxes[form::kBatteryBox] = battery;
      expected = form::Ok(boxes);
    }
    const std::string told = expected.report ? "" : expected.announcement.value_or("");
    const std::size_t before = liveChanges.size();
    DWORD_PTR ignored;
    if (expected.report) {
      // The report is modal: dismissed once it shows.
      PostMessageW(ok, BM_CLICK, 0, 0);
      HWND report = nullptr;
      WaitFor([&] {
        Pump(0);
        report = FindWindowW(L"#32770", title.c_str());
        return report != nullptr && GetWindow(report, GW_OWNER) == p.form;
      });
      Check(report != nullptr, std::string(c.name) + ": the report opens");
      if (report) PostMessageW(report, WM_COMMAND, IDOK, 0);
      WaitFor([&] {
        Pump(0);
        return !IsWindow(report) && IsWindowEnabled(p.form);
      });
    } else {
      // Not blocked: the hook's events come in while the click is handled.
      SendMessageTimeoutW(c.clear ? clear : ok, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &ignored);
    }
    if (!told.empty()) {
      WaitFor([&] {
        Pump(0);
        return liveChanges.size() > before;
      });
    }
    // Observes 300 ms for a second change, or one that should not be, to come in.
    Pump(300);
    const std::vector<LiveChange> raised(liveChanges.begin() + static_cast<std::ptrdiff_t>(before),
                                         liveChanges.end());
    const bool once = raised.size() == 1 && raised[0].window == region &&
                      raised[0].object == OBJID_CLIENT && raised[0].child == CHILDID_SELF;
    Check(told.empty() ? raised.empty() : once, std::string(c.name) +
                                                    ": the live region's change raised " +
                                                    (told.empty() ? "never" : "once") + ": " +
                                                    std::to_string(raised.size()) + " time(s)");
    const std::string text = TextOf(region);
    Check(text == told,
          std::string(c.name) + ": the live region says \"" + told + "\": \"" + text + "\"");
    IAccessible* object = nullptr;
    std::string heard = "(no object)";
    if (SUCCEEDED(AccessibleObjectFromWindow(region, static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IAccessible, reinterpret_cast<void**>(&object)))) {
      heard = RoleAndName(object).second;
      object->Release();
    }
    // An empty static has no name.
    Check(
        heard == (told.empty() ? "(none)" : told),
        std::string(c.name) + ": a reader reads the region as \"" + told + "\": \"" + heard + "\"");
  }
  UnhookWinEvent(hook);
}

// Types a text as a user would: replaced in one undoable step, with the
// caret left at its end (EM_REPLACESEL crosses processes, as WM_SETTEXT does).
void TypeInto(HWND box, std::string_view text) {
  SetText(box, "");
  const std::wstring wide = Widen(text);
  SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
}

// A result box's tooltip, asked of the program's tooltip control. Its
// messages carry pointers, so the question and the answer sit in memory of
// the program's own.
std::string ToolTipOf(const Program& p, HWND box) {
  HWND tips = nullptr;
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
    if (GetWindow(w, GW_OWNER) == p.form) tips = w;
  }
  if (!tips) return "(no tooltip control)";
  constexpr std::size_t kChars = 4096;
  auto* remote = static_cast<char*>(VirtualAllocEx(p.process.hProcess, nullptr,
                                                   sizeof(TOOLINFOW) + kChars * sizeof(wchar_t),
                                                   MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!remote) return "(no memory in the program)";
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = p.form;
  tool.uId = reinterpret_cast<UINT_PTR>(box);
  tool.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TOOLINFOW));
  std::wstring text(kChars, L'\0');
  WriteProcessMemory(p.process.hProcess, remote, &tool, sizeof(tool), nullptr);
  WriteProcessMemory(p.process.hProcess, tool.lpszText, text.data(), sizeof(wchar_t), nullptr);
  SendMessageW(tips, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote));
  ReadProcessMemory(p.process.hProcess, tool.lpszText, text.data(), kChars * sizeof(wchar_t),
                    nullptr);
  VirtualFreeEx(p.process.hProcess, remote, 0, MEM_RELEASE);
  text.resize(text.find(L'\0'));
  return Narrow(text);
}

// Whatever OK or Clear changes, the window applies: each box's text, where
// its view starts, its tooltip, and the report (CheckFaults reads that).
void CheckAppliesEveryChange(const Program& p) {
  struct Case {
    const char* name;
    bool clear;
    std::array<std::string_view, form::kBoxes.size()> typed;
  };
  const Case cases[] = {
      {"OK on long texts",
       false,
       {"100 W for the pump and the lights in the barn", "5 hours every day", "5",
        "12 V, four batteries in parallel", "3", "50 per cent", "a panel typed over and over",
        "a capacity typed over and over"}},
      // Units after the figures: nothing misread to report.
      {"OK on units", false, {"100", "5", "5", "12V", "3", "50 %", "", ""}},
      {"OK then Clear", true, {"100", "5", "5", "12", "3", "50", "typed", "over"}},
  };
  for (const Case& c : cases) {
    std::array<HWND, form::kBoxes.size()> boxes{};
    std::array<std::string, form::kBoxes.size()> before;
    std::array<std::string_view, form::kBoxes.size()> views;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      boxes[i] = Child(p, form::kBoxes[i].box);
      TypeInto(boxes[i], c.typed[i]);
      before[i] = TextOf(boxes[i]);
      views[i] = before[i];
    }
    if (c.clear) SendMessageW(Child(p, form::kOkButton), BM_CLICK, 0, 0);  // tooltips to drop
    const form::Command expected = c.clear ? form::Clear() : form::Ok(views);
    Check(!expected.report, std::string(c.name) + ": nothing to report");
    SendMessageW(Child(p, c.clear ? form::kClearButton : form::kOkButton), BM_CLICK, 0, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      std::string text = c.clear ? TextOf(boxes[i]) : before[i], toolTip;
      bool set = false, fromBeginning = false, tipped = false;
      for (const form::BoxChange& change : expected.changes) {
        if (change.box != i) continue;
        if (change.change == form::Change::SetText) text = change.text, set = true;
        if (change.change == form::Change::ShowBeginning) fromBeginning = true;
        if (change.change == form::Change::SetToolTip) toolTip = change.text, tipped = true;
      }
      const std::string what =
          std::string(c.name) + ": " + std::string(form::kBoxes[i].box.control().name);
      Check(TextOf(boxes[i]) == text, what + " reads \"" + TextOf(boxes[i]) + "\"");
      if (set) Check(!SendMessageW(boxes[i], EM_CANUNDO, 0, 0), what + ": nothing to undo");
      if (fromBeginning) {
        const auto selection = static_cast<DWORD>(SendMessageW(boxes[i], EM_GETSEL, 0, 0));
        RECT client;
        GetClientRect(boxes[i], &client);
        const auto atLeft = static_cast<DWORD>(
            SendMessageW(boxes[i], EM_CHARFROMPOS, 0, MAKELPARAM(2, client.bottom / 2)));
        Check(selection == 0 && LOWORD(atLeft) == 0,
              what + " shows its beginning: caret " + std::to_string(LOWORD(selection)) +
                  ", first shown " + std::to_string(LOWORD(atLeft)));
      }
      if (tipped) {
        Check(ToolTipOf(p, boxes[i]) == toolTip,
              what + " tooltip \"" + ToolTipOf(p, boxes[i]) + "\"");
      }
    }
  }
  // The user's edit takes the tooltip away.
  HWND panel = Child(p, form::kPanelResult.box);
  Type(p, kExamples[0].in);
  SendMessageW(Child(p, form::kOkButton), BM_CLICK, 0, 0);
  const bool hadOne = !ToolTipOf(p, panel).empty();
  TypeInto(panel, "typed");
  Check(hadOne && ToolTipOf(p, panel).empty(), "an edited result loses its tooltip");
}

void CheckClear(const Program& p) {
  Type(p, kExamples[1].in);
  SendMessageW(Child(p, form::kOkButton), BM_CLICK, 0, 0);
  SendMessageW(Child(p, form::kClearButton), BM_CLICK, 0, 0);
  std::string left;
  for (const form::ControlId id : form::kTabOrder) {
    if (id.control().kind == form::Kind::TextBox) left += TextOf(Child(p, id));
  }
  Check(left.empty(), "Clear empties the eight boxes: \"" + left + "\"");
}

// A paste of a megabyte into a box: the box answers with the whole text, the
// keys that reach its ends and select all of it act on the whole, the
// control itself holds only a stretch, and OK and Clear see the whole.
void CheckHugeText(const Program& p) {
  HWND box = Child(p, form::kTabOrder.front());
  std::wstring pasted;
  while (pasted.size() < 1000000) pasted += L"1234567890 ";
  pasted.resize(1000000);
  const auto whole = [&] {
    const auto length = static_cast<std::size_t>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
  };
  const auto shownLength = [&] { return SendMessageW(box, EM_LINELENGTH, 0, 0); };
  const auto key = [&](WPARAM vk, wchar_t typed) {
    if (vk) PostMessageW(box, WM_KEYDOWN, vk, 1);
    if (typed) PostMessageW(box, WM_CHAR, typed, 1);
    if (vk) PostMessageW(box, WM_KEYUP, vk, 1 | (3u << 30));
    Settle(p.form);
  };
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
    auto* to = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(pasted.c_str(), pasted.c_str() + pasted.size() + 1, to);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  SendMessageW(box, WM_PASTE, 0, 0);
  Settle(p.form);
  Check(whole() == pasted && shownLength() <= static_cast<LRESULT>(win32ui::kMaxShown),
        "a 1 MB paste: the box answers all " + std::to_string(whole().size()) +
            " characters, its control holds " + std::to_string(shownLength()));
  key(0, L'7');
  key(VK_HOME, 0);
  key(0, L'9');
  const std::wstring edited = whole();
  Check(edited == L"9" + pasted + L"7",
        "typed at the end, then Home and typed at the start: " + std::to_string(edited.size()) +
            " characters, first " + Narrow(edited.substr(0, 1)) + ", last " +
            Narrow(edited.substr(edited.empty() ? 0 : edited.size() - 1)));
  // The program's message loop makes the character of a posted key down.
  key(VK_END, 0);
  key(VK_BACK, 0);
  const std::wstring backspaced = whole();
  Check(backspaced == L"9" + pasted,
        "End and Backspace take the last character only: " + std::to_string(backspaced.size()) +
            " characters, last " +
            Narrow(backspaced.substr(backspaced.size() > 3 ? backspaced.size() - 3 : 0)));
  // Far enough along for the stretch to move on, twice.
  key(VK_HOME, 0);
  // Sent, not posted: each is handled before SendMessage returns, so the text
  // is read after all of them.
  for (int i = 0; i < 6000; ++i) {
    SendMessageW(box, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageW(box, WM_KEYUP, VK_RIGHT, 1 | (3u << 30));
  }
  SendMessageW(box, WM_CHAR, L'x', 1);
  const std::wstring moved = whole();
  Check(moved.size() == pasted.size() + 2 && moved[6000] == L'x' &&
            moved.compare(0, 6000, L"9" + pasted.substr(0, 5999)) == 0,
        "6000 times Right from Home, then typed: the character lands at 6000 of " +
            std::to_string(moved.size()));
  key(0, 1);  // Ctrl+A
  key(VK_BACK, 0);
  Check(whole().empty(), "Ctrl+A and Backspace empty the box: " + std::to_string(whole().size()));
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pasted.c_str()));
  SendMessageW(Child(p, form::kClearButton), BM_CLICK, 0, 0);
  Settle(p.form);
  Check(whole().empty(), "Clear empties the long text too");
}

// A selection that another program makes (EM_SETSEL) reaches as far as it
// says, beyond the stretch the control holds: Copy, Cut and Delete take all
// of it. And a long text shrunk to fit is held whole again: Ctrl+A selects
// all of it.
void CheckSelectionFromOutside(const Program& p) {
  HWND box = Child(p, form::kTabOrder.front());
  std::wstring text;
  for (int i = 0; text.size() < 20000; ++i)
    text += static_cast<wchar_t>(L'a' + (i * 7 + i / 26) % 26);
  const auto whole = [&] {
    const auto length = static_cast<std::size_t>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
    std::wstring now(length + 1, L'\0');
    now.resize(static_cast<std::size_t>(
        SendMessageW(box, WM_GETTEXT, now.size(), reinterpret_cast<LPARAM>(now.data()))));
    return now;
  };
  const auto clipboard = [] {
    std::wstring clip;
    if (!OpenClipboard(nullptr)) return clip;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        clip = chars;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return clip;
  };
  struct Case {
    const char* what;
    std::wstring start;  // the box's text
    WPARAM from;
    LPARAM to;  // the selection that EM_SETSEL makes, in the whole text
    UINT message;
    std::wstring after, clip;  // the box's text and the clipboard afterwards
  };
  const std::wstring fives(4100, L'5');
  const Case cases[] = {
      {"EM_SETSEL(0, 20000) of 20,000 characters, WM_COPY", text, 0, 20000, WM_COPY, text, text},
      {"EM_SETSEL(0, 20000) of 20,000 characters, WM_CLEAR", text, 0, 20000, WM_CLEAR, L"", L"-"},
      {"EM_SETSEL(0, 12000) of 20,000 characters, WM_CUT", text, 0, 12000, WM_CUT,
       text.substr(12000), text.substr(0, 12000)},
      {"EM_SETSEL(15000, 100) of 20,000 characters, WM_COPY", text, 15000, 100, WM_COPY, text,
       text.substr(100, 14900)},
      {"4,100 characters, 4 Backspaces at the end, Ctrl+A and 100 typed", fives, 4100, 4100, 0,
       L"100", L"-"},
  };
  for (const Case& c : cases) {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.start.c_str()));
    SendMessageW(box, EM_SETSEL, c.from, c.to);
    if (c.message) {
      SendMessageW(box, c.message, 0, 0);
    } else {
      for (int i = 0; i < 4; ++i) SendMessageW(box, WM_CHAR, L'\b', 1);
      SendMessageW(box, WM_CHAR, 1, 1);  // Ctrl+A
      for (const wchar_t typed : std::wstring_view(L"100")) SendMessageW(box, WM_CHAR, typed, 1);
    }
    const std::wstring now = whole(), clip = clipboard();
    const bool clipRight = c.clip == L"-" ? clip.empty() : clip == c.clip;
    Check(now == c.after && clipRight,
          std::string(c.what) + ": the box holds " + std::to_string(now.size()) +
              " characters, the clipboard " + std::to_string(clip.size()));
  }
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

void Stop(Program& p) {
  if (p.form) PostMessageW(p.form, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(p.process.hProcess, 10000) == WAIT_OBJECT_0;
  DWORD code = 1;
  GetExitCodeProcess(p.process.hProcess, &code);
  Check(ended && code == 0, "closes and exits with 0: " + std::to_string(code));
  if (!ended) TerminateProcess(p.process.hProcess, 1);
  CloseHandle(p.process.hThread);
  CloseHandle(p.process.hProcess);
}

}  // namespace

// The window's client area as the screen shows it, whole however it is
// scrolled: put together from the views at each end of its scroll bars.
struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Where the form is scrolled to: how far Text1 lies from where the
// description puts it.
POINT ScrolledBy(const Program& p, UINT dpi) {
  const form::ControlDescription& text1 = form::kTabOrder.front().control();
  RECT at{};
  GetWindowRect(Child(p, form::kTabOrder.front()), &at);
  MapWindowPoints(HWND_DESKTOP, p.form, reinterpret_cast<POINT*>(&at), 2);
  const int d = static_cast<int>(dpi);
  return {form::TwipsToPixels(text1.twips.left, d) - at.left,
          form::TwipsToPixels(text1.twips.top, d) - at.top};
}

Picture CaptureForm(const Program& p, UINT dpi) {
  const int d = static_cast<int>(dpi);
  Picture whole{form::TwipsToPixels(form::kClientWidthTwips, d),
                form::TwipsToPixels(form::kClientHeightTwips, d),
                {}};
  whole.pixels.assign(static_cast<std::size_t>(whole.width * whole.height), CLR_INVALID);
  RECT client;
  GetClientRect(p.form, &client);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof(info.bmiHeader), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP shot = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, shot);
  for (const WPARAM vertical : {WPARAM{SB_TOP}, WPARAM{SB_BOTTOM}}) {
    for (const WPARAM horizontal : {WPARAM{SB_TOP}, WPARAM{SB_BOTTOM}}) {
      SendMessageW(p.form, WM_VSCROLL, vertical, 0);
      SendMessageW(p.form, WM_HSCROLL, horizontal, 0);
      RedrawWindow(p.form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      Settle(p.form);
      RedrawWindow(p.form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      POINT origin{0, 0};
      ClientToScreen(p.form, &origin);
      BitBlt(memory, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
      GdiFlush();
      const POINT by = ScrolledBy(p, dpi);
      const auto* row = static_cast<const std::uint32_t*>(bits);
      for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
          const int wx = x + by.x, wy = y + by.y;
          if (wx < 0 || wy < 0 || wx >= whole.width || wy >= whole.height) continue;
          const std::uint32_t bgr = row[y * client.right + x];
          whole.pixels[static_cast<std::size_t>(wy * whole.width + wx)] =
              RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
        }
      }
    }
  }
  SendMessageW(p.form, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(p.form, WM_HSCROLL, SB_TOP, 0);
  SelectObject(memory, previous);
  DeleteObject(shot);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return whole;
}

// The ink of each caption: the bounding box of the pixels in its label that
// differ from the label's fill, leaving out what lies in front of it. At 96
// DPI it is the measure; at other densities each caption's ink, scaled back,
// must be as wide and as high, so that none wraps or clips that does not at
// 96 DPI.
struct Ink {
  int width = 0, height = 0;
};

std::vector<Ink> CaptionInk(const Picture& picture, UINT dpi) {
  const int d = static_cast<int>(dpi);
  const auto rect = [d](const form::Rect& twips, double grow) {
    const int w = form::TwipsToPixels(twips.width, d), h = form::TwipsToPixels(twips.height, d);
    const int left = form::TwipsToPixels(twips.left, d), top = form::TwipsToPixels(twips.top, d);
    return RECT{left, top, left + static_cast<int>(w * grow), top + static_cast<int>(h * grow)};
  };
  const COLORREF fill = GetSysColor(COLOR_WINDOW);
  const auto differs = [fill](COLORREF c) {
    const auto apart = [](int a, int b) { return std::abs(a - b) > 48; };
    return c != CLR_INVALID &&
           (apart(GetRValue(c), GetRValue(fill)) || apart(GetGValue(c), GetGValue(fill)) ||
            apart(GetBValue(c), GetBValue(fill)));
  };
  std::vector<Ink> inks(form::kControlCount);
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const form::ControlDescription& label = form::kControls[row];
    if (label.kind != form::Kind::Label) continue;
    const RECT box = rect(label.twips, 1);
    RECT ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max(0, static_cast<int>(box.top));
         y < std::min(picture.height, static_cast<int>(box.bottom)); ++y) {
      for (int x = std::max(0, static_cast<int>(box.left));
           x < std::min(picture.width, static_cast<int>(box.right)); ++x) {
        const POINT at{x, y};
        bool hidden = false;
        for (std::size_t front = 0; front < row && !hidden; ++front) {
          const form::ControlDescription& other = form::kControls[front];
          // Self-sizing labels may grow beyond the size the table gives.
          const RECT covers = rect(other.twips, other.autoSize ? 1.3 : 1);
          if (other.kind == form::Kind::Frame) {
            const bool onLine =
                PtInRect(&covers, at) && (x <= covers.left + 1 || x >= covers.right - 2 ||
                                          y <= covers.top + 1 || y >= covers.bottom - 2);
            hidden = onLine;
          } else {
            hidden = PtInRect(&covers, at) != 0;
          }
        }
        if (hidden || !differs(picture.At(x, y))) continue;
        ink = {std::min(ink.left, LONG{x}), std::min(ink.top, LONG{y}),
               std::max(ink.right, LONG{x + 1}), std::max(ink.bottom, LONG{y + 1})};
      }
    }
    if (ink.right > ink.left)
      inks[row] = {static_cast<int>(ink.right - ink.left), static_cast<int>(ink.bottom - ink.top)};
  }
  return inks;
}

// On a screen of the virtual desktop's size, at each density: the window
// lies in the work area, scrolls where the form does not fit it, brings each
// control that Tab reaches into view, and shows every caption whole. The
// captions are measured at 96 DPI, first, whichever densities are checked.
void CheckScreen(const std::wstring& exe, const std::vector<UINT>& densities) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const std::string screen = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                             std::to_string(GetSystemMetrics(SM_CYSCREEN));
  std::vector<Ink> measure;
  if (densities.front() != 96) {
    std::printf("-- the captions measured at 96 DPI\n");
    SetScreenDpi(96);
    Program p = Start(exe);
    Check(p.form != nullptr, screen + " at 96 DPI: finds the window to measure the captions");
    if (p.form) measure = CaptionInk(CaptureForm(p, 96), 96);
    Stop(p);
  }
  for (const UINT dpi : densities) {
    const std::string cell = screen + " at " + std::to_string(dpi) + " DPI: ";
    std::printf("-- %s at %u DPI\n", screen.c_str(), dpi);
    SetScreenDpi(dpi);
    Program p = Start(exe);
    Check(p.form != nullptr, cell + "finds the window");
    if (!p.form) {
      Stop(p);
      continue;
    }
    // The screen of Wine's own desktop can be read back; its root window
    // without one cannot.
    CheckTitleBarIcon(p, dpi, exe);
    RECT frame{}, client{};
    GetWindowRect(p.form, &frame);
    GetClientRect(p.form, &client);
    RECT inside{};
    IntersectRect(&inside, &frame, &work);
    Check(EqualRect(&inside, &frame),
          cell + "the window " + RectText(frame) + " lies in the work area " + RectText(work));
    const int d = static_cast<int>(dpi);
    const int wide = form::TwipsToPixels(form::kClientWidthTwips, d);
    const int high = form::TwipsToPixels(form::kClientHeightTwips, d);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(p.form, GWL_STYLE));
    const bool fits = client.right == wide && client.bottom == high;
    const bool scrolls = (client.right < wide) == ((style & WS_HSCROLL) != 0) &&
                         (client.bottom < high) == ((style & WS_VSCROLL) != 0);
    Check(fits ? (style & (WS_HSCROLL | WS_VSCROLL)) == 0 : scrolls,
          cell + "shows " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
              " of the form's " + std::to_string(wide) + "x" + std::to_string(high) +
              ((style & WS_VSCROLL) ? ", scrolls vertically" : "") +
              ((style & WS_HSCROLL) ? ", scrolls horizontally" : "") + (fits ? ", whole" : ""));

    // Tab from the first box to the banner: each comes into view, as much of
    // it as lies in the form (the banner reaches beyond its left edge).
    std::ostringstream outOfView;
    for (std::size_t i = 0; i < form::kTabOrder.size(); ++i) {
      if (i > 0) PostKey(p, VK_TAB);
      HWND focused = Focus(p);
      RECT at{}, shown = client, seen{}, inForm{};
      GetWindowRect(focused, &at);
      MapWindowPoints(p.form, HWND_DESKTOP, reinterpret_cast<POINT*>(&shown), 2);
      const POINT by = ScrolledBy(p, dpi);
      const RECT whole{shown.left - by.x, shown.top - by.y, shown.left - by.x + wide,
                       shown.top - by.y + high};
      IntersectRect(&inForm, &at, &whole);
      IntersectRect(&seen, &inForm, &shown);
      if (focused != Child(p, form::kTabOrder[i]) || !EqualRect(&seen, &inForm)) {
        outOfView << ' ' << form::kTabOrder[i].control().name;
      }
    }
    Check(outOfView.str().empty(),
          cell + "Tab brings every control into view" +
              (outOfView.str().empty() ? "" : ", but not:" + outOfView.str()));

    const std::vector<Ink> inks = CaptionInk(CaptureForm(p, dpi), dpi);
    if (dpi == 96) {
      measure = inks;
    } else if (!measure.empty()) {
      std::ostringstream cut;
      for (std::size_t row = 0; row < inks.size(); ++row) {
        if (form::kControls[row].kind != form::Kind::Label || form::kControls[row].autoSize)
          continue;
        const Ink& want = measure[row];
        const double scale = 96.0 / dpi;
        const double w = inks[row].width * scale, h = inks[row].height * scale;
        if (std::abs(w - want.width) > 0.12 * want.width + 3 ||
            std::abs(h - want.height) > 0.15 * want.height + 3) {
          cut << ' ' << form::kControls[row].name << " (" << inks[row].width << 'x'
              << inks[row].height << " for " << want.width << 'x' << want.height << " at 96)";
        }
      }
      Check(cut.str().empty(), cell + "every caption as whole as at 96 DPI" +
                                   (cut.str().empty() ? "" : ", but not:" + cut.str()));
    }
    Stop(p);
  }
  SetScreenDpi(96);
}

// An installed copy: it starts, calculates and closes.
void CheckStarts(const std::wstring& exe) {
  SetScreenDpi(96);
  Program p = Start(exe);
  Check(p.form != nullptr, "starts " + Narrow(exe) + " and finds its window");
  if (p.form) {
    Type(p, kExamples[0].in);
    SendMessageW(Child(p, form::kOkButton), BM_CLICK, 0, 0);
    Check(Results(p) == std::string(kExamples[0].panel) + " | " + kExamples[0].battery,
          "OK on the road example: " + Results(p));
  }
  Stop(p);
}

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view mode = argc >= 3 && argc <= 5 ? argv[1] : L"";
  const bool startsOnly = mode == L"--starts" && argc == 3,
             screenOnly =
                 mode == L"--screen" &&
                 (argc == 3 || (argc == 5 && std::wstring_view(argv[2]) == L"--densities")),
             densitiesGiven = (mode == L"--densities" && argc == 4) || (screenOnly && argc == 5);
  // The densities of the whole run: everything at the first, the frame and
  // the controls' places at the others; on a screen, each in turn.
  std::vector<UINT> densities =
      screenOnly ? std::vector<UINT>{96u, 120u, 144u, 192u} : std::vector<UINT>{96u, 192u};
  if (densitiesGiven) {
    densities.clear();
    // A comma-separated list; anything else asks for the usage.
    for (const wchar_t* at = argv[argc - 2]; *at;) {
      wchar_t* end = nullptr;
      const unsigned long dpi = std::wcstoul(at, &end, 10);
      if (end == at || dpi < 96 || dpi > 480 || (*end && *end != L',')) {
        densities.clear();
        break;
      }
      densities.push_back(static_cast<UINT>(dpi));
      at = *end ? end + 1 : end;
    }
  }
  if ((argc != 2 && !startsOnly && !screenOnly && !densitiesGiven) || densities.empty()) {
    std::fprintf(stderr,
                 "usage: win32_end_to_end [--densities 96,144] path\\to\\quilora.exe\n"
                 "       win32_end_to_end --starts path\\to\\quilora.exe\n"
                 "       win32_end_to_end --screen [--densities 96,144] path\\to\\quilora.exe\n");
    return 2;
  }
  // Coordinates in pixels, whatever density the program runs at.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring exe = argv[argc - 1];
  if (screenOnly) {
    CheckScreen(exe, densities);
    CoUninitialize();
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
  }
  CheckVersionRecord(exe);
  if (startsOnly) {
    CheckStarts(exe);
    CoUninitialize();
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
  }
  CheckIconGroup(exe);

  for (const UINT dpi : densities) {
    std::printf("-- at %u DPI\n", dpi);
    SetScreenDpi(dpi);
    Program p = Start(exe);
    Check(p.form != nullptr, "finds the window titled \"" + std::string(form::kTitle) + "\"");
    if (p.form) {
      CheckFrame(p, dpi);
      CheckGroups(p, dpi);
      CheckLabelDrag(p, dpi);
      CheckBoxes(p);
      if (dpi == densities.front()) {
        CheckAccessibleNames(p);
        CheckKeyboard(p);
        CheckExamples(p);
        CheckFaults(p);
        CheckAnnouncements(p);
        CheckAppliesEveryChange(p);
        CheckClear(p);
        CheckHugeText(p);
        CheckSelectionFromOutside(p);
      }
    }
    Stop(p);
  }
  SetScreenDpi(96);
  CoUninitialize();
  std::printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
