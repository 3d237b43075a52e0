#include "win32/form1.h"

#include <commctrl.h>
#include <initguid.h>  // defines the annotation GUIDs that oleacc.h declares
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <vector>

#include "form/colour_rules.h"
#include "form/contrast.h"
#include "form/tab_order.h"
#include "form/twips.h"
#include "win32/resource.h"
#include "win32/text_box.h"

namespace win32ui {
namespace {

using form::Colour;
using form::ControlSpec;
using form::Kind;

constexpr wchar_t kFormClass[] = L"QuiloraForm1";
constexpr wchar_t kPictureClass[] = L"QuiloraPicture";
// Title, close box and a fixed dialog border: no sizing frame, no minimize
// or maximize box.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// Sent to the form by a child that a screen reader asks for its object.
constexpr UINT kAnnotateMessage = WM_APP + 1;
// Sent to the form by the banner when it takes the focus (wParam: the banner).
constexpr UINT kFocusedMessage = WM_APP + 2;
// The largest part of a caption's font height given up so that the caption
// keeps the lines it has at 96 DPI.
constexpr int kMostFontShrinkPercent = 20;

// A function of a DLL loaded at run time, or null.
template <class Function>
Function DllFunction(HMODULE module, const char* name) {
  const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

std::string TextOf(HWND box) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

void SetText(HWND box, std::string_view utf8) { SetWindowTextW(box, Widen(utf8).c_str()); }

// The system colour that plays each of the description's roles.
int SystemColourIndex(form::Role role) {
  switch (role) {
    case form::Role::Window:
      return COLOR_WINDOW;
    case form::Role::WindowText:
      return COLOR_WINDOWTEXT;
    case form::Role::ActiveTitleText:
      return COLOR_CAPTIONTEXT;
  }
  return COLOR_WINDOWTEXT;
}

std::uint32_t ToRgb(COLORREF c) {
  return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

std::uint32_t WindowBackground() {
  return ToRgb(GetSysColor(SystemColourIndex(form::kWindowBackground)));
}

// A fixed colour stays only where it stands out from the window as much as
// its text needs under the current system colours; otherwise its role shows.
COLORREF ForegroundOf(const ControlSpec& control) {
  const Colour shown = form::ShownForeground(control, WindowBackground());
  switch (shown.source) {
    case Colour::Source::Default:
      return GetSysColor(COLOR_WINDOWTEXT);
    case Colour::Source::Role:
      return GetSysColor(SystemColourIndex(shown.role));
    case Colour::Source::Rgb:
      return RGB((shown.rgb >> 16) & 0xFF, (shown.rgb >> 8) & 0xFF, shown.rgb & 0xFF);
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

// The boxes' and the banner's window procedure on top of their own: the
// first screen reader's question to one of them makes the form's
// annotations, and a box whose outline fades into the window is outlined
// anew (refData: 1 for a box).
LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR isBox) {
  if (message == WM_GETOBJECT) SendMessageW(GetParent(window), kAnnotateMessage, 0, 0);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ChildProc, id);
  if (message == WM_NCPAINT && isBox) {
    const LRESULT painted = DefSubclassProc(window, message, wParam, lParam);
    // The sunken edge's outer line, in the button shadow colour at its top
    // and left, is what shows a box against the window.
    if (form::OutlineFades(ToRgb(GetSysColor(COLOR_BTNSHADOW)), WindowBackground())) {
      RECT edge;
      GetWindowRect(window, &edge);
      OffsetRect(&edge, -edge.left, -edge.top);
      HDC dc = GetWindowDC(window);
      FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWTEXT));
      ReleaseDC(window, dc);
    }
    return painted;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

RECT PixelRect(const form::Rect& twips, UINT dpi) {
  const int d = static_cast<int>(dpi);
  const int left = form::TwipsToPixels(twips.left, d), top = form::TwipsToPixels(twips.top, d);
  return {left, top, left + form::TwipsToPixels(twips.width, d),
          top + form::TwipsToPixels(twips.height, d)};
}

// Whether GDI has a font of that family.
bool Installed(const std::wstring& family) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  family.copy(query.lfFaceName, LF_FACESIZE - 1);
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  bool found = false;
  EnumFontFamiliesExW(
      screen, &query,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) {
        *reinterpret_cast<bool*>(seen) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The font's family, or the first of its alternatives that is installed
// where it is not; GDI maps a family that none of them names by itself.
std::wstring InstalledFamily(const form::Font& font) {
  const std::wstring family = Widen(font.family);
  if (Installed(family)) return family;
  for (const std::string_view alternative : font.alternatives) {
    if (!alternative.empty() && Installed(Widen(alternative))) return Widen(alternative);
  }
  return family;
}

// shrink: pixels taken off the font's height.
HFONT CreateFontFor(const form::Font& font, UINT dpi, int shrink) {
  if (font.family.empty()) {
    // The default dialog font: the system's message font at this density.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
      return nullptr;
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  LOGFONTW face{};
  face.lfHeight = -static_cast<LONG>(std::lround(font.points * dpi / 72.0) - shrink);
  face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  face.lfCharSet = DEFAULT_CHARSET;
  face.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring family = InstalledFamily(font);
  family.copy(face.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&face);
}

UINT LabelFormat(const ControlSpec& control) {
  // Fixed labels wrap at word boundaries and clip; self-sizing ones keep one line.
  UINT format = DT_NOPREFIX | (control.autoSize ? DT_SINGLELINE : DT_WORDBREAK);
  if (control.align == form::Align::Centre) format |= DT_CENTER;
  return format;
}

// The banner's window: a sunken box filled in its role, the picture drawn
// from its inner top-left corner and clipped by the box.
LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client,
               GetSysColorBrush(SystemColourIndex(*form::kBanner.control().fill)));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (const auto* banner =
              reinterpret_cast<const Banner*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        banner->Draw(dc, 0, 0);
      }
      // The banner is the last stop of the Tab chain; without a mark the
      // focus would seem to have left the window. Hidden, as the system's
      // own controls hide theirs, until the keyboard is used.
      if (GetFocus() == window && !(SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        RECT mark;
        GetClientRect(window, &mark);
        const int inset = MulDiv(2, static_cast<int>(GetDpiForWindow(window)), 96);
        InflateRect(&mark, -inset, -inset);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        DrawFocusRect(dc, &mark);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      SendMessageW(GetParent(window), kFocusedMessage, reinterpret_cast<WPARAM>(window), 0);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_UPDATEUISTATE:
      InvalidateRect(window, nullptr, FALSE);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

Form1::Form1(HINSTANCE instance) : instance_(instance) {
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    texts_[row] = Widen(form::kControls[row].text);
  }
}

Form1::~Form1() {
  if (window_) DestroyWindow(window_);
  if (owner_) DestroyWindow(owner_);
  for (const MadeFont& made : uniqueFonts_) DeleteObject(made.font);
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
  if (annotations_) annotations_->Release();
  if (comStarted_) {
    if (auto uninitialise = DllFunction<decltype(&CoUninitialize)>(ole32_, "CoUninitialize")) {
      uninitialise();
    }
  }
}

std::unique_ptr<Form1> Form1::Create(HINSTANCE instance) {
  static const bool registered = [instance] {
    // The form is a private dialog class: DefDlgProc moves the default
    // button with the focus, so that Enter presses a focused button and
    // does nothing in a box, where no button is the default.
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = &Form1::WindowProc;
    form.cbWndExtra = DLGWINDOWEXTRA;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    form.lpszClassName = kFormClass;
    WNDCLASSEXW picture{};
    picture.cbSize = sizeof(picture);
    picture.lpfnWndProc = PictureProc;
    picture.hInstance = instance;
    picture.hCursor = form.hCursor;
    picture.lpszClassName = kPictureClass;
    return RegisterClassExW(&form) != 0 && RegisterClassExW(&picture) != 0;
  }();
  if (!registered) return nullptr;
  std::unique_ptr<Form1> made(new Form1(instance));
  made->Build();
  if (!made->window_) return nullptr;
  return made;
}

void Form1::Build() {
  owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_,
                           nullptr);
  const std::wstring title = Widen(form::kTitle);
  // The size follows once the window knows its screen's density.
  window_ = CreateWindowExW(kFormExStyle, kFormClass, title.c_str(), kFormStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, 0, 0, owner_, nullptr, instance_, this);
  if (!window_) return;

  std::array<HWND, form::kControlCount> made{};
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    made[row] = CreateChild(form::kControls[row], row);
  }
  controls_ = Form1Controls::From(made);

  // The dialog manager tabs through the children in their z-order. None of
  // them overlap, so the z-order can be the tab order.
  for (const form::ControlId id : form::kTabOrder) {
    SetWindowPos(controls_[id], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  // A screen reader's first question to any of them makes the annotations.
  for (HWND box : controls_.boxes()) SetWindowSubclass(box, ChildProc, 0, 1);
  SetWindowSubclass(controls_.banner, ChildProc, 0, 0);
  Layout(GetDpiForWindow(window_));
}

void Form1::Annotate() {
  // Made when a screen reader first asks, so that COM and oleacc cost
  // nothing at start, where most users have no screen reader.
  if (annotated_) return;
  annotated_ = true;
  ole32_ = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const auto initialise = DllFunction<decltype(&CoInitializeEx)>(ole32_, "CoInitializeEx");
  const auto create = DllFunction<decltype(&CoCreateInstance)>(ole32_, "CoCreateInstance");
  if (!initialise || !create || FAILED(initialise(nullptr, COINIT_APARTMENTTHREADED))) return;
  comStarted_ = true;
  if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                    reinterpret_cast<void**>(&annotations_)))) {
    return;
  }
  const auto boxes = controls_.boxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) Describe(boxes[i], form::kBoxes[i]);
  const std::wstring banner = Widen(form::kBannerName);
  annotations_->SetHwndPropStr(controls_.banner, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                               PROPID_ACC_NAME, banner.c_str());
}

HWND Form1::CreateChild(const ControlSpec& control, std::size_t row) {
  const wchar_t* windowClass = nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  DWORD exStyle = 0;
  switch (control.kind) {
    case Kind::Label:
    case Kind::Frame:
      return nullptr;  // painted by the form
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
      CreateWindowExW(exStyle, windowClass, texts_[row].c_str(), style, 0, 0, 0, 0, window_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (control.kind == Kind::TextBox) {
    SendMessageW(child, EM_SETLIMITTEXT, 0, 0);  // no limit
    KeepWholeText(child);
  }
  if (control.kind == Kind::Picture) {
    SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&banner_));
  }
  return child;
}

void Form1::Describe(HWND box, const form::BoxSpec& names) {
  // The captions are painted, not windows, so screen readers learn each
  // box's name and unit from these annotations.
  const std::wstring caption = Widen(names.Caption()), unit = Widen(names.Unit());
  annotations_->SetHwndPropStr(box, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                               caption.c_str());
  annotations_->SetHwndPropStr(box, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                               PROPID_ACC_DESCRIPTION, unit.c_str());
}

HFONT Form1::FontFor(const form::Font& font, UINT dpi, int shrink) {
  for (const MadeFont& made : uniqueFonts_) {
    if (made.face == font && made.dpi == dpi && made.shrink == shrink) {
      return made.font;
    }
  }
  HFONT made = CreateFontFor(font, dpi, shrink);
  if (made) uniqueFonts_.push_back({font, dpi, shrink, made});
  return made;
}

HFONT Form1::FittedLabelFont(HDC dc, std::size_t row) {
  const ControlSpec& control = form::kControls[row];
  HFONT font = FontFor(control.font, dpi_, 0);
  if (dpi_ == USER_DEFAULT_SCREEN_DPI || control.autoSize || control.font.family.empty()) {
    return font;
  }
  // How the caption lies in its box at 96 DPI: its lines, and whether they
  // fit the box's width and height.
  struct Lay {
    int lines;
    bool fitsWidth, fitsHeight;
  };
  const auto lay = [&](HFONT candidate, const RECT& box) {
    const HGDIOBJ previous = SelectObject(dc, candidate);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT need{0, 0, box.right - box.left, 0};
    DrawTextW(dc, texts_[row].c_str(), -1, &need, LabelFormat(control) | DT_CALCRECT);
    SelectObject(dc, previous);
    const int line = std::max(1, static_cast<int>(metrics.tmHeight));
    return Lay{(need.bottom + line - 1) / line, need.right <= box.right - box.left,
               need.bottom <= box.bottom - box.top};
  };
  const Lay wanted = lay(FontFor(control.font, USER_DEFAULT_SCREEN_DPI, 0),
                         PixelRect(control.twips, USER_DEFAULT_SCREEN_DPI));
  // Rounding makes text grow a little faster than its box with the density:
  // a caption that would wrap or clip where it does not at 96 DPI gets the
  // largest slightly smaller font that keeps it as it is there.
  LOGFONTW face{};
  GetObjectW(font, sizeof(face), &face);
  const int most = static_cast<int>(std::abs(face.lfHeight)) * kMostFontShrinkPercent / 100;
  for (int shrink = 0; shrink <= most; ++shrink) {
    HFONT candidate = FontFor(control.font, dpi_, shrink);
    const Lay got = lay(candidate, pixels_[row]);
    if (got.lines <= wanted.lines && (got.fitsWidth || !wanted.fitsWidth) &&
        (got.fitsHeight || !wanted.fitsHeight)) {
      return candidate;
    }
  }
  return font;
}

void Form1::Layout(UINT dpi) {
  dpi_ = dpi;
  // Fonts for the new density; the controls that use the old ones get the
  // new ones below.
  std::vector<MadeFont> previousFonts;
  previousFonts.swap(uniqueFonts_);
  drag_.reset();
  scroll_ = {0, 0};
  HDC dc = GetDC(window_);
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const ControlSpec& control = form::kControls[row];
    pixels_[row] = PixelRect(control.twips, dpi);
    fonts_[row] =
        control.kind == Kind::Label ? FittedLabelFont(dc, row) : FontFor(control.font, dpi, 0);
    if (control.autoSize) {
      // Keeps its top-left corner and takes its text's size.
      const HGDIOBJ previous = SelectObject(dc, fonts_[row]);
      RECT text = pixels_[row];
      DrawTextW(dc, texts_[row].c_str(), -1, &text, LabelFormat(control) | DT_CALCRECT);
      SelectObject(dc, previous);
      pixels_[row].right = text.right;
      pixels_[row].bottom = text.bottom;
    }
    if (HWND child = controls_.all[row]) {
      const RECT& at = pixels_[row];
      SetWindowPos(child, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[row]), FALSE);
    }
  }
  ReleaseDC(window_, dc);
  for (const MadeFont& made : previousFonts) DeleteObject(made.font);

