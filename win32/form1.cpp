#include "win32/form1.h"

#include <commctrl.h>
#include <windowsx.h>

#include "annotations.h"
#include "child_hooks.h"
#include "colours.h"
#include "fonts.h"
#include "form/tab_order.h"
#include "form/window.h"
#include "form_messages.h"
#include "form_style.h"
#include "groups.h"
#include "label_drag.h"
#include "live_region.h"
#include "painting.h"
#include "picture.h"
#include "scroll_view.h"
#include "tool_tips.h"
#include "win32/system_dpi.h"
#include "win32/text_box.h"
#include "win32/utf.h"

namespace win32ui {
namespace {

using form::ControlDescription;
using form::Kind;

bool RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
  // The form is a private dialog class: DefDlgProc moves the default button
  // with the focus, so that Enter presses a focused button and does nothing
  // in a box, where no button is the default.
  WNDCLASSEXW form{};
  form.cbSize = sizeof(form);
  form.lpfnWndProc = procedure;
  form.cbWndExtra = DLGWINDOWEXTRA;
  form.hInstance = instance;
  form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  form.lpszClassName = kFormClass;
  return RegisterClassExW(&form) != 0;
}

// The last error, or a general one where the failing call set none.
DWORD LastError() {
  const DWORD error = GetLastError();
  return error ? error : ERROR_CANNOT_MAKE;
}

struct ControlSearch {
  int id;
  HWND found;
};

BOOL CALLBACK FindControl(HWND child, LPARAM search) {
  auto* s = reinterpret_cast<ControlSearch*>(search);
  if (GetDlgCtrlID(child) != s->id) return TRUE;
  s->found = child;
  return FALSE;
}

}  // namespace

HWND ControlWindow(HWND form, form::ControlId id) {
  // Every descendant, the boxes inside the groups included.
  ControlSearch search{ControlIdOf(id), nullptr};
  EnumChildWindows(form, FindControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

Form1::Form1(HINSTANCE instance)
    : instance_(instance),
      fontCache_(std::make_unique<FontCache>()),
      view_(std::make_unique<ScrollView>([this] {
        if (drag_) drag_->End();
      })),
      drag_(std::make_unique<LabelDrag>(*view_)),
      annotations_(std::make_unique<ReaderAnnotations>()) {
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    texts_[row] = Widen(form::kControls[row].text);
  }
}

Form1::~Form1() {
  if (window_) DestroyWindow(window_);
}

std::unique_ptr<Form1> Form1::Create(HINSTANCE instance, DWORD& error) {
  static const DWORD registered = [instance] {
    const bool made =
        RegisterFormClass(instance, &Form1::WindowProc) && RegisterPictureClass(instance);
    return made ? DWORD{0} : LastError();
  }();
  error = registered;
  if (error) return nullptr;
  std::unique_ptr<Form1> made(new Form1(instance));
  error = made->Build();
  if (error) return nullptr;
  return made;
}

DWORD Form1::Build() {
  owner_.reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_,
                               nullptr));
  if (!owner_) return LastError();
  const std::wstring title = Widen(form::kTitle);
  // The size follows once the window knows its screen's density.
  window_ = CreateWindowExW(kFormExStyle, kFormClass, title.c_str(), kFormStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, 0, 0, owner_.get(), nullptr, instance_, this);
  if (!window_) return LastError();

  // A form without one of its boxes or buttons cannot do its job: it does
  // not start. Each box is a child of its section's group.
  std::array<HWND, form::kControlCount> parents;
  parents.fill(window_);
  for (std::size_t g = 0; g < form::kGroups.size(); ++g) {
    groups_[g] = CreateGroup(window_, form::kGroups[g], instance_);
    if (!groups_[g]) return LastError();
    for (std::size_t i = 0; i < form::kGroups[g].count; ++i) {
      parents[form::kBoxes[form::kGroups[g].boxes[i]].box.row] = groups_[g];
    }
  }
  std::array<HWND, form::kControlCount> made{};
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const ControlDescription& control = form::kControls[row];
    if (control.kind == Kind::Label || control.kind == Kind::Frame) continue;  // painted
    made[row] = CreateChild(control, row, parents[row]);
    if (!made[row]) return LastError();
  }
  controls_ = Form1Controls::From(made);
  liveRegion_ = CreateLiveRegion(window_, kLiveRegionId, instance_);
  if (!liveRegion_) return LastError();
  toolTips_ = std::make_unique<ResultToolTips>(
      instance_, window_, std::array{controls_.vovovPanel, controls_.batteryCapacity});

  // The dialog manager tabs through the children in their z-order, into a
  // group where the group stands. None of them overlap, so the z-order can
  // be the tab order.
  HWND lastHolder = nullptr;
  for (const form::ControlId id : form::kTabOrder) {
    constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND holder = GetParent(controls_[id]);
    if (holder != window_ && holder != lastHolder) {
      SetWindowPos(holder, HWND_BOTTOM, 0, 0, 0, 0, kOrderOnly);
    }
    lastHolder = holder;
    SetWindowPos(controls_[id], HWND_BOTTOM, 0, 0, 0, 0, kOrderOnly);
  }

  // A screen reader's first question to any of them makes the annotations;
  // without the hooks they go unnamed and the outlines as the system draws
  // them, which the program can live with.
  for (HWND box : controls_.boxes()) HookChild(box, true);
  HookChild(controls_.banner, false);
  HookChild(liveRegion_, false);
  Layout(DpiOfWindow(window_));
  return 0;
}

