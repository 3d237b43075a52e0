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
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form/commands.h"
#include "win32/banner.h"

struct IAccPropServices;

namespace win32ui {

// A control's id is its row in the description plus this base, so that other
// programs (and the tests) can find it; the ids below are the dialog
// manager's IDOK and IDCANCEL, which Enter and Escape send.
inline constexpr int kFirstControlId = 100;
constexpr int ControlIdOf(form::ControlId id) { return kFirstControlId + static_cast<int>(id.row); }

// What the window's code works with, handed back when the window is built;
// labels and frames, which are painted, have no window.
using Form1Controls = form::Controls<HWND>;

class Form1 {
 public:
  // Makes the window, hidden, at the system's default position.
  static std::unique_ptr<Form1> Create(HINSTANCE instance);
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
  void Build();
  HWND CreateChild(const form::ControlSpec& control, std::size_t row);
  // The boxes' captions and units, and the banner's name, for screen readers.
  void Annotate();
  void Describe(HWND box, const form::BoxSpec& names);
  // The font at a density, less `shrink` pixels high, made once for all
  // controls that use it.
  HFONT FontFor(const form::Font& font, UINT dpi, int shrink);
  // A label's font at the current density, fitted so that its caption
  // wraps and clips as it does at 96 DPI.
  HFONT FittedLabelFont(HDC dc, std::size_t row);
  // Where the window does not fit its screen's work area, it shows the part
  // of the form that fits, with scroll bars.
  RECT WorkArea() const;
  void FitWorkArea();
  void KeepInWorkArea();
  void ScrollTo(LONG x, LONG y);
  void Scroll(int bar, WORD request);
  void ScrollIntoView(HWND child);
  // A DC of the window in the form's coordinates, wherever it is scrolled.
  HDC ContentDC() const;

  // Sizes, fonts, icons and the banner for the window's density.
  void Layout(UINT dpi);
  void Paint(HDC dc) const;
  void PaintLabel(HDC dc, std::size_t row) const;

  void BeginDrag(POINT at);
  void MoveDrag(POINT at);
  void EndDrag();

  // OK and Clear: apply what the description's commands change.
  void Ok();
  void ClearAll();
  void Apply(const form::Command& command);
  void SetToolTip(HWND box, std::string_view utf8);
  void MakeToolTips();
  void ReportFault(const std::string& message) const;

  HINSTANCE instance_;
  HWND owner_ = nullptr;  // hidden: an owned window has no taskbar button
  HWND window_ = nullptr;
  Form1Controls controls_;
  HWND toolTips_ = nullptr;  // the result boxes' tooltips
  bool applying_ = false;    // a command, not the user, is changing the boxes
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::array<RECT, form::kControlCount> pixels_{};  // each control's rectangle at dpi_
  std::array<HFONT, form::kControlCount> fonts_{};  // each control's, from uniqueFonts_
  struct MadeFont {
    form::Font face;
    UINT dpi;
    int shrink;
    HFONT font;
  };
  std::vector<MadeFont> uniqueFonts_;
  SIZE content_{};  // the whole form at dpi_
  SIZE view_{};     // the part of it that the window shows
  POINT scroll_{};  // where that part begins
  bool scrollsVertically_ = false, scrollsHorizontally_ = false;
  std::array<std::wstring, form::kControlCount> texts_;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  Banner banner_;
  bool annotated_ = false;
  HMODULE ole32_ = nullptr;  // loaded for the annotations
  bool comStarted_ = false;
  IAccPropServices* annotations_ = nullptr;

  // Label4's outline while the mouse drags it.
  struct Drag {
    std::size_t row;
    POINT grip;    // the pointer's offset from the label's corner
    RECT outline;  // where the outline is drawn now
  };
  std::optional<Drag> drag_;
};

// Runs the window until it is closed; the program's exit code.
int Run(HINSTANCE instance, int showCommand);

}  // namespace win32ui