  banner_.Load(instance_, dpi);
  for (HICON* icon : {&bigIcon_, &smallIcon_}) {
    if (*icon) DestroyIcon(*icon);
  }
  const auto iconSized = [&](int metric) {
    const int size = GetSystemMetricsForDpi(metric, dpi);
    return static_cast<HICON>(LoadImageW(instance_, kIconName, IMAGE_ICON, size, size, 0));
  };
  bigIcon_ = iconSized(SM_CXICON);
  smallIcon_ = iconSized(SM_CXSMICON);
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  FitWorkArea();
  InvalidateRect(window_, nullptr, TRUE);
}

RECT Form1::WorkArea() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

void Form1::FitWorkArea() {
  const RECT whole = PixelRect({0, 0, form::kClientWidthTwips, form::kClientHeightTwips}, dpi_);
  content_ = {whole.right, whole.bottom};
  RECT frame{};
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, dpi_);
  const RECT work = WorkArea();
  const LONG roomX = (work.right - work.left) - (frame.right - frame.left);
  const LONG roomY = (work.bottom - work.top) - (frame.bottom - frame.top);
  // A bar appears along each side that does not fit, and takes room from
  // the other side, which may then not fit either.
  const int barX = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_);
  const int barY = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi_);
  bool vertical = content_.cy > roomY;
  bool horizontal = content_.cx > roomX;
  horizontal = horizontal || (vertical && content_.cx + barX > roomX);
  vertical = vertical || (horizontal && content_.cy + barY > roomY);
  view_ = {std::min(content_.cx, roomX - (vertical ? barX : 0)),
           std::min(content_.cy, roomY - (horizontal ? barY : 0))};
  view_ = {std::max(view_.cx, LONG{1}), std::max(view_.cy, LONG{1})};
  // Where the form fits, as it mostly does, its bars are left alone: a
  // window that never had them starts sooner.
  const bool barsChange = vertical != scrollsVertically_ || horizontal != scrollsHorizontally_;
  for (const auto& [bar, shown, length, page] :
       {std::tuple{SB_HORZ, horizontal, content_.cx, view_.cx},
        std::tuple{SB_VERT, vertical, content_.cy, view_.cy}}) {
    if (!shown && !barsChange) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = shown ? static_cast<int>(length) - 1 : 0;
    info.nPage = shown ? static_cast<UINT>(page) : 0;
    SetScrollInfo(window_, bar, &info, FALSE);
    if (barsChange) ShowScrollBar(window_, bar, shown);
  }
  scrollsVertically_ = vertical;
  scrollsHorizontally_ = horizontal;
  const LONG width = view_.cx + (vertical ? barX : 0) + (frame.right - frame.left);
  const LONG height = view_.cy + (horizontal ? barY : 0) + (frame.bottom - frame.top);
  SetWindowPos(window_, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (barsChange ? SWP_FRAMECHANGED : 0));
}

