// The Win32 builder's own parts, under Wine or Windows: the UTF conversion
// shared with the end-to-end driver, the handle owners, the density
// functions with their Windows 7 fallbacks (run once as they are and once
// with QUILORA_WITHOUT_PER_MONITOR_DPI set, which makes every lookup fail),
// the face a font takes where its family is missing, and what a box that
// keeps a long text hands its edit control.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fonts.h"
#include "form/row_builders.h"
#include "win32/handles.h"
#include "win32/system_dpi.h"
#include "win32/text_box.h"
#include "win32/utf.h"

namespace {

using win32ui::Narrow;
using win32ui::Widen;

struct UtfCase {
  const char* name;
  std::string_view utf8;
  std::wstring_view utf16;
};

constexpr UtfCase kUtfCases[] = {
    {"empty", "", L""},
    {"ascii", "Hrs", L"Hrs"},
    {"two bytes", "KW/m\xC2\xB2", L"KW/m\u00B2"},
    {"three bytes", "\xE2\x82\xAC 5", L"\u20AC 5"},
    {"outside the basic plane, a surrogate pair", "\xF0\x9F\x94\x8B", L"\xD83D\xDD0B"},
    {"a zero inside",
     std::string_view("1\0"
                      "2",
                      3),
     std::wstring_view(L"1\0"
                       L"2",
                       3)},
};

TEST(Utf, WidensAndNarrowsBothWays) {
  for (const UtfCase& c : kUtfCases) {
    EXPECT_EQ(Widen(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(Narrow(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(Narrow(std::u16string(c.utf16.begin(), c.utf16.end())), c.utf8) << c.name;
  }
}

TEST(Utf, IllFormedInputBecomesReplacementCharacters) {
  const struct {
    const char* name;
    std::string_view utf8;
  } cases[] = {{"a lone continuation byte", "1\x80"},
               {"a cut sequence", "1\xE2\x82"},
               {"a byte never in UTF-8", "1\xFF"}};
  for (const auto& c : cases) {
    const std::wstring wide = Widen(c.utf8);
    ASSERT_FALSE(wide.empty()) << c.name;
    EXPECT_EQ(wide.front(), L'1') << c.name;
    EXPECT_EQ(wide.back(), L'\xFFFD') << c.name;
  }
  EXPECT_EQ(Narrow(std::wstring_view(L"1\xD83D", 2)), "1\xEF\xBF\xBD") << "an unpaired surrogate";
  EXPECT_EQ(Narrow(std::u16string_view(u"1\xD83D", 2)), "1\xEF\xBF\xBD") << "the same, char16_t";
}

TEST(Utf, ReadsAWindowsWholeText) {
  // Longer than any fixed buffer a caller might have used.
  std::string text;
  while (text.size() < 100000) text += "12345.678 \xE2\x82\xAC ";
  HWND box = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 100, 20, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(box, nullptr);
  SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
  win32ui::SetText(box, text);
  EXPECT_EQ(win32ui::TextOf(box), text);
  win32ui::SetText(box, "");
  EXPECT_EQ(win32ui::TextOf(box), "");
  DestroyWindow(box);
}

TEST(Handles, SelectionPutsBackWhatItReplaced) {
  const win32ui::MemoryDc dc(nullptr);
  ASSERT_TRUE(dc);
  const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_FONT);
  win32ui::OwnedFont font(
      CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  ASSERT_TRUE(font);
  {
    const win32ui::Selection selected(dc.get(), font.get());
    EXPECT_TRUE(selected);
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), font.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), original);
  {
    // Nothing to select: the DC keeps its own.
    const win32ui::Selection none(dc.get(), nullptr);
    EXPECT_FALSE(none);
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), original);
}

TEST(Handles, OwnersDeleteWhatTheyHold) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  { const win32ui::OwnedBrush owned(brush); }
  EXPECT_EQ(GetObjectType(brush), 0u) << "the brush outlived its owner";

  HDC memory = nullptr;
  {
    const win32ui::MemoryDc dc(nullptr);
    memory = dc.get();
    ASSERT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
  }
  EXPECT_EQ(GetObjectType(memory), 0u) << "the memory DC outlived its owner";
}

// Counts the references that a ComPtr gives back.
struct Counted : IUnknown {
  int references = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
};

TEST(Handles, ComPtrReleasesOnceWhenResetOrGone) {
  Counted first, second;
  {
    win32ui::ComPtr<Counted> pointer;
    EXPECT_FALSE(pointer);
    *pointer.put() = &first;
    EXPECT_TRUE(pointer);
    // A second creation into the same pointer gives the first back.
    *pointer.put() = &second;
    EXPECT_EQ(first.references, 0);
    EXPECT_EQ(second.references, 1);
  }
  EXPECT_EQ(second.references, 0);
}

// Whether GDI enumerates a family of that name: the system's own answer,
// which the fonts' choice must agree with.
bool Enumerated(const std::wstring& family) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  family.copy(query.lfFaceName, LF_FACESIZE - 1);
  const win32ui::WindowDc screen(nullptr);
  bool found = false;
  EnumFontFamiliesExW(
      screen.get(), &query,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) {
        *reinterpret_cast<bool*>(seen) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::wstring FaceOf(HFONT font) {
  LOGFONTW face{};
  if (!GetObjectW(font, sizeof(face), &face)) return {};
  return face.lfFaceName;
}

// A family that the system has: the first TrueType one it enumerates.
std::wstring AnInstalledFamily() {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  const win32ui::WindowDc screen(nullptr);
  std::wstring family;
  EnumFontFamiliesExW(
      screen.get(), &query,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) {
        // Vertical faces' names start with '@'.
        if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == L'@') return 1;
        *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
        return 0;
      },
      reinterpret_cast<LPARAM>(&family), 0);
  return family;
}

