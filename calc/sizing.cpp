#include "calc/sizing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <system_error>
#include <utility>

#include "wide_float.h"

namespace calc {
namespace {

using detail::FaultLog;
using detail::WideFloat;

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Saturating, so that absurdly long exponents or digit runs cannot wrap.
constexpr std::int64_t kSaturation = std::int64_t{1} << 60;
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return std::clamp(a + std::clamp(b, -kSaturation, kSaturation), -kSaturation, kSaturation);
}

// Walks a text the way the reader sees it: blanks do not exist.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) { SkipBlanks(); }
  [[nodiscard]] bool AtEnd() const { return pos_ == text_.size(); }
  [[nodiscard]] char Peek() const { return text_[pos_]; }
  void Next() {
    ++pos_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

double ReadNumber(std::string_view text) {
  Cursor cur(text);
  bool negative = false;
  if (!cur.AtEnd() && (cur.Peek() == '+' || cur.Peek() == '-')) {
    negative = cur.Peek() == '-';
    cur.Next();
  }

  // The number without its blanks and sign, in the form from_chars reads.
  std::string number;
  number.reserve(std::min<std::size_t>(text.size(), 64));
  bool anyDigit = false;
  bool seenPoint = false;
  bool seenSignificant = false;
  // Decimal position of the first significant digit: the value is at least 1
  // exactly when this (plus the exponent) is positive.
  std::int64_t magnitude = 0;
  for (; !cur.AtEnd(); cur.Next()) {
    const char c = cur.Peek();
    if (IsDigit(c)) {
      anyDigit = true;
      if (c != '0' && !seenSignificant) seenSignificant = true;
      if (!seenPoint && seenSignificant) magnitude = SaturatingAdd(magnitude, 1);
      if (seenPoint && !seenSignificant) magnitude = SaturatingAdd(magnitude, -1);
      number.push_back(c);
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      number.push_back(c);
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  if (!cur.AtEnd() && IsExponentLetter(cur.Peek())) {
    cur.Next();
    bool exponentNegative = false;
    if (!cur.AtEnd() && (cur.Peek() == '+' || cur.Peek() == '-')) {
      exponentNegative = cur.Peek() == '-';
      cur.Next();
    }
    std::string digits;
    std::int64_t exponent = 0;
    for (; !cur.AtEnd() && IsDigit(cur.Peek()); cur.Next()) {
      if (exponent < kSaturation / 10) exponent = exponent * 10 + (cur.Peek() - '0');
      if (!digits.empty() || cur.Peek() != '0') digits.push_back(cur.Peek());
    }
    if (!digits.empty()) {
      number.push_back('e');
      if (exponentNegative) number.push_back('-');
      number += digits;
      magnitude = SaturatingAdd(magnitude, exponentNegative ? -exponent : exponent);
    }
  }

  // Far outside the range of a double the digits no longer matter.
  constexpr std::int64_t kBeyondRange = 400;
  if (seenSignificant && (magnitude > kBeyondRange || magnitude < -kBeyondRange)) {
    const double far = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -far : far;
  }

  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                         std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc{} || end != number.data() + number.size()) {
    value = 0.0;  // cannot happen for the text built above
  }
  return negative ? -value : value;
}

std::string FormatNumber(double value) {
  if (value == 0) return "0";  // no "-0"
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

namespace {

PhaseResult Finish(const WideFloat& r, const FaultLog& log) {
  if (auto fault = log.First()) return {0, fault};
  if (auto value = r.Narrow()) return {*value, std::nullopt};
  return {0, ArithmeticFault::Overflow};
}

}  // namespace

PhaseResult ComputeVovovPanel(const SizingInputs& in) {
  FaultLog log;
  const WideFloat voltage(in.BatteryVoltage);
  WideFloat r = Multiply(WideFloat(in.TotalPower), WideFloat(in.WorkingTime), log);
  r = Divide(r, voltage, log);
  r = Divide(r, WideFloat(in.LocalIrradiation), log);
  r = Multiply(r, voltage, log);
  r = Multiply(r, WideFloat(PanelFactor1), log);
  r = Multiply(r, WideFloat(PanelFactor2), log);
  return Finish(r, log);
}

PhaseResult ComputeBatteryCapacity(const SizingInputs& in) {
  FaultLog log;
  WideFloat r = Multiply(WideFloat(in.TotalPower), WideFloat(in.WorkingTime), log);
  r = Divide(r, WideFloat(in.BatteryVoltage), log);
  // A finite double plus one neither overflows nor underflows.
  const WideFloat s(in.ConsecutiveDays + 1.0);
  r = Multiply(r, s, log);
  const WideFloat t = Divide(WideFloat(in.BatteryDod), WideFloat(100.0), log);
  r = Divide(r, t, log);
  return Finish(r, log);
}

namespace {

double FieldValue(const SizingInputs& in, SizingField field) {
  switch (field) {
    case SizingField::TotalPower:
      return in.TotalPower;
    case SizingField::WorkingTime:
      return in.WorkingTime;
    case SizingField::LocalIrradiation:
      return in.LocalIrradiation;
    case SizingField::BatteryVoltage:
      return in.BatteryVoltage;
    case SizingField::ConsecutiveDays:
      return in.ConsecutiveDays;
    case SizingField::BatteryDod:
      return in.BatteryDod;
  }
  return 0;
}

constexpr SizingField kAllFields[] = {
    SizingField::TotalPower,     SizingField::WorkingTime,     SizingField::LocalIrradiation,
    SizingField::BatteryVoltage, SizingField::ConsecutiveDays, SizingField::BatteryDod,
};
// The divisors of both formulas, in the order of the window's boxes. A fault
// names all that read as zero, so that one report shows the user every box
// to mend, not only those of the formula that failed first.
constexpr SizingField kDivisors[] = {SizingField::LocalIrradiation, SizingField::BatteryVoltage,
                                     SizingField::BatteryDod};

template <class Test>
std::vector<SizingField> Matching(const SizingInputs& in, std::span<const SizingField> fields,
                                  Test test) {
  std::vector<SizingField> found;
  for (SizingField f : fields) {
    if (test(FieldValue(in, f))) found.push_back(f);
  }
  return found;
}

// Without bounds on the exponent only a zero divisor can make a phase divide
// by zero or lose its value, so those divisors are the cause.
std::vector<SizingField> FaultCauses(const SizingInputs& in, ArithmeticFault fault,
                                     std::span<const SizingField> divisors) {
  if (fault == ArithmeticFault::Overflow) return {};
  return Matching(in, divisors, [](double v) { return v == 0; });
}

}  // namespace

CalculationOutcome Calculate(std::string_view totalPower, std::string_view workingTime,
                             std::string_view localIrradiation, std::string_view batteryVoltage,
                             std::string_view consecutiveDays, std::string_view batteryDod) {
  const SizingInputs in{ReadNumber(totalPower),       ReadNumber(workingTime),
                        ReadNumber(localIrradiation), ReadNumber(batteryVoltage),
                        ReadNumber(consecutiveDays),  ReadNumber(batteryDod)};
  CalculationOutcome outcome;
  auto fail = [&](ArithmeticFault fault, CalculationPhase phase, std::vector<SizingField> causes) {
    outcome.Fault = fault;
    outcome.FaultPhase = phase;
    outcome.FaultInputs = std::move(causes);
    return outcome;
  };

  auto huge = Matching(in, kAllFields, [](double v) { return std::isinf(v); });
  if (!huge.empty()) {
    return fail(ArithmeticFault::Overflow, CalculationPhase::Reading, std::move(huge));
  }

  const PhaseResult panel = ComputeVovovPanel(in);
  if (panel.Fault) {
    return fail(*panel.Fault, CalculationPhase::VovovPanel,
                FaultCauses(in, *panel.Fault, kDivisors));
  }
  outcome.VovovPanelText = FormatNumber(panel.Value);

  const PhaseResult battery = ComputeBatteryCapacity(in);
  if (battery.Fault) {
    return fail(*battery.Fault, CalculationPhase::BatteryCapacity,
                FaultCauses(in, *battery.Fault, kDivisors));
  }
  outcome.BatteryCapacityText = FormatNumber(battery.Value);
  return outcome;
}

CalculationOutcome Calculate(std::span<const std::string_view, kSizingFieldCount> texts) {
  return Calculate(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
}

}  // namespace calc
