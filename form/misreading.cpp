#include "form/misreading.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace form {
namespace {

// Neither look costs more than this many bytes, however long the text.
constexpr std::size_t kLookLimit = 256;
// A meant number longer than this is not spelled out.
constexpr std::size_t kLongestMeant = 24;

constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

struct CodePoint {
  char32_t value;
  std::size_t length;  // in bytes, at least 1
};

// The code point that starts at `at`; a byte that starts no well-formed
// sequence stands for itself as kNotUtf8.
CodePoint Decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF8   ? 0
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
  if (length == 0 || at + length > s.size()) return {kNotUtf8, 1};
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kNotUtf8, 1};
    value = value << 6 | (byte(i) & 0x3Fu);
  }
  return {value, length};
}

// The zero of every run of ten decimal digits in Unicode 15 (category Nd),
// ASCII's among them, in order.
constexpr char32_t kDigitZeros[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,
    0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0};
static_assert(std::is_sorted(std::begin(kDigitZeros), std::end(kDigitZeros)));

// The value of a decimal digit of any script, or -1.
int DigitValue(char32_t c) {
  const auto* next = std::upper_bound(std::begin(kDigitZeros), std::end(kDigitZeros), c);
  if (next == std::begin(kDigitZeros) || c - next[-1] >= 10) return -1;
  return static_cast<int>(c - next[-1]);
}

// Spaces that some programs put between groups of digits, and that end a
// number here.
struct WideSpace {
  char32_t value;
  std::string_view reason;
};
constexpr WideSpace kWideSpaces[] = {
    {0x00A0, "a no-break space ends a number"},
    {0x2009, "a thin space ends a number"},
    {0x202F, "a narrow no-break space ends a number"},
    {0x3000, "an ideographic space ends a number"},
};
const WideSpace* FindWideSpace(char32_t c) {
  for (const WideSpace& s : kWideSpaces) {
    if (s.value == c) return &s;
  }
  return nullptr;
}

constexpr bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool DigitAt(std::string_view s, std::size_t at) {
  return at < s.size() && DigitValue(Decode(s, at).value) >= 0;
}

// Whether the last byte before `at` that is not a blank is an ASCII digit.
bool DigitBefore(std::string_view s, std::size_t at) {
  const std::size_t stop = at > kLookLimit ? at - kLookLimit : 0;
  while (at > stop && IsBlank(static_cast<unsigned char>(s[at - 1]))) --at;
  return at > stop && s[at - 1] >= '0' && s[at - 1] <= '9';
}

// The digits of the number as a person reads it from the text's beginning,
// in groups between the separators (comma, point, apostrophe, wide space);
// empty when it is too long to spell out.
struct Groups {
  bool hasSign = false;
  bool negative = false;
  std::vector<std::string> digits{1};
  std::vector<char32_t> separators;  // one fewer than the groups
  std::size_t end = 0;               // where the number as read so ends
};

std::optional<Groups> ReadGroups(std::string_view s) {
  Groups g;
  std::size_t count = 0;
  std::size_t at = 0;
  bool anyDigit = false;
  for (; at < s.size();) {
    if (at >= kLookLimit) return std::nullopt;
    const CodePoint c = Decode(s, at);
    if (IsBlank(c.value)) {
    } else if (const int d = DigitValue(c.value); d >= 0) {
      if (++count > kLongestMeant) return std::nullopt;
      g.digits.back() += static_cast<char>('0' + d);
      anyDigit = true;
    } else if ((c.value == '-' || c.value == '+') && !anyDigit && g.separators.empty() &&
               !g.hasSign) {
      g.hasSign = true;
      g.negative = c.value == '-';
    } else if (c.value == ',' || c.value == '.' || c.value == '\'' ||
               (FindWideSpace(c.value) && anyDigit)) {
      if (!g.separators.empty() && g.digits.back().empty()) break;  // two in a row
      g.separators.push_back(c.value);
      g.digits.emplace_back();
    } else {
      break;
    }
    at += c.length;
  }
  if (!g.separators.empty() && g.digits.back().empty()) {
    g.separators.pop_back();
    g.digits.pop_back();
  }
  if (!anyDigit) return std::nullopt;
  g.end = at;
  return g;
}

// Which separator is the decimal point: of commas and points, the last one
// if its kind occurs once, a lone comma before other than three digits, or a
// lone point; every other separator groups digits. Nothing when the groups
// fit no way of writing numbers ("1.5.3").
std::optional<std::string> Meant(const Groups& g) {
  const auto count = [&](char32_t c) {
    return std::count(g.separators.begin(), g.separators.end(), c);
  };
  const auto commas = count(','), points = count('.');
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < g.separators.size(); ++i) {
    if (g.separators[i] == ',' || g.separators[i] == '.') last = static_cast<std::ptrdiff_t>(i);
  }
  std::ptrdiff_t decimal = -1;
  if (commas > 0 && points > 0) {
    if (count(g.separators[static_cast<std::size_t>(last)]) != 1) return std::nullopt;
    decimal = last;
  } else if (commas == 1 && g.digits[static_cast<std::size_t>(last) + 1].size() != 3) {
    decimal = last;
  } else if (points == 1) {
    decimal = last;
  } else if (points > 1) {
    for (std::size_t i = 0; i < g.separators.size(); ++i) {
      if (g.separators[i] == '.' && g.digits[i + 1].size() != 3) return std::nullopt;
    }
  }
  std::string meant;
  if (g.negative) meant += '-';
  if (decimal == 0 && g.digits[0].empty()) meant += '0';
  meant += g.digits[0];
  for (std::size_t i = 0; i < g.separators.size(); ++i) {
    if (static_cast<std::ptrdiff_t>(i) == decimal) meant += '.';
    meant += g.digits[i + 1];
  }
  return meant;
}

}  // namespace

std::optional<Misreading> FindMisreading(std::string_view utf8, std::size_t readLength) {
  if (readLength >= utf8.size()) return std::nullopt;
  const CodePoint stop = Decode(utf8, readLength);
  const std::size_t after = readLength + stop.length;
  std::string_view reason;
  if (stop.value == ',' && DigitAt(utf8, after)) {
    reason = "a comma ends a number";
  } else if (stop.value == '\'' && DigitAt(utf8, after)) {
    reason = "an apostrophe ends a number";
  } else if (stop.value == '.' && DigitAt(utf8, after)) {
    reason = "a second point ends a number";
  } else if (const WideSpace* space = FindWideSpace(stop.value);
             space && DigitAt(utf8, after) && DigitBefore(utf8, readLength)) {
    reason = space->reason;
  } else if (DigitValue(stop.value) >= 0) {
    reason = "only the digits 0 to 9 are read";
  } else {
    return std::nullopt;
  }
  Misreading found{reason, {}};
  // Only where the person's reading goes on past the program's (not, say,
  // where the program read an exponent that the person's stops before).
  if (const auto groups = ReadGroups(utf8); groups && groups->end > readLength) {
    found.meant = Meant(*groups).value_or("");
  }
  return found;
}

}  // namespace form