void Form1::KeepInWorkArea() {
  // The default position cascades new windows down and to the right; a
  // window as large as the work area would then hang off its bottom.
  RECT at;
  GetWindowRect(window_, &at);
  const RECT work = WorkArea();
  const LONG left = std::max(work.left, std::min(at.left, work.right - (at.right - at.left)));
  const LONG top = std::max(work.top, std::min(at.top, work.bottom - (at.bottom - at.top)));
  if (left != at.left || top != at.top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Form1::ScrollTo(LONG x, LONG y) {
  x = std::clamp(x, LONG{0}, std::max(LONG{0}, content_.cx - view_.cx));
  y = std::clamp(y, LONG{0}, std::max(LONG{0}, content_.cy - view_.cy));
  if (x == scroll_.x && y == scroll_.y) return;
  EndDrag();
  const int dx = static_cast<int>(scroll_.x - x), dy = static_cast<int>(scroll_.y - y);
  scroll_ = {x, y};
  ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(window_, SB_HORZ, static_cast<int>(x), TRUE);
  SetScrollPos(window_, SB_VERT, static_cast<int>(y), TRUE);
}

void Form1::ScrollIntoView(HWND child) {
  if (!child || GetParent(child) != window_) return;
  RECT at;
  GetWindowRect(child, &at);
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&at), 2);
  // A little of what lies around it shows too.
  const LONG margin = MulDiv(8, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
  const auto along = [margin](LONG offset, LONG from, LONG to, LONG view) {
    if (from < 0) return offset + from - margin;
    if (to > view) return offset + std::min(to - view + margin, from);
    return offset;
  };
  ScrollTo(along(scroll_.x, at.left, at.right, view_.cx),
           along(scroll_.y, at.top, at.bottom, view_.cy));
}

void Form1::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &info);
  const LONG line = MulDiv(20, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
  const LONG page = static_cast<LONG>(info.nPage);
  LONG to = info.nPos;
  switch (request) {
    case SB_LINEUP:
      to -= line;
      break;
    case SB_LINEDOWN:
      to += line;
      break;
    case SB_PAGEUP:
      to -= page;
      break;
    case SB_PAGEDOWN:
      to += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      to = info.nTrackPos;
      break;
    case SB_TOP:
      to = 0;
      break;
    case SB_BOTTOM:
      to = info.nMax;
      break;
    default:
      return;
  }
  if (bar == SB_HORZ)
    ScrollTo(to, scroll_.y);
  else
    ScrollTo(scroll_.x, to);
}

