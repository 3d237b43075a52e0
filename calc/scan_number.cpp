#include "scan_number.h"

#include <algorithm>

#include "eight_bytes.h"

namespace calc::detail {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

constexpr std::int64_t kSaturation = std::int64_t{1} << 60;
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return std::clamp(a + std::clamp(b, -kSaturation, kSaturation), -kSaturation, kSaturation);
}

const char* SkipBlanks(const char* p, const char* end) {
  for (;; ++p) {
    while (end - p >= 8 && EightBytes(p).AllSpaces()) p += 8;
    if (p == end || !IsBlank(*p)) return p;
  }
}

// Whole words of a long run inside the digits: spaces, leading zeros, and
// digits and spaces beyond the kept digits, where only their count and
// whether any is non-zero matter. Stops before the first word of any other
// kind, which the caller reads byte by byte.
const char* PassLongRuns(const char* p, const char* end, bool seenPoint, ScannedNumber& n) {
  for (; end - p >= 8; p += 8) {
    const EightBytes word(p);
    if (word.AllSpaces()) continue;
    if (n.kept == 0 && word.AllZeros()) {
      n.anyDigit = true;
      if (seenPoint) n.exponent -= 8;
      continue;
    }
    if (n.kept < kKeptDigits) break;
    const std::uint64_t digits = word.Digits();
    if ((digits | word.Spaces()) != EightBytes::kEvery) break;
    if (!seenPoint) n.exponent += EightBytes::Count(digits);
    if (word.NonZeroDigits() != 0) n.droppedNonZero = true;
  }
  return p;
}

// Digits with at most one point, blanks anywhere among them.
const char* ScanSignificand(const char* p, const char* end, ScannedNumber& n) {
  bool seenPoint = false;
  for (; p != end; ++p) {
    p = PassLongRuns(p, end, seenPoint, n);
    if (p == end) break;
    const char c = *p;
    if (IsDigit(c)) {
      n.anyDigit = true;
      if (n.kept == 0 && c == '0') {  // a leading zero
        if (seenPoint) --n.exponent;
        continue;
      }
      // Counted over every digit, so it cannot exceed the text's length.
      if (!seenPoint) ++n.exponent;
      if (n.kept < kKeptDigits) {
        n.digits[n.kept++] = c;
      } else if (c != '0') {
        n.droppedNonZero = true;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (!IsBlank(c)) {
      break;
    }
  }
  return p;
}

// After the exponent letter: an optional sign and digits, blanks anywhere.
const char* ScanExponent(const char* p, const char* end, ScannedNumber& n) {
  p = SkipBlanks(p, end);
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    p = SkipBlanks(p + 1, end);
  }
  std::int64_t exponent = 0;
  for (; p != end; ++p) {
    if (IsDigit(*p)) {
      if (exponent < kSaturation / 10) exponent = exponent * 10 + (*p - '0');
    } else if (!IsBlank(*p)) {
      break;
    }
  }
  n.exponent = SaturatingAdd(n.exponent, negative ? -exponent : exponent);
  return p;
}

}  // namespace

ScannedNumber ScanNumber(std::string_view text) {
  ScannedNumber n;
  const char* const end = text.data() + text.size();
  const char* p = SkipBlanks(text.data(), end);
  if (p != end && (*p == '+' || *p == '-')) {
    n.negative = *p == '-';
    p = SkipBlanks(p + 1, end);
  }
  p = ScanSignificand(p, end, n);
  if (n.anyDigit && p != end && IsExponentLetter(*p)) p = ScanExponent(p + 1, end, n);
  n.length = static_cast<std::size_t>(p - text.data());
  return n;
}

}  // namespace calc::detail
