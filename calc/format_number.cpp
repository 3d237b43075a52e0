#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "calc/sizing.h"
#include "conversions.h"

namespace calc {

namespace {

// Every double, but the precision form of to_chars costs several times the
// shortest form: kept for the values that the shortest digits cannot decide.
std::string FormatAtFullPrecision(double value) {
  std::string text = detail::FormatGeneral15(value);
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

// Writes at most 15 significant digits, the last of them non-zero, whose first
// digit stands for 10^exponent, the way "%.15G" lays them out.
std::string LayOut(bool negative, const char* digits, int count, int exponent) {
  char buffer[40];
  char* out = buffer;
  if (negative) *out++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    const int size = exponent < 0 ? -exponent : exponent;
    if (size < 10) *out++ = '0';
    out = std::to_chars(out, buffer + sizeof buffer, size).ptr;
  } else if (exponent >= 0) {
    const int whole = exponent + 1;
    if (count <= whole) {
      out = std::copy(digits, digits + count, out);
      out = std::fill_n(out, whole - count, '0');
    } else {
      out = std::copy(digits, digits + whole, out);
      *out++ = '.';
      out = std::copy(digits + whole, digits + count, out);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    out = std::copy(digits, digits + count, out);
  }
  return std::string(buffer, out);
}

#if defined(__SIZEOF_INT128__)
// The results of ordinary figures take the fixed form, 1E-4 <= |value| < 1E15:
// there the 15 digits are the value times 10^(14 - exponent), rounded, which
// 128-bit integers give exactly. Nothing when the value lies elsewhere or
// exactly halfway, which the caller formats otherwise.
// 5^0 to 5^18.
constexpr std::uint64_t kPowersOfFive[] = {
    1,          5,           25,           125,          625,          3125,      15625,
    78125,      390625,      1953125,      9765625,      48828125,     244140625, 1220703125,
    6103515625, 30517578125, 152587890625, 762939453125, 3814697265625};

std::optional<std::string> FormatFixedExactly(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return std::nullopt;
  // magnitude = m * 2^shift with a 53-bit m (it is a normal double).
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = biased - 1075;
  // log10(2) is about 1233 / 4096; the estimate is corrected below.
  int exponent = ((biased - 1023) * 1233) >> 12;
  constexpr std::uint64_t kLow = 100000000000000;    // 10^14
  constexpr std::uint64_t kHigh = 1000000000000000;  // 10^15
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = 14 - exponent;  // 0 to 18 in the fixed form
    if (scale < 0 || scale > 18) return std::nullopt;
    // magnitude * 10^scale = m * 5^scale * 2^(shift + scale)
    const unsigned __int128 product = static_cast<unsigned __int128>(m) * kPowersOfFive[scale];
    const int binary = shift + scale;
    unsigned __int128 whole = product;
    unsigned __int128 rest = 0, half = 0;
    if (binary >= 0) {
      if (binary > 60) return std::nullopt;
      whole = product << binary;
    } else {
      if (-binary > 120) return std::nullopt;
      whole = product >> -binary;
      rest = product & ((static_cast<unsigned __int128>(1) << -binary) - 1);
      half = static_cast<unsigned __int128>(1) << (-binary - 1);
    }
    if (whole < kLow) {
      --exponent;
      continue;
    }
    if (whole >= kHigh) {
      ++exponent;
      continue;
    }
    if (rest == half && binary < 0) return std::nullopt;  // exactly halfway
    auto digits = static_cast<std::uint64_t>(whole);
    if (binary < 0 && rest > half) ++digits;
    if (digits == kHigh) {
      digits = 1;
      ++exponent;
    }
    char text[16];
    const int count = static_cast<int>(std::to_chars(text, text + sizeof text, digits).ptr - text);
    int significant = count;
    while (text[significant - 1] == '0') --significant;
    return LayOut(value < 0, text, significant, exponent);
  }
  return std::nullopt;
}
#endif

}  // namespace

// The shortest digits that read back as the value (to_chars' shortest form)
// decide its 15-digit rounding. With 15 or fewer they are that rounding: a
// normal double lies within 2^-53 of them, far less than half a unit of the
// 15th digit. With 16 or 17 the digits beyond the 15th say on which side of
// the midpoint between two 15-digit neighbours the value lies, since the
// midpoint, were it between the value and those digits, would itself read back
// as the value and be either shorter or closer. Only when the shortest digits
// are the midpoint itself is the side unknown; the full-precision form decides.
std::string FormatNumber(double value) {
  if (value == 0) return "0";  // no "-0"
  const double magnitude = std::fabs(value);
  // Subnormals have fewer bits than the argument above needs. The cut-off at
  // 1e±90, well inside the normal range, is caution only: moved down to the
  // smallest normal, 14 million random doubles beyond 1e±90 still all
  // matched printf's "%.15G". Ordinary results never come near it.
  if (!(magnitude >= 1e-90 && magnitude < 1e90)) return FormatAtFullPrecision(value);
#if defined(__SIZEOF_INT128__)
  if (auto fixed = FormatFixedExactly(value)) return *std::move(fixed);
#endif
#if QUILORA_CALC_C_CONVERSIONS
  // Without the shortest form, printf's digits for every other value.
  return FormatAtFullPrecision(value);
#else

  // "d.ddde+XX" or "de+XX": the point is overwritten so that the digits
  // stand together, and the exponent has two or three digits.
  char shortest[32];
  const char* const end =
      std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific)
          .ptr;
  const char* const e = end[-4] == 'e' ? end - 4 : end - 5;
  char* const digits = shortest[1] == '.' ? shortest + 1 : shortest;
  digits[0] = shortest[0];
  int count = static_cast<int>(e - digits);
  int exponent = 0;
  for (const char* d = e + 2; d != end; ++d) exponent = exponent * 10 + (*d - '0');
  if (e[1] == '-') exponent = -exponent;

  if (count > 15) {
    // The shortest form never ends in a zero, so a 17th digit puts it
    // strictly on the side of the 16th.
    if (count == 16 && digits[15] == '5') return FormatAtFullPrecision(value);
    count = 15;
    if (digits[15] >= '5') {
      int i = 14;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
    while (digits[count - 1] == '0') --count;
  }
  return LayOut(value < 0, digits, count, exponent);
#endif
}

}  // namespace calc