void Form1::Show(int showCommand) {
  KeepInWorkArea();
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
      if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS) ScrollIntoView(from);
      // A result's tooltip tells what OK found, until the user edits the box.
      if (HIWORD(wParam) == EN_CHANGE && !applying_ && !IsMovingStretch(from) &&
          (from == controls_.vovovPanel || from == controls_.batteryCapacity)) {
        SetToolTip(from, {});
      }
      // IDOK from Enter in a box and IDCANCEL from Escape do nothing.
      return 0;
    }
    case kAnnotateMessage:
      Annotate();
      return 0;
    case kFocusedMessage:
      ScrollIntoView(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_NEXTDLGCTL: {
      const LRESULT moved = DefDlgProcW(window_, message, wParam, lParam);
      ScrollIntoView(GetFocus());
      return moved;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      if (view_.cy >= content_.cy) break;
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      const LONG line = MulDiv(20, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      ScrollTo(scroll_.x, scroll_.y - MulDiv(delta, static_cast<int>(lines * line), WHEEL_DELTA));
      return 0;
    }
    case WM_GETOBJECT:
      Annotate();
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
      FillRect(reinterpret_cast<HDC>(wParam), &client,
               GetSysColorBrush(SystemColourIndex(form::kWindowBackground)));
      return 1;
    }
    case WM_CTLCOLORBTN:
      // The corners around a themed button show the window.
      return reinterpret_cast<LRESULT>(
          GetSysColorBrush(SystemColourIndex(form::kWindowBackground)));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      // The form's content is laid out whole; the part scrolled to shows.
      SetWindowOrgEx(dc, scroll_.x, scroll_.y, nullptr);
      Paint(dc);
      EndPaint(window_, &paint);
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
    case WM_LBUTTONDOWN:
      BeginDrag({GET_X_LPARAM(lParam) + scroll_.x, GET_Y_LPARAM(lParam) + scroll_.y});
      return 0;
    case WM_MOUSEMOVE:
      MoveDrag({GET_X_LPARAM(lParam) + scroll_.x, GET_Y_LPARAM(lParam) + scroll_.y});
      return 0;
    case WM_LBUTTONUP:
      if (drag_) ReleaseCapture();  // WM_CAPTURECHANGED ends the drag
      return 0;
    case WM_CAPTURECHANGED:
      EndDrag();
      return 0;
    default:
      break;
  }
  return DefDlgProcW(window_, message, wParam, lParam);
}

