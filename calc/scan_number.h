// The first of the reader's two stages: the reading rules alone. It finds
// the number a text begins with and yields its significant digits, whether
// any non-zero digit was left out, and its decimal exponent; rounding them to
// a double is the second stage's work (read_number.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calc::detail {

// Digits kept of a number; beyond them only whether any is non-zero counts.
// A tie between two doubles has at most 767 significant digits, so the kept
// digits followed by a 1 for a non-zero remainder lie strictly between the
// same two ties as the whole number, and round alike.
inline constexpr std::size_t kKeptDigits = 800;

struct ScannedNumber {
  bool negative = false;
  bool anyDigit = false;  // a digit was read, zero or not
  // The significant digits, from the first non-zero one on.
  std::array<char, kKeptDigits> digits;  // the first `kept` of them
  std::size_t kept = 0;
  bool droppedNonZero = false;  // a non-zero digit beyond the kept ones
  // The value is 0.d1d2d3... times ten to this; saturated far beyond any
  // double's range, so that absurd exponents and digit runs cannot wrap.
  std::int64_t exponent = 0;
  // How many bytes of the text the number took, blanks included.
  std::size_t length = 0;
};

ScannedNumber ScanNumber(std::string_view text);

}  // namespace calc::detail
