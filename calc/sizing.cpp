#include "calc/sizing.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#include "conversions.h"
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

// The reader keeps this many significant digits and notes whether any later
// one is non-zero. A tie between two doubles has at most 767 significant
// digits, so the kept digits followed by a 1 for that non-zero remainder lie
// strictly between the same two ties as the whole number, and round alike.
constexpr std::size_t kKeptDigits = 800;

// The powers of ten that are exact doubles.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A pasted text may be megabytes long, so long runs are taken eight bytes at
// a time. Each mask below has the high bit set in every byte that passes.
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kEightSpaces = 0x2020202020202020;
constexpr std::uint64_t kEightZeros = 0x3030303030303030;

std::uint64_t LoadEight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The bytes that are zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t x) {
  constexpr std::uint64_t kLow = ~kHighBits;
  return ~(((x & kLow) + kLow) | x | kLow);
}

// The bytes that are '0' to '9': high nibble 3, low nibble at most 9.
constexpr std::uint64_t DigitBytes(std::uint64_t x) {
  const std::uint64_t highNibbleIs3 = ZeroBytes((x & 0xF0F0F0F0F0F0F0F0) ^ kEightZeros);
  const std::uint64_t lowNibbleAbove9 = ((x & 0x0F0F0F0F0F0F0F0F) + 0x0606060606060606) << 3;
  return highNibbleIs3 & ~lowNibbleAbove9 & kHighBits;
}

const char* SkipBlanks(const char* p, const char* end) {
  for (;; ++p) {
    while (end - p >= 8 && LoadEight(p) == kEightSpaces) p += 8;
    if (p == end || !IsBlank(*p)) return p;
  }
}

}  // namespace