void Form1::Paint(HDC dc) const {
  SetBkMode(dc, TRANSPARENT);
  // Back to front, so that each control covers those behind it.
  for (std::size_t row = form::kControlCount; row-- > 0;) {
    const ControlSpec& control = form::kControls[row];
    if (control.kind == Kind::Label) PaintLabel(dc, row);
    if (control.kind == Kind::Frame) {
      HBRUSH line = CreateSolidBrush(ForegroundOf(control));
      FrameRect(dc, &pixels_[row], line);
      DeleteObject(line);
    }
  }
}

void Form1::PaintLabel(HDC dc, std::size_t row) const {
  const ControlSpec& control = form::kControls[row];
  RECT at = pixels_[row];
  if (control.fill) FillRect(dc, &at, GetSysColorBrush(SystemColourIndex(*control.fill)));
  const HGDIOBJ previous = SelectObject(dc, fonts_[row]);
  SetTextColor(dc, ForegroundOf(control));
  DrawTextW(dc, texts_[row].c_str(), -1, &at, LabelFormat(control));
  SelectObject(dc, previous);
}

void Form1::BeginDrag(POINT at) {
  // The front-most label under the pointer decides.
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const ControlSpec& control = form::kControls[row];
    if (control.kind != Kind::Label || !PtInRect(&pixels_[row], at)) continue;
    if (!control.draggable) return;
    const RECT& from = pixels_[row];
    drag_ = Drag{row, {at.x - from.left, at.y - from.top}, from};
    SetCapture(window_);
    HDC dc = ContentDC();
    DrawFocusRect(dc, &drag_->outline);
    ReleaseDC(window_, dc);
    return;
  }
}