HWND Form1::CreateChild(const ControlDescription& control, std::size_t row, HWND parent) {
  const wchar_t* windowClass = nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  DWORD exStyle = 0;
  switch (control.kind) {
    case Kind::Label:
    case Kind::Frame:
      return nullptr;
    case Kind::TextBox:
      windowClass = WC_EDITW;
      style |= ES_LEFT | ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case Kind::Button:
      windowClass = WC_BUTTONW;
      style |= BS_PUSHBUTTON | BS_NOTIFY;  // BN_SETFOCUS, to scroll it into view
      break;
    case Kind::Picture:
      windowClass = kPictureClass;
      exStyle = WS_EX_CLIENTEDGE;  // sunken
      break;
  }
  const int id = kFirstControlId + static_cast<int>(row);
  HWND child =
      CreateWindowExW(exStyle, windowClass, texts_[row].c_str(), style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (!child) return nullptr;
  if (control.kind == Kind::TextBox) {
    SendMessageW(child, EM_SETLIMITTEXT, 0, 0);  // no limit
    KeepWholeText(child);
  }
  if (control.kind == Kind::Picture) ShowBanner(child, &banner_);
  return child;
}

void Form1::Show(int showCommand) {
  view_->KeepInWorkArea();
  ShowWindow(window_, showCommand);
  // WM_NEXTDLGCTL sets the focus the way the dialog manager does, default
  // button included.
  SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(controls_[form::kTabOrder.front()]),
               TRUE);
  UpdateWindow(window_);
}

LRESULT CALLBACK Form1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetPropW(window, kFormClass, created->lpCreateParams);
  }
  auto* self = static_cast<Form1*>(GetPropW(window, kFormClass));
  if (message == WM_NCDESTROY) RemovePropW(window, kFormClass);
  if (!self || !self->window_) return DefDlgProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto from = reinterpret_cast<HWND>(lParam);
      if (HIWORD(wParam) == BN_CLICKED && from == controls_.ok) Ok();
      if (HIWORD(wParam) == BN_CLICKED && from == controls_.clear) ClearAll();
      // Wherever the focus goes, by Tab or otherwise, it is in view.
      if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS) {
        view_->ScrollIntoView(from);
      }
      // A result's tooltip tells what OK found, until the user edits the box.
      if (HIWORD(wParam) == EN_CHANGE && !applying_ && !IsMovingStretch(from) &&
          (from == controls_.vovovPanel || from == controls_.batteryCapacity) && toolTips_) {
        toolTips_->Set(from, {});
      }
      // IDOK from Enter in a box and IDCANCEL from Escape do nothing.
      return 0;
    }
    case kAnnotateMessage:
      annotations_->Make(controls_.boxes(), controls_.banner, liveRegion_);
      return 0;
    case kFocusedMessage:
      view_->ScrollIntoView(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_NEXTDLGCTL: {
      const LRESULT moved = DefDlgProcW(window_, message, wParam, lParam);
      view_->ScrollIntoView(GetFocus());
      return moved;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      view_->Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (!view_->Wheel(GET_WHEEL_DELTA_WPARAM(wParam))) break;
      return 0;
    case WM_GETOBJECT:
      annotations_->Make(controls_.boxes(), controls_.banner, liveRegion_);
      break;
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND closing = window_;
      window_ = nullptr;
      return DefDlgProcW(closing, message, wParam, lParam);
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, RoleBrush(form::kWindowBackground));
      return 1;
    }
    case WM_CTLCOLORBTN:
      // The corners around a themed button show the window.
      return reinterpret_cast<LRESULT>(RoleBrush(form::kWindowBackground));
    case WM_PAINT: {
      const PaintDc dc(window_);
      if (dc) {
        // The form's content is laid out whole; the part scrolled to shows.
        const POINT origin = view_->origin();
        SetWindowOrgEx(dc.get(), origin.x, origin.y, nullptr);
        PaintForm(dc.get(), {pixels_, fonts_, texts_});
      }
      return 0;
    }
    case WM_SYSCOLORCHANGE:
      // The boxes' outlines too, which may now fade or no longer.
      RedrawWindow(window_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      break;
    case WM_DPICHANGED: {
      Layout(HIWORD(wParam));
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const POINT origin = view_->origin();
      drag_->Begin(window_, pixels_,
                   {GET_X_LPARAM(lParam) + origin.x, GET_Y_LPARAM(lParam) + origin.y});
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT origin = view_->origin();
      drag_->Move({GET_X_LPARAM(lParam) + origin.x, GET_Y_LPARAM(lParam) + origin.y});
      return 0;
    }
    case WM_LBUTTONUP:
      if (drag_->active()) ReleaseCapture();  // WM_CAPTURECHANGED ends the drag
      return 0;
    case WM_CAPTURECHANGED:
      drag_->End();
      return 0;
    default:
      break;
  }
  return DefDlgProcW(window_, message, wParam, lParam);
}