TEST(Fonts, TakeTheFirstInstalledOfTheFamilyAndItsAlternatives) {
  const std::string installed = Narrow(AnInstalledFamily());
  ASSERT_FALSE(installed.empty());
  ASSERT_TRUE(Enumerated(Widen(installed))) << installed;
  constexpr std::string_view kMissing = "Quilora No Such Family";
  constexpr std::string_view kAlsoMissing = "Quilora Nor This One";
  ASSERT_FALSE(Enumerated(Widen(kMissing)));
  const struct {
    const char* name;
    form::Font font;
    std::string face;
  } cases[] = {
      {"installed, no alternatives", {installed, 8, false, {}}, installed},
      {"installed, bold, its alternatives unasked",
       {installed, 12, true, {kMissing, kMissing}},
       installed},
      {"missing, the first alternative installed",
       {kMissing, 8, false, {installed, kMissing}},
       installed},
      {"missing, the second alternative installed",
       {kMissing, 8, false, {kAlsoMissing, installed}},
       installed},
      // GDI maps it by itself then.
      {"none of them installed", {kMissing, 8, false, {kAlsoMissing}}, std::string(kMissing)},
  };
  win32ui::FontCache fonts;
  for (const auto& c : cases) {
    for (const UINT dpi : {96u, 192u}) {
      EXPECT_EQ(Narrow(FaceOf(fonts.Get(c.font, dpi, 0))), c.face) << c.name << " at " << dpi;
    }
  }
  // The boxes' narrow face: the first of its three that the system has.
  const form::Font& box = form::rows::kBoxFont;
  std::string want(box.family);
  for (const std::string_view alternative : box.alternatives) {
    if (Enumerated(Widen(want))) break;
    want = alternative;
  }
  if (!Enumerated(Widen(want))) want = box.family;
  EXPECT_EQ(Narrow(FaceOf(fonts.Get(box, 96, 0))), want);
}

// The edit control's own window procedure, put in below a box's handling
// (which passes its messages on to the window procedure it found): counts
// the texts given to the control (WM_SETTEXT, EM_REPLACESEL), and answers
// kControlText with the control's own text.
constexpr UINT kControlText = WM_APP + 1;
WNDPROC editProc = nullptr;
int setTexts = 0;
LRESULT CALLBACK UnderTheBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT || message == EM_REPLACESEL) ++setTexts;
  if (message == kControlText) message = WM_GETTEXT;
  return CallWindowProcW(editProc, box, message, wParam, lParam);
}

HWND MakeEdit() {
  HWND box = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 100, 20, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (box) SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
  return box;
}

// No stretch of it occurs twice, so that where the control's text lies in
// the whole text is plain.
std::wstring NumbersText(std::size_t length) {
  std::wstring text;
  for (int i = 0; text.size() < length; ++i) text += std::to_wstring(i) + L' ';
  text.resize(length);
  return text;
}