void Form1::MoveDrag(POINT at) {
  if (!drag_) return;
  const RECT& label = pixels_[drag_->row];
  const LONG left = at.x - drag_->grip.x, top = at.y - drag_->grip.y;
  const RECT next{left, top, left + (label.right - label.left), top + (label.bottom - label.top)};
  // The outline is drawn inverted, so drawing it again erases it.
  HDC dc = ContentDC();
  DrawFocusRect(dc, &drag_->outline);
  DrawFocusRect(dc, &next);
  ReleaseDC(window_, dc);
  drag_->outline = next;
}

HDC Form1::ContentDC() const {
  HDC dc = GetDCEx(window_, nullptr, DCX_CACHE);
  SetWindowOrgEx(dc, scroll_.x, scroll_.y, nullptr);
  return dc;
}

void Form1::EndDrag() {
  if (!drag_) return;
  HDC dc = ContentDC();
  DrawFocusRect(dc, &drag_->outline);
  ReleaseDC(window_, dc);
  drag_.reset();  // the label stays where it was
}

void Form1::Ok() {
  std::array<std::string, form::kBoxes.size()> texts;
  std::array<std::string_view, form::kBoxes.size()> views;
  const auto boxes = controls_.boxes();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = TextOf(boxes[i]);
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
        SetToolTip(box, c.text);
        break;
    }
  }
  applying_ = false;
  if (command.report) ReportFault(*command.report);
}

