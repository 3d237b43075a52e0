// libFuzzer target: any bytes, split into six box texts, must read and
// calculate without a crash, the outcome must be one of its legal shapes, and
// formatting must agree with printf.
#include <algorithm>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto box = SplitIntoBoxes(data, size);

  for (const auto& text : box) {
    const double v = calc::ReadNumber(text);
    Check(!std::isnan(v));
    CheckFormatAgainstPrintf(v);
  }
  // The first eight bytes as a double reach every bit pattern.
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    CheckFormatAgainstPrintf(raw);
  }

  const calc::CalculationOutcome out = calc::Calculate(box);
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
