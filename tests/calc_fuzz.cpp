// libFuzzer target: any bytes, split into six box texts, must read and
// calculate without a crash, and the outcome must be one of its legal shapes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/sizing.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A result text is a finite number in the general form and reads back to
// within the 15 digits that it keeps.
void CheckResultText(const std::string& text) {
  Check(!text.empty() && text.size() <= 24);
  Check(text.find_first_not_of("0123456789.E+-") == std::string::npos);
  const double back = calc::ReadNumber(text);
  Check(std::isfinite(back));
  Check(calc::FormatNumber(back) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::string_view box[6];
  std::size_t start = 0;
  for (int i = 0; i < 6; ++i) {
    const std::size_t bar = i < 5 ? all.find('|', start) : std::string_view::npos;
    const std::size_t end = bar == std::string_view::npos ? all.size() : bar;
    box[i] = all.substr(std::min(start, all.size()), end - std::min(start, all.size()));
    start = end == all.size() ? all.size() : end + 1;
  }

  for (const auto& text : box) {
    const double v = calc::ReadNumber(text);
    Check(!std::isnan(v));
  }

  const calc::CalculationOutcome out =
      calc::Calculate(box[0], box[1], box[2], box[3], box[4], box[5]);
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
  const calc::CalculationOutcome again =
      calc::Calculate(box[0], box[1], box[2], box[3], box[4], box[5]);
  Check(again.VovovPanelText == out.VovovPanelText &&
        again.BatteryCapacityText == out.BatteryCapacityText && again.Fault == out.Fault);
  return 0;
}
