// The calculator window, built with the Win32 API from the window's
// description: boxes, buttons and the banner are the system's own windows;
// labels and frames are painted on the form in the description's stacking
// order, the way the original runtime drew its lightweight controls.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "form/commands.h"
#include "form/control_handles.h"
#include "form/groups.h"
#include "win32/banner.h"
#include "win32/handles.h"

namespace win32ui {

class FontCache;
class LabelDrag;
class ReaderAnnotations;
class ResultToolTips;
class ScrollView;

// A control's id is its row in the description plus this base, so that other
// programs (and the tests) can find it; the ids below are the dialog
// manager's IDOK and IDCANCEL, which Enter and Escape send.
inline constexpr int kFirstControlId = 100;
constexpr int ControlIdOf(form::ControlId id) { return kFirstControlId + static_cast<int>(id.row); }
// The id of the form's live region, where screen readers hear what OK found.
inline constexpr int kLiveRegionId = kFirstControlId - 1;
// The window of control `id` in the form `form`, wherever it lies among the
// form's windows (a box is a child of its section's group); null if none.
HWND ControlWindow(HWND form, form::ControlId id);

// What the window's code works with, handed back when the window is built;
// labels and frames, which are painted, have no window (a frame's group
// window is kept apart).
using Form1Controls = form::Controls<HWND>;

class Form1 {
 public:
  // Makes the window, hidden, at the system's default position; null where
  // the system cannot make it or one of its controls, with the system's
  // error code in `error`.
  static std::unique_ptr<Form1> Create(HINSTANCE instance, DWORD& error);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  HWND window() const { return window_; }
  const Form1Controls& controls() const { return controls_; }
  // Shows the window with the focus in the first box of the tab order.
  void Show(int showCommand);

 private:
  explicit Form1(HINSTANCE instance);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The system's error code, or 0 once every window is made.
  DWORD Build();
  HWND CreateChild(const form::ControlDescription& control, std::size_t row, HWND parent);

  // Sizes, fonts, icons and the banner for the window's density.
  void Layout(UINT dpi);
  void LoadIcons(UINT dpi);

  // OK and Clear: apply what the description's commands change.
  void Ok();
  void ClearAll();
  void Apply(const form::Command& command);
  // The report in a message box; screen readers hear `told` first, if any.
  void ReportFault(const std::string& message, const std::string& told) const;

  HINSTANCE instance_;
  OwnedWindow owner_;  // hidden: an owned window has no taskbar button
  HWND window_ = nullptr;
  Form1Controls controls_;
  // Each section's group window, holding its boxes for screen readers.
  std::array<HWND, form::kGroups.size()> groups_{};
  HWND liveRegion_ = nullptr;  // what OK found, for screen readers
  bool applying_ = false;      // a command, not the user, is changing the boxes
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::array<RECT, form::kControlCount> pixels_{};  // each control's rectangle at dpi_
  std::array<HFONT, form::kControlCount> fonts_{};  // each control's, from fontCache_
  std::unique_ptr<FontCache> fontCache_;
  std::array<std::wstring, form::kControlCount> texts_;
  OwnedIcon bigIcon_, smallIcon_;
  Banner banner_;
  std::unique_ptr<ScrollView> view_;
  std::unique_ptr<LabelDrag> drag_;
  std::unique_ptr<ResultToolTips> toolTips_;
  std::unique_ptr<ReaderAnnotations> annotations_;
};

// Runs the window until it is closed; the program's exit code.
int Run(HINSTANCE instance, int showCommand);

}  // namespace win32ui
