#include "win32/utf.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace win32ui {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed)));
  return wide;
}

namespace {

// `utf8` followed by `wide` converted by the system.
std::string Appended(std::string utf8, std::wstring_view wide) {
  if (wide.empty()) return utf8;
  const int size = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return utf8;
  const std::size_t at = utf8.size();
  utf8.resize(at + static_cast<std::size_t>(needed));
  utf8.resize(at + static_cast<std::size_t>(WideCharToMultiByte(
                       CP_UTF8, 0, wide.data(), size, utf8.data() + at, needed, nullptr, nullptr)));
  return utf8;
}

// Most texts, huge pastes of digits too, are ASCII, a byte a character,
// which a plain loop copies many times faster than the system's converter;
// from the first other character on, the converter takes over.
template <typename Unit>
std::string NarrowUnits(std::basic_string_view<Unit> wide) {
  const auto ascii = std::find_if(wide.begin(), wide.end(), [](Unit c) { return c >= 0x80; });
  std::string utf8(wide.begin(), ascii);
  if constexpr (std::is_same_v<Unit, wchar_t>) {
    return Appended(std::move(utf8), std::wstring_view(ascii, wide.end()));
  } else {
    // The same UTF-16 code units, of the type the converter takes.
    return Appended(std::move(utf8), std::wstring(ascii, wide.end()));
  }
}

}  // namespace

std::string Narrow(std::wstring_view wide) { return NarrowUnits(wide); }
std::string Narrow(std::u16string_view wide) { return NarrowUnits(wide); }

std::wstring WideTextOf(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The text may have shrunk in between; what was copied counts.
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::string TextOf(HWND window) { return Narrow(WideTextOf(window)); }

void SetText(HWND window, std::string_view utf8) {
  const std::wstring wide = Widen(utf8);
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

}  // namespace win32ui
