#include <algorithm>
#include <string>

#include "calc/sizing.h"
#include "conversions.h"

namespace calc {

std::string FormatNumber(double value) {
  // "-0" would tell the user of a sign that no figure has.
  if (value == 0) return "0";
  std::string text = detail::FormatGeneral15(value);
  // The exponent letter, and INF and NAN, in upper case as "%.15G" writes them.
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

}  // namespace calc
