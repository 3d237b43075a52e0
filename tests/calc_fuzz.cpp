// libFuzzer target: any bytes, split into six box texts, must read and
// calculate without a crash, the outcome must be one of its legal shapes,
// reading must agree with strtod and formatting with printf.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "fuzz_input.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A result text is a finite number in the general form and reads back to
// within the 15 digits that it keeps. Only the results from
// 1.797693134862315E+308 up to the largest double round to a text beyond it.
void CheckResultText(const std::string& text) {
  Check(!text.empty() && text.size() <= 24);
  Check(text.find_first_not_of("0123456789.E+-") == std::string::npos);
  const double back = calc::ReadNumber(text);
  if (std::isinf(back)) {
    Check(text == (back > 0 ? "" : "-") + std::string("1.79769313486232E+308"));
    return;
  }
  Check(calc::FormatNumber(back) == text);
}

// The formatting agrees with the C library's "%.15G", which is an independent
// implementation of the same form.
void CheckFormatAgainstPrintf(double value) {
  if (!std::isfinite(value) || value == 0) return;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.15G", value);
  Check(calc::FormatNumber(value) == expected);
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The C library's strtod rounds correctly too, by a route of its own. It
// reads the same number once the blanks, which the reader skips wherever they
// stand, are taken out and a D exponent is written as an E. It also reads
// hexadecimal, "inf" and "nan", which the reader does not: texts whose number
// begins with anything but a digit or a point are left to the other checks.
void CheckReadAgainstStrtod(std::string_view text, double value) {
  std::string plain;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    plain += c == 'd' || c == 'D' ? 'e' : c;
  }
  const std::size_t first = !plain.empty() && (plain[0] == '+' || plain[0] == '-') ? 1 : 0;
  if (first < plain.size()) {
    const char c = plain[first];
    if (!((c >= '0' && c <= '9') || c == '.')) return;
    if (c == '0' && first + 1 < plain.size() && (plain[first + 1] | 0x20) == 'x') return;
  }
  Check(SameBits(std::strtod(plain.c_str(), nullptr), value));
}

// Where the reading stopped: the text up to there reads the same, and the
// reading did not stop at a blank.
void CheckReadLength(std::string_view text, const calc::NumberRead& read) {
  Check(read.length <= text.size());
  Check(SameBits(calc::ReadNumber(text.substr(0, read.length)), read.value));
  if (read.length < text.size()) {
    const char next = text[read.length];
    Check(next != ' ' && next != '\t' && next != '\n' && next != '\r');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto box = SplitIntoBoxes(data, size);

  for (const auto& text : box) {
    const double v = calc::ReadNumber(text);
    Check(!std::isnan(v));
    CheckReadAgainstStrtod(text, v);
    const calc::NumberRead read = calc::ReadLeadingNumber(text);
    Check(SameBits(read.value, v));
    CheckReadLength(text, read);
    CheckFormatAgainstPrintf(v);
  }
  // The first eight bytes as a double reach every bit pattern.
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    CheckFormatAgainstPrintf(raw);
  }

  const calc::CalculationOutcome out = calc::Calculate(box);
  for (std::size_t i = 0; i < box.size(); ++i) {
    const calc::NumberRead read = calc::ReadLeadingNumber(box[i]);
    Check(SameBits(out.Inputs.*calc::kSizingFields[i].value, read.value));
    Check(out.ReadLengths[i] == read.length);
  }
  Check(out.Fault.has_value() == out.FaultPhase.has_value());
  if (!out.Fault) {
    Check(out.VovovPanelText && out.BatteryCapacityText);
    Check(out.FaultInputs.empty());
  } else if (*out.FaultPhase == calc::CalculationPhase::BatteryCapacity) {
    Check(out.VovovPanelText && !out.BatteryCapacityText);
  } else {
    Check(!out.VovovPanelText && !out.BatteryCapacityText);
  }
  if (out.Fault && *out.Fault != calc::ArithmeticFault::Overflow) Check(!out.FaultInputs.empty());
  if (out.VovovPanelText) CheckResultText(*out.VovovPanelText);
  if (out.BatteryCapacityText) CheckResultText(*out.BatteryCapacityText);

  // The same texts give the same outcome: no state between calls.
  const calc::CalculationOutcome again = calc::Calculate(box);
  Check(again.VovovPanelText == out.VovovPanelText &&
        again.BatteryCapacityText == out.BatteryCapacityText && again.Fault == out.Fault);
  return 0;
}
