// Sizing of a solar installation with a battery bank: reading the input
// texts, the two formulas and the formatting of their results.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// The inputs, in the units the window's labels show.
struct SizingInputs {
  double TotalPower = 0;        // W
  double WorkingTime = 0;       // hours a day
  double LocalIrradiation = 0;  // full-sun hours a day (kW/m2)
  double BatteryVoltage = 0;    // V
  double ConsecutiveDays = 0;   // days without sun
  double BatteryDod = 0;        // depth of discharge, percent
};

// Names the inputs, in the order of the window's boxes, so that a fault can
// say which of them caused it.
enum class SizingField {
  TotalPower,
  WorkingTime,
  LocalIrradiation,
  BatteryVoltage,
  ConsecutiveDays,
  BatteryDod,
};

// Each input: where it is kept, and whether either formula divides by it (a
// divisor that reads as zero fails the calculation and is named in the
// fault). In the order of SizingField, which is the order of the texts that
// Calculate takes.
struct SizingFieldRow {
  SizingField field;
  double SizingInputs::*value;
  bool divisor;
};
inline constexpr SizingFieldRow kSizingFields[] = {
    {SizingField::TotalPower, &SizingInputs::TotalPower, false},
    {SizingField::WorkingTime, &SizingInputs::WorkingTime, false},
    {SizingField::LocalIrradiation, &SizingInputs::LocalIrradiation, true},
    {SizingField::BatteryVoltage, &SizingInputs::BatteryVoltage, true},
    {SizingField::ConsecutiveDays, &SizingInputs::ConsecutiveDays, false},
    {SizingField::BatteryDod, &SizingInputs::BatteryDod, true},
};
inline constexpr std::size_t kSizingFieldCount = std::size(kSizingFields);

constexpr bool FieldsInOrderEachOnce() {
  for (std::size_t i = 0; i < kSizingFieldCount; ++i) {
    if (kSizingFields[i].field != static_cast<SizingField>(i)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kSizingFields[j].value == kSizingFields[i].value) return false;
    }
  }
  return true;
}
static_assert(FieldsInOrderEachOnce(), "kSizingFields: one row per field, in SizingField order");
static_assert(sizeof(SizingInputs) == kSizingFieldCount * sizeof(double),
              "kSizingFields: a row for every member of SizingInputs");

enum class ArithmeticFault { DivisionByZero, InvalidOperation, Overflow };

// The phase in which a fault stopped the calculation.
enum class CalculationPhase { Reading, VovovPanel, BatteryCapacity };

struct CalculationOutcome {
  std::optional<std::string> VovovPanelText;
  std::optional<std::string> BatteryCapacityText;
  std::optional<ArithmeticFault> Fault;

  // Set together with Fault.
  std::optional<CalculationPhase> FaultPhase;
  // The inputs that led to the fault: every divisor of either formula that
  // reads as zero, or the inputs too large for a double. Empty when a result
  // itself overflowed.
  std::vector<SizingField> FaultInputs;

  // The inputs as they were read, and how many bytes of each text its number
  // took (see ReadLeadingNumber), so that the rest of a text can be looked at
  // without reading it again.
  SizingInputs Inputs;
  std::array<std::size_t, kSizingFieldCount> ReadLengths{};
};

// Constants of the panel formula, applied one after the other.
inline constexpr double PanelFactor1 = 1.45;
inline constexpr double PanelFactor2 = 1.3;

// Reads the number that a UTF-8 text begins with; text without one reads as 0.
// Blanks (space, tab, line feed, carriage return) are skipped wherever they
// stand; an optional sign, ASCII digits with at most one ".", and an optional
// exponent (E, e, D or d, optional sign, digits) follow. The value is the
// correctly rounded double; a number beyond the range of a double reads as an
// infinity of its sign. Independent of the locale.
double ReadNumber(std::string_view text);

// The number that ReadNumber reads, and how many bytes of the text it took:
// the blanks before and among it, its sign, digits, point and exponent. The
// reading stopped at the byte after them.
struct NumberRead {
  double value = 0;
  std::size_t length = 0;
};
NumberRead ReadLeadingNumber(std::string_view text);

// The "%.15G" form of a value in the C locale; negative zero gives "0".
std::string FormatNumber(double value);

// The two phases. Each step rounds to a 53-bit significand with an unbounded
// exponent, so intermediate values never overflow or underflow; faults are
// collected over the phase and the first one raised is returned. A result
// beyond the range of a double fails with Overflow.
struct PhaseResult {
  double Value = 0;  // meaningful only without a fault
  std::optional<ArithmeticFault> Fault;
};
PhaseResult ComputeVovovPanel(const SizingInputs& in);
PhaseResult ComputeBatteryCapacity(const SizingInputs& in);

// Reads the texts of the input boxes, in the order of SizingField, and
// computes both results.
CalculationOutcome Calculate(std::span<const std::string_view, kSizingFieldCount> texts);

}  // namespace calc
