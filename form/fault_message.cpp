/*
 * Turns a failed calculation into a report of three lines: the kind of fault, its cause and what
 * the result boxes now show. FaultMessage checks that there is a fault before it calls the
 * helpers, since the fault is then read without another test. Captions come from the control
 * table, so the report uses the same words as the window's labels.
 */
#include "form/fault_message.h"

#include <string_view>
#include <vector>

#include "form/boxes.h"
#include "form/controls.h"

namespace form {
namespace {

// "A", "A and B", "A, B and C".
std::string JoinCaptions(const std::vector<calc::SizingField>& fields) {
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // With three fields, i = 1 adds a comma and i = 2, the last, adds "and".
    if (i > 0) joined += i + 1 == fields.size() ? " and " : ", ";
    joined += InputCaption(fields[i]);
  }
  return joined;
}

std::string_view KindLine(calc::ArithmeticFault fault) {
  switch (fault) {
    case calc::ArithmeticFault::DivisionByZero:
      return "Division by zero.";
    case calc::ArithmeticFault::InvalidOperation:
      return "Invalid operation.";
    case calc::ArithmeticFault::Overflow:
      return "Overflow.";
  }
  return {};
}

std::string CauseLine(const calc::CalculationOutcome& o) {
  const std::string boxes = JoinCaptions(o.FaultInputs);
  if (*o.Fault != calc::ArithmeticFault::Overflow) {
    // "abc" is not empty to the user who typed it, though it reads as 0.
    return boxes + " must be a number other than 0.";
  }
  // An overflow with no inputs to blame goes on to the line that names the result by its phase.
  if (!o.FaultInputs.empty()) {
    return (o.FaultInputs.size() == 1 ? "The number in " : "The numbers in ") + boxes +
           (o.FaultInputs.size() == 1 ? " is too large." : " are too large.");
  }
  const BoxDescription& result =
      o.FaultPhase == calc::CalculationPhase::BatteryCapacity ? kBatteryResult : kPanelResult;
  return "The " + std::string(result.Caption()) + " result is too large.";
}

// The placeholder in the panel box and an earlier capacity look like results.
std::string ResultsLine(const calc::CalculationOutcome& o) {
  const std::string battery(kBatteryResult.Caption());
  const std::string keeps = " keeps its earlier value until the calculation succeeds.";
  // A fault in the battery phase leaves only the battery box with an old value; otherwise the
  // panel box still shows its placeholder as well.
  if (o.FaultPhase == calc::CalculationPhase::BatteryCapacity) return battery + keeps;
  return std::string(kPanelResult.Caption()) + " shows " + std::to_string(kPanelPlaceholder) +
         " and " + battery + keeps;
}

}  // namespace

std::string FaultMessage(const calc::CalculationOutcome& outcome) {
  if (!outcome.Fault) return {};
  return std::string(KindLine(*outcome.Fault)) + '\n' + CauseLine(outcome) + '\n' +
         ResultsLine(outcome);
}

}  // namespace form