double ReadNumber(std::string_view text) {
  const char* p = SkipBlanks(text.data(), text.data() + text.size());
  const char* const end = text.data() + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    p = SkipBlanks(p + 1, end);
  }

  // The significant digits as from_chars reads them, an integer, followed by
  // its exponent; no bigger than the kept digits however long the text.
  char number[kKeptDigits + 32];
  std::size_t kept = 0;
  std::uint64_t leading = 0;  // the first 19 kept digits as an integer
  bool droppedNonZero = false;
  bool anyDigit = false;
  bool seenPoint = false;
  // Decimal position of the first significant digit: the value is at least 1
  // exactly when this (plus the exponent) is positive. Counted over every
  // digit, so it cannot exceed the text's length.
  std::int64_t magnitude = 0;
  for (; p != end; ++p) {
    if (end - p >= 8) {
      const std::uint64_t word = LoadEight(p);
      if (word == kEightSpaces) {
        p += 7;
        continue;
      }
      if (kept == 0 && word == kEightZeros) {
        anyDigit = true;
        if (seenPoint) magnitude -= 8;
        p += 7;
        continue;
      }
      // Beyond the kept digits only their count and whether any is non-zero
      // matter.
      if (kept == kKeptDigits) {
        const char* const from = p;
        std::int64_t count = 0;
        std::uint64_t nonZero = 0;
        for (; end - p >= 8; p += 8) {
          const std::uint64_t eight = LoadEight(p);
          const std::uint64_t digits = DigitBytes(eight);
          if ((digits | ZeroBytes(eight ^ kEightSpaces)) != kHighBits) break;
          // The high bits moved down to the low bits and summed in the top byte.
          count += static_cast<std::int64_t>(((digits >> 7) * 0x0101010101010101) >> 56);
          nonZero |= digits & ~ZeroBytes(eight ^ kEightZeros);
        }
        if (!seenPoint) magnitude += count;
        if (nonZero != 0) droppedNonZero = true;
        if (p != from) {
          --p;
          continue;
        }
      }
    }
    const char c = *p;
    if (IsDigit(c)) {
      anyDigit = true;
      if (kept == 0 && c == '0') {  // a leading zero
        if (seenPoint) --magnitude;
        continue;
      }
      if (!seenPoint) ++magnitude;
      if (kept < 19) leading = leading * 10 + static_cast<std::uint64_t>(c - '0');
      if (kept < kKeptDigits) {
        number[kept++] = c;
      } else if (c != '0') {
        droppedNonZero = true;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (!IsBlank(c)) {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  if (p != end && IsExponentLetter(*p)) {
    p = SkipBlanks(p + 1, end);
    bool exponentNegative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
      p = SkipBlanks(p + 1, end);
    }
    std::int64_t exponent = 0;
    for (; p != end; ++p) {
      if (IsDigit(*p)) {
        if (exponent < kSaturation / 10) exponent = exponent * 10 + (*p - '0');
      } else if (!IsBlank(*p)) {
        break;
      }
    }
    magnitude = SaturatingAdd(magnitude, exponentNegative ? -exponent : exponent);
  }
  if (kept == 0) return negative ? -0.0 : 0.0;

  // Far outside the range of a double the digits no longer matter.
  constexpr std::int64_t kBeyondRange = 400;
  if (magnitude > kBeyondRange || magnitude < -kBeyondRange) {
    const double far = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -far : far;
  }

  if (droppedNonZero) number[kept++] = '1';
  const auto scale = static_cast<int>(magnitude - static_cast<std::int64_t>(kept));

  // Most figures have few digits: with at most 15 (below 2^53) and a power of
  // ten up to 10^22, both are exact doubles and one multiplication or
  // division rounds correctly. Everything else goes through from_chars.
  if (kept <= 15 && scale >= -22 && scale <= 22) {
    const auto digits = static_cast<double>(leading);
    const double value = scale < 0 ? digits / kPowersOfTen[-scale] : digits * kPowersOfTen[scale];
    return negative ? -value : value;
  }
  number[kept] = 'e';
  char* const numberEnd = std::to_chars(number + kept + 1, number + sizeof number, scale).ptr;
  const double value = detail::ReadScientific(number, numberEnd)
                           .value_or(magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0);
  return negative ? -value : value;
}

namespace {

// Every double, but the precision form of to_chars costs several times the
// shortest form: kept for the values that the shortest digits cannot decide.
std::string FormatAtFullPrecision(double value) {
  std::string text = detail::FormatGeneral15(value);
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

// Writes at most 15 significant digits, the last of them non-zero, whose first
// digit stands for 10^exponent, the way "%.15G" lays them out.
std::string LayOut(bool negative, const char* digits, int count, int exponent) {
  char buffer[40];
  char* out = buffer;
  if (negative) *out++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    const int size = exponent < 0 ? -exponent : exponent;
    if (size < 10) *out++ = '0';
    out = std::to_chars(out, buffer + sizeof buffer, size).ptr;
  } else if (exponent >= 0) {
    const int whole = exponent + 1;
    if (count <= whole) {
      out = std::copy(digits, digits + count, out);
      out = std::fill_n(out, whole - count, '0');
    } else {
      out = std::copy(digits, digits + whole, out);
      *out++ = '.';
      out = std::copy(digits + whole, digits + count, out);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    out = std::copy(digits, digits + count, out);
  }
  return std::string(buffer, out);
}

#if defined(__SIZEOF_INT128__)
// The results of ordinary figures take the fixed form, 1E-4 <= |value| < 1E15:
// there the 15 digits are the value times 10^(14 - exponent), rounded, which
// 128-bit integers give exactly. Nothing when the value lies elsewhere or
// exactly halfway, which the caller formats otherwise.
// 5^0 to 5^18.
constexpr std::uint64_t kPowersOfFive[] = {
    1,          5,           25,           125,          625,          3125,      15625,
    78125,      390625,      1953125,      9765625,      48828125,     244140625, 1220703125,
    6103515625, 30517578125, 152587890625, 762939453125, 3814697265625};

std::optional<std::string> FormatFixedExactly(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return std::nullopt;
  // magnitude = m * 2^shift with a 53-bit m (it is a normal double).
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = biased - 1075;
  // log10(2) is about 1233 / 4096; the estimate is corrected below.
  int exponent = ((biased - 1023) * 1233) >> 12;
  constexpr std::uint64_t kLow = 100000000000000;    // 10^14
  constexpr std::uint64_t kHigh = 1000000000000000;  // 10^15
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = 14 - exponent;  // 0 to 18 in the fixed form
    if (scale < 0 || scale > 18) return std::nullopt;
    // magnitude * 10^scale = m * 5^scale * 2^(shift + scale)
    const unsigned __int128 product = static_cast<unsigned __int128>(m) * kPowersOfFive[scale];
    const int binary = shift + scale;
    unsigned __int128 whole = product;
    unsigned __int128 rest = 0, half = 0;
    if (binary >= 0) {
      if (binary > 60) return std::nullopt;
      whole = product << binary;
    } else {
      if (-binary > 120) return std::nullopt;
      whole = product >> -binary;
      rest = product & ((static_cast<unsigned __int128>(1) << -binary) - 1);
      half = static_cast<unsigned __int128>(1) << (-binary - 1);
    }
    if (whole < kLow) {
      --exponent;
      continue;
    }
    if (whole >= kHigh) {
      ++exponent;
      continue;
    }
    if (rest == half && binary < 0) return std::nullopt;  // exactly halfway
    auto digits = static_cast<std::uint64_t>(whole);
    if (binary < 0 && rest > half) ++digits;
    if (digits == kHigh) {
      digits = 1;
      ++exponent;
    }
    char text[16];
    const int count = static_cast<int>(std::to_chars(text, text + sizeof text, digits).ptr - text);
    int significant = count;
    while (text[significant - 1] == '0') --significant;
    return LayOut(value < 0, text, significant, exponent);
  }
  return std::nullopt;
}
#endif

}  // namespace

// The shortest digits that read back as the value (to_chars' shortest form)
// decide its 15-digit rounding. With 15 or fewer they are that rounding: a
// normal double lies within 2^-53 of them, far less than half a unit of the
// 15th digit. With 16 or 17 the digits beyond the 15th say on which side of
// the midpoint between two 15-digit neighbours the value lies, since the
// midpoint, were it between the value and those digits, would itself read back
// as the value and be either shorter or closer. Only when the shortest digits
// are the midpoint itself is the side unknown; the full-precision form decides.
std::string FormatNumber(double value) {
  if (value == 0) return "0";  // no "-0"
  const double magnitude = std::fabs(value);
  // Subnormals have fewer bits than the argument needs, and near 1e±100 the
  // shortest form may trade a digit for a shorter exponent.
  if (!(magnitude >= 1e-90 && magnitude < 1e90)) return FormatAtFullPrecision(value);
#if defined(__SIZEOF_INT128__)
  if (auto fixed = FormatFixedExactly(value)) return *std::move(fixed);
#endif
#if QUILORA_CALC_C_CONVERSIONS
  // Without the shortest form, printf's digits for every other value.
  return FormatAtFullPrecision(value);
#else
  // "d.ddde+XX" or "de+XX": the point is overwritten so that the digits
  // stand together, and the exponent has two or three digits.
  char shortest[32];
  const char* const end =
      std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific)
          .ptr;
  const char* const e = end[-4] == 'e' ? end - 4 : end - 5;
  char* const digits = shortest[1] == '.' ? shortest + 1 : shortest;
  digits[0] = shortest[0];
  int count = static_cast<int>(e - digits);
  int exponent = 0;
  for (const char* d = e + 2; d != end; ++d) exponent = exponent * 10 + (*d - '0');
  if (e[1] == '-') exponent = -exponent;

  if (count > 15) {
    // The shortest form never ends in a zero, so a 17th digit puts it
    // strictly on the side of the 16th.
    if (count == 16 && digits[15] == '5') return FormatAtFullPrecision(value);
    count = 15;
    if (digits[15] >= '5') {
      int i = 14;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
    while (digits[count - 1] == '0') --count;
  }
  return LayOut(value < 0, digits, count, exponent);
#endif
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