void Form1::Ok() {
  std::array<std::string, form::kBoxes.size()> texts;
  std::array<std::string_view, form::kBoxes.size()> views;
  const auto boxes = controls_.boxes();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = BoxText(boxes[i]);
    views[i] = texts[i];
  }
  Apply(form::Ok(views));
}

void Form1::ClearAll() { Apply(form::Clear()); }

void Form1::Apply(const form::Command& command) {
  const auto boxes = controls_.boxes();
  applying_ = true;
  for (const form::BoxChange& c : command.changes) {
    HWND box = boxes[c.box];
    switch (c.change) {
      case form::Change::SetText:
        SetText(box, c.text);
        // Nor does undo bring back what was there.
        SendMessageW(box, EM_EMPTYUNDOBUFFER, 0, 0);
        break;
      case form::Change::ShowBeginning:
        SendMessageW(box, EM_SETSEL, 0, 0);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
        break;
      case form::Change::SetToolTip:
        toolTips_->Set(box, c.text);
        break;
    }
  }
  applying_ = false;
  // Beside a report, what is told is heard with the report (ReportFault),
  // not a second time.
  Announce(liveRegion_,
           command.report ? std::string() : command.announcement.value_or(std::string()));
  if (command.report) ReportFault(*command.report, command.announcement.value_or(std::string()));
}

namespace {

// The report opening on this thread, whose words screen readers are to hear
// after what is told with it.
struct OpeningReport {
  ReaderAnnotations& annotations;
  std::string heard;
  HWND text = nullptr;  // the message box's text, once it is found
};
thread_local OpeningReport* opening = nullptr;

LRESULT CALLBACK WatchReport(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && opening && !opening->text) {
    // The message box's text is its static control 0xFFFF.
    if (HWND text = GetDlgItem(reinterpret_cast<HWND>(wParam), 0xFFFF)) {
      opening->text = text;
      opening->annotations.Name(text, opening->heard);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void Form1::ReportFault(const std::string& message, const std::string& told) const {
  // What is told with a report (the results that stand) comes first, as the
  // report opens: told apart, a reader would drop it for the report.
  OpeningReport report{*annotations_, told + "\n\n" + message};
  HHOOK hook = nullptr;
  if (!told.empty()) {
    opening = &report;
    hook = SetWindowsHookExW(WH_CBT, WatchReport, nullptr, GetCurrentThreadId());
  }
  MessageBoxW(window_, Widen(message).c_str(), Widen(form::kFaultTitle).c_str(),
              MB_OK | MB_ICONWARNING);
  if (hook) UnhookWindowsHookEx(hook);
  opening = nullptr;
  if (report.text) annotations_->Forget(report.text);
}

}  // namespace win32ui
