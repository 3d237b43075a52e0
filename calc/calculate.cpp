// Reading the boxes' texts into the inputs, the two phases, and which inputs
// a fault is attributed to.
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "calc/sizing.h"

namespace calc {
namespace {

template <class Test>
std::vector<SizingField> Matching(const SizingInputs& in, Test test) {
  std::vector<SizingField> found;
  for (const SizingFieldRow& row : kSizingFields) {
    if (test(row, in.*row.value)) found.push_back(row.field);
  }
  return found;
}

// Without bounds on the exponent only a zero divisor can make a phase divide
// by zero or lose its value, so those divisors are the cause. The divisors
// of both formulas are named, in the order of the window's boxes, so that
// one report shows the user every box to mend, not only those of the formula
// that failed first.
std::vector<SizingField> FaultCauses(const SizingInputs& in, ArithmeticFault fault) {
  if (fault == ArithmeticFault::Overflow) return {};
  return Matching(in, [](const SizingFieldRow& row, double v) { return row.divisor && v == 0; });
}

}  // namespace

CalculationOutcome Calculate(std::span<const std::string_view, kSizingFieldCount> texts) {
  CalculationOutcome outcome;
  SizingInputs& in = outcome.Inputs;
  for (std::size_t i = 0; i < kSizingFieldCount; ++i) {
    const NumberRead read = ReadLeadingNumber(texts[i]);
    in.*kSizingFields[i].value = read.value;
    outcome.ReadLengths[i] = read.length;
  }
  auto fail = [&](ArithmeticFault fault, CalculationPhase phase, std::vector<SizingField> causes) {
    outcome.Fault = fault;
    outcome.FaultPhase = phase;
    outcome.FaultInputs = std::move(causes);
    return outcome;
  };

  auto huge = Matching(in, [](const SizingFieldRow&, double v) { return std::isinf(v); });
  if (!huge.empty()) {
    return fail(ArithmeticFault::Overflow, CalculationPhase::Reading, std::move(huge));
  }

  const PhaseResult panel = ComputeVovovPanel(in);
  if (panel.Fault) {
    return fail(*panel.Fault, CalculationPhase::VovovPanel, FaultCauses(in, *panel.Fault));
  }
  outcome.VovovPanelText = FormatNumber(panel.Value);

  const PhaseResult battery = ComputeBatteryCapacity(in);
  if (battery.Fault) {
    return fail(*battery.Fault, CalculationPhase::BatteryCapacity, FaultCauses(in, *battery.Fault));
  }
  outcome.BatteryCapacityText = FormatNumber(battery.Value);
  return outcome;
}

}  // namespace calc