void Form1::SetToolTip(HWND box, std::string_view utf8) {
  // Made at the first tooltip, which comes with the first OK.
  if (!toolTips_ && utf8.empty()) return;
  if (!toolTips_) MakeToolTips();
  std::wstring text = Widen(utf8);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(box);
  tool.lpszText = text.data();
  SendMessageW(toolTips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form1::MakeToolTips() {
  // A tooltip for each result box, shown while the pointer rests on it; an
  // empty text shows none.
  toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                              nullptr, instance_, nullptr);
  for (HWND result : {controls_.vovovPanel, controls_.batteryCapacity}) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(result);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // Long results: the tooltip wraps instead of running off the screen.
  SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, 600);
}

void Form1::ReportFault(const std::string& message) const {
  MessageBoxW(window_, Widen(message).c_str(), Widen(form::kFaultTitle).c_str(),
              MB_OK | MB_ICONWARNING);
}

int Run(HINSTANCE instance, int showCommand) {
  INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  int exitCode = 1;
  if (std::unique_ptr<Form1> form = Form1::Create(instance)) {
    form->Show(showCommand);
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
      // Tab, Enter and Escape go to the dialog manager.
      if (form->window() && IsDialogMessageW(form->window(), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    exitCode = got == -1 ? 1 : static_cast<int>(message.wParam);
  }
  return exitCode;
}

}  // namespace win32ui
