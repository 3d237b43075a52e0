// The two floating-point text conversions that the reader and the formatter
// build on: std::from_chars and std::to_chars where the standard library has
// them for double, else the C library's strtod and snprintf. The build sets
// QUILORA_CALC_C_CONVERSIONS when the standard library lacks them, as
// Emscripten's libc++ does; its C library (musl) rounds both correctly for
// any number of digits and knows no locale but C, so both paths give the same
// bits and the same texts (the web tests compare them).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#if QUILORA_CALC_C_CONVERSIONS && !defined(__EMSCRIPTEN__)
#error "only musl's strtod and printf are known here to round correctly and ignore the locale"
#endif

namespace calc::detail {

// Reads digits followed by "e" and a decimal exponent, as the reader builds
// them (no point, no sign, no blanks; first digit not zero): the correctly
// rounded double, or nothing when the value lies beyond a double's range
// either way (too large, or too small to be anything but zero).
inline std::optional<double> ReadScientific(const char* first, const char* last) {
#if QUILORA_CALC_C_CONVERSIONS
  // The text ends with the exponent's digits, not necessarily with a NUL.
  const std::string text(first, last);
  const double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value) || value == 0) return std::nullopt;
  return value;
#else
  double value = 0;
  const auto [parsed, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  if (ec != std::errc{} || parsed != last) return 0.0;  // cannot happen for the text built
  return value;
#endif
}

// The "%.15g" form of a value: at most 15 significant digits, lower case.
inline std::string FormatGeneral15(double value) {
  char buffer[32];
#if QUILORA_CALC_C_CONVERSIONS
  const int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
#else
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, ec == std::errc{} ? end : buffer);
#endif
}

}  // namespace calc::detail
