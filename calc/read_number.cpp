#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "calc/sizing.h"
#include "conversions.h"

namespace calc {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Saturating, so that absurdly long exponents or digit runs cannot wrap.
constexpr std::int64_t kSaturation = std::int64_t{1} << 60;
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return std::clamp(a + std::clamp(b, -kSaturation, kSaturation), -kSaturation, kSaturation);
}

// The reader keeps this many significant digits and notes whether any later
// one is non-zero. A tie between two doubles has at most 767 significant
// digits, so the kept digits followed by a 1 for that non-zero remainder lie
// strictly between the same two ties as the whole number, and round alike.
constexpr std::size_t kKeptDigits = 800;

// The powers of ten that are exact doubles.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A pasted text may be megabytes long, so long runs are taken eight bytes at
// a time. Each mask below has the high bit set in every byte that passes.
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kEightSpaces = 0x2020202020202020;
constexpr std::uint64_t kEightZeros = 0x3030303030303030;

std::uint64_t LoadEight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The bytes that are zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t x) {
  constexpr std::uint64_t kLow = ~kHighBits;
  return ~(((x & kLow) + kLow) | x | kLow);
}

// The bytes that are '0' to '9': high nibble 3, low nibble at most 9.
constexpr std::uint64_t DigitBytes(std::uint64_t x) {
  const std::uint64_t highNibbleIs3 = ZeroBytes((x & 0xF0F0F0F0F0F0F0F0) ^ kEightZeros);
  const std::uint64_t lowNibbleAbove9 = ((x & 0x0F0F0F0F0F0F0F0F) + 0x0606060606060606) << 3;
  return highNibbleIs3 & ~lowNibbleAbove9 & kHighBits;
}

const char* SkipBlanks(const char* p, const char* end) {
  for (;; ++p) {
    while (end - p >= 8 && LoadEight(p) == kEightSpaces) p += 8;
    if (p == end || !IsBlank(*p)) return p;
  }
}

}  // namespace

double ReadNumber(std::string_view text) {
  const char* p = SkipBlanks(text.data(), text.data() + text.size());
  const char* const end = text.data() + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    p = SkipBlanks(p + 1, end);
  }

  // The significant digits as from_chars reads them, an integer, followed by
  // its exponent; no bigger than the kept digits however long the text.
  char number[kKeptDigits + 32];
  std::size_t kept = 0;
  std::uint64_t leading = 0;  // the first 19 kept digits as an integer
  bool droppedNonZero = false;
  bool anyDigit = false;
  bool seenPoint = false;
  // Decimal position of the first significant digit: the value is at least 1
  // exactly when this (plus the exponent) is positive. Counted over every
  // digit, so it cannot exceed the text's length.
  std::int64_t magnitude = 0;
  for (; p != end; ++p) {
    if (end - p >= 8) {
      const std::uint64_t word = LoadEight(p);
      if (word == kEightSpaces) {
        p += 7;
        continue;
      }
      if (kept == 0 && word == kEightZeros) {
        anyDigit = true;
        if (seenPoint) magnitude -= 8;
        p += 7;
        continue;
      }
      // Beyond the kept digits only their count and whether any is non-zero
      // matter.
      if (kept == kKeptDigits) {
        const char* const from = p;
        std::int64_t count = 0;
        std::uint64_t nonZero = 0;
        for (; end - p >= 8; p += 8) {
          const std::uint64_t eight = LoadEight(p);
          const std::uint64_t digits = DigitBytes(eight);
          if ((digits | ZeroBytes(eight ^ kEightSpaces)) != kHighBits) break;
          // The high bits moved down to the low bits and summed in the top byte.
          count += static_cast<std::int64_t>(((digits >> 7) * 0x0101010101010101) >> 56);
          nonZero |= digits & ~ZeroBytes(eight ^ kEightZeros);
        }
        if (!seenPoint) magnitude += count;
        if (nonZero != 0) droppedNonZero = true;
        if (p != from) {
          --p;
          continue;
        }
      }
    }
    const char c = *p;
    if (IsDigit(c)) {
      anyDigit = true;
      if (kept == 0 && c == '0') {  // a leading zero
        if (seenPoint) --magnitude;
        continue;
      }
      if (!seenPoint) ++magnitude;
      if (kept < 19) leading = leading * 10 + static_cast<std::uint64_t>(c - '0');
      if (kept < kKeptDigits) {
        number[kept++] = c;
      } else if (c != '0') {
        droppedNonZero = true;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (!IsBlank(c)) {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  if (p != end && IsExponentLetter(*p)) {
    p = SkipBlanks(p + 1, end);
    bool exponentNegative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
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
    magnitude = SaturatingAdd(magnitude, exponentNegative ? -exponent : exponent);
  }
  if (kept == 0) return negative ? -0.0 : 0.0;

  // Far outside the range of a double the digits no longer matter.
  constexpr std::int64_t kBeyondRange = 400;
  if (magnitude > kBeyondRange || magnitude < -kBeyondRange) {
    const double far = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -far : far;
  }

  if (droppedNonZero) number[kept++] = '1';
  const auto scale = static_cast<int>(magnitude - static_cast<std::int64_t>(kept));

  // Most figures have few digits: with at most 15 (below 2^53) and a power of
  // ten up to 10^22, both are exact doubles and one multiplication or
  // division rounds correctly. Everything else goes through from_chars.
  if (kept <= 15 && scale >= -22 && scale <= 22) {
    const auto digits = static_cast<double>(leading);
    const double value = scale < 0 ? digits / kPowersOfTen[-scale] : digits * kPowersOfTen[scale];
    return negative ? -value : value;
  }
  number[kept] = 'e';
  char* const numberEnd = std::to_chars(number + kept + 1, number + sizeof number, scale).ptr;
  const double value = detail::ReadScientific(number, numberEnd)
                           .value_or(magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0);
  return negative ? -value : value;
}

}  // namespace calc
