#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "calc/sizing.h"
#include "conversions.h"
#include "scan_number.h"

namespace calc {
namespace {

// The second stage: the scanned digits and exponent, rounded by the standard
// library (or the C library where it lacks the conversion).
double Round(const detail::ScannedNumber& n) {
  if (!n.anyDigit) return 0.0;
  if (n.kept == 0) return n.negative ? -0.0 : 0.0;
  // Far outside the range of a double the digits no longer matter, and the
  // exponent handed on stays small.
  constexpr std::int64_t kBeyondRange = 400;
  const double far = n.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  if (n.exponent > kBeyondRange || n.exponent < -kBeyondRange) return n.negative ? -far : far;

  // The digits as an integer, then "e" and its exponent.
  char number[detail::kKeptDigits + 32];
  char* out = std::copy_n(n.digits.begin(), n.kept, number);
  if (n.droppedNonZero) *out++ = '1';
  const auto scale = n.exponent - static_cast<std::int64_t>(out - number);
  *out++ = 'e';
  out = std::to_chars(out, number + sizeof number, scale).ptr;
  const double value = detail::ReadScientific(number, out).value_or(far);
  return n.negative ? -value : value;
}

}  // namespace

NumberRead ReadLeadingNumber(std::string_view text) {
  const detail::ScannedNumber scanned = detail::ScanNumber(text);
  return {Round(scanned), scanned.length};
}

double ReadNumber(std::string_view text) { return ReadLeadingNumber(text).value; }

}  // namespace calc