TEST(TextBox, GivesItsControlTheTextAnewOnlyWhereTheStretchMoves) {
  const std::wstring text = NumbersText(100000);
  const auto end = static_cast<WPARAM>(text.size());
  HWND box = MakeEdit();
  ASSERT_NE(box, nullptr);
  editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UnderTheBox)));
  ASSERT_NE(editProc, nullptr);
  win32ui::KeepWholeText(box);
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Laying out a stretch of thousands again takes a tenth of a second under
  // Wine: a caret or selection that stays within the stretch needs none.
  const struct {
    const char* name;
    WPARAM from;
    WPARAM to;
    bool moves;
  } cases[] = {
      {"the caret to the start, where the stretch is", 0, 0, false},
      {"a selection within the stretch", 10, 20, false},
      {"the caret to the end, far beyond the stretch", end, end, true},
      {"a selection near the end, within the stretch there", end - 50, end - 5, false},
      {"the caret at the end again", end, end, false},
      {"the caret back to the start", 0, 0, true},
  };
  for (const auto& c : cases) {
    setTexts = 0;
    SendMessageW(box, EM_SETSEL, c.from, static_cast<LPARAM>(c.to));
    EXPECT_EQ(setTexts, c.moves ? 1 : 0) << c.name;
    // Wherever its text came from, the control holds a stretch of the text
    // with the selection asked for.
    std::wstring held(win32ui::kMaxShown + 1, L'\0');
    held.resize(static_cast<std::size_t>(
        SendMessageW(box, kControlText, held.size(), reinterpret_cast<LPARAM>(held.data()))));
    ASSERT_FALSE(held.empty()) << c.name;
    EXPECT_LT(held.size(), win32ui::kMaxShown + 1) << c.name;
    const std::size_t at = text.find(held);
    ASSERT_NE(at, std::wstring::npos) << c.name << ": the control holds no stretch of the text";
    DWORD start = 0, stop = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
    EXPECT_EQ(at + start, c.from) << c.name;
    EXPECT_EQ(at + stop, c.to) << c.name;
    // Nor can the control's undo bring back a stretch it held before.
    EXPECT_FALSE(SendMessageW(box, EM_CANUNDO, 0, 0)) << c.name;
  }
  // Typing over all of a long text: the control is given what is left once,
  // and its own undo takes back the typing only.
  SendMessageW(box, WM_CHAR, 1, 1);  // Ctrl+A: all of the text, beyond the stretch
  setTexts = 0;
  SendMessageW(box, WM_CHAR, L'7', 1);
  EXPECT_EQ(setTexts, 1) << "typing over all of a long text";
  EXPECT_EQ(win32ui::BoxText(box), "7");
  // The control's undo takes back the typing only.
  SendMessageW(box, WM_UNDO, 0, 0);
  EXPECT_EQ(win32ui::BoxText(box), "");
  DestroyWindow(box);
}

TEST(TextBox, ReadsTheWholeTextInPlaceOrAsksTheWindow) {
  // Longer than a stretch; a plain edit control lays out all of it often.
  const std::wstring text = NumbersText(10000) + L"\u20AC";
  const std::string utf8 = Narrow(text);
  HWND kept = MakeEdit();
  HWND plain = MakeEdit();
  ASSERT_TRUE(kept && plain);
  win32ui::KeepWholeText(kept);
  for (HWND box : {kept, plain}) {
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(win32ui::BoxText(box), utf8) << (box == kept ? "kept" : "plain");
    // Typed at the end of it.
    SendMessageW(box, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
    SendMessageW(box, WM_CHAR, L'9', 1);
    EXPECT_EQ(win32ui::BoxText(box), utf8 + "9") << (box == kept ? "kept" : "plain");
    DestroyWindow(box);
  }
}

bool FallbacksAsked() {
  return GetEnvironmentVariableW(L"QUILORA_WITHOUT_PER_MONITOR_DPI", nullptr, 0) != 0;
}

TEST(SystemDpi, UsesThePerMonitorFunctionsOnlyWhereThereAreAny) {
  EXPECT_EQ(win32ui::HasPerMonitorDpi(), !FallbacksAsked());
}

TEST(SystemDpi, AnswersAsTheCallsOfItsSystemDo) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const win32ui::WindowDc screen(nullptr);
  const UINT system = static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSX));
  const UINT dpi = win32ui::DpiOfWindow(window);
  EXPECT_EQ(dpi, FallbacksAsked() ? system : GetDpiForWindow(window));

  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  constexpr DWORD exStyle = WS_EX_DLGMODALFRAME;
  RECT got{0, 0, 400, 300}, want = got;
  ASSERT_TRUE(win32ui::AdjustFrameForDpi(&got, style, exStyle, dpi));
  if (FallbacksAsked())
    AdjustWindowRectEx(&want, style, FALSE, exStyle);
  else
    AdjustWindowRectExForDpi(&want, style, FALSE, exStyle, dpi);
  EXPECT_TRUE(EqualRect(&got, &want));
  EXPECT_LT(got.top, 0) << "no title bar added";

  for (const int metric : {SM_CXVSCROLL, SM_CYHSCROLL, SM_CXICON, SM_CXSMICON}) {
    EXPECT_EQ(win32ui::SystemMetricForDpi(metric, dpi),
              FallbacksAsked() ? GetSystemMetrics(metric) : GetSystemMetricsForDpi(metric, dpi))
        << "metric " << metric;
  }

  NONCLIENTMETRICSW got_metrics{}, want_metrics{};
  got_metrics.cbSize = want_metrics.cbSize = sizeof(NONCLIENTMETRICSW);
  ASSERT_TRUE(win32ui::SystemParameterForDpi(SPI_GETNONCLIENTMETRICS, sizeof(got_metrics),
                                             &got_metrics, dpi));
  if (FallbacksAsked())
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(want_metrics), &want_metrics, 0);
  else
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(want_metrics), &want_metrics, 0,
                               dpi);
  EXPECT_EQ(got_metrics.lfMessageFont.lfHeight, want_metrics.lfMessageFont.lfHeight);
  EXPECT_NE(got_metrics.lfMessageFont.lfHeight, 0);
  DestroyWindow(window);
}

}  // namespace
