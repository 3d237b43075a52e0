// A double significand with an exponent of its own: every operation rounds to
// 53 bits exactly like a double, but the exponent cannot overflow or underflow.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "calc/sizing.h"

namespace calc::detail {

// Collects the faults of one phase; the first one raised is the one reported.
class FaultLog {
 public:
  void Raise(ArithmeticFault fault) {
    if (!first_) first_ = fault;
  }
  [[nodiscard]] std::optional<ArithmeticFault> First() const { return first_; }

 private:
  std::optional<ArithmeticFault> first_;
};

class WideFloat {
 public:
  // Exact: a finite non-zero double keeps its value, a special value (zero,
  // infinity, NaN) is held as it is.
  explicit WideFloat(double value) {
    if (std::isfinite(value) && value != 0) {
      *this = Normalised(value, 0);
    } else {
      significand_ = value;
    }
  }

  [[nodiscard]] bool IsZero() const { return significand_ == 0; }
  [[nodiscard]] bool IsInf() const { return std::isinf(significand_); }
  [[nodiscard]] bool IsNaN() const { return std::isnan(significand_); }
  [[nodiscard]] bool Negative() const { return std::signbit(significand_); }

  // The arithmetic on two finite non-zero values is kept apart from the
  // special values, so that the compiler can inline it where it is used.
  friend WideFloat Multiply(WideFloat a, WideFloat b, FaultLog& log) {
    if (a.IsFiniteNonZero() && b.IsFiniteNonZero()) {
      // Both significands lie within 2^±500, so the rounded product is a
      // normal double and rounds exactly as the unbounded product would.
      return Normalised(a.significand_ * b.significand_, a.exponent_ + b.exponent_);
    }
    return MultiplySpecial(a, b, log);
  }

  friend WideFloat Divide(WideFloat a, WideFloat b, FaultLog& log) {
    if (a.IsFiniteNonZero() && b.IsFiniteNonZero()) {
      // As for the product: the rounded quotient is a normal double.
      return Normalised(a.significand_ / b.significand_, a.exponent_ - b.exponent_);
    }
    return DivideSpecial(a, b, log);
  }

  // The nearest double, subnormals included; nothing when the value lies
  // beyond the largest finite double.
  [[nodiscard]] std::optional<double> Narrow() const {
    // The usual case: the significand is the value itself.
    if (!IsFiniteNonZero() || exponent_ == 0) return significand_;
    int shift = 0;
    const double fraction = std::frexp(significand_, &shift);  // in [0.5, 1)
    const std::int64_t total = exponent_ + shift;
    if (total > std::numeric_limits<double>::max_exponent) return std::nullopt;
    // Far below the smallest subnormal everything rounds to zero; clamping
    // keeps the exponent in int range.
    constexpr std::int64_t kFloor = std::numeric_limits<double>::min_exponent - 64;
    const auto exponent = static_cast<int>(total < kFloor ? kFloor : total);
    return std::ldexp(fraction, exponent);  // one correctly rounded step
  }

 private:
  WideFloat() = default;

  [[nodiscard]] bool IsFiniteNonZero() const {
    return significand_ != 0 && std::isfinite(significand_);
  }

  // Moves the binary exponent out of the significand only when it leaves
  // 2^±500, which ordinary figures never do: they skip frexp and ldexp.
  static WideFloat Normalised(double significand, std::int64_t exponent) {
    const double magnitude = std::fabs(significand);
    if (magnitude >= kSmallest && magnitude < kLargest) {
      WideFloat r;
      r.significand_ = significand;
      r.exponent_ = exponent;
      return r;
    }
    return Rescaled(significand, exponent);
  }
  static WideFloat Rescaled(double significand, std::int64_t exponent) {
    int shift = 0;
    WideFloat r;
    r.significand_ = std::frexp(significand, &shift);
    r.exponent_ = exponent + shift;
    return r;
  }

  static WideFloat MultiplySpecial(WideFloat a, WideFloat b, FaultLog& log) {
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaN() || b.IsNaN()) return Special(Quiet());
    if ((a.IsInf() && b.IsZero()) || (a.IsZero() && b.IsInf())) {
      log.Raise(ArithmeticFault::InvalidOperation);
      return Special(Quiet());
    }
    if (a.IsInf() || b.IsInf()) return Special(Signed(Infinity(), negative));
    return Special(Signed(0.0, negative));
  }

  static WideFloat DivideSpecial(WideFloat a, WideFloat b, FaultLog& log) {
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaN() || b.IsNaN()) return Special(Quiet());
    if ((a.IsZero() && b.IsZero()) || (a.IsInf() && b.IsInf())) {
      log.Raise(ArithmeticFault::InvalidOperation);
      return Special(Quiet());
    }
    if (b.IsZero()) {
      if (!a.IsInf()) log.Raise(ArithmeticFault::DivisionByZero);
      return Special(Signed(Infinity(), negative));
    }
    if (a.IsInf()) return Special(Signed(Infinity(), negative));
    return Special(Signed(0.0, negative));  // zero dividend or infinite divisor
  }
  static WideFloat Special(double value) {
    WideFloat r;
    r.significand_ = value;
    return r;
  }
  static double Infinity() { return std::numeric_limits<double>::infinity(); }
  static double Quiet() { return std::numeric_limits<double>::quiet_NaN(); }
  static double Signed(double magnitude, bool negative) {
    return std::copysign(magnitude, negative ? -1.0 : 1.0);
  }

  // A product or quotient of two significands within 2^±500 lies within
  // 2^±1000, still inside the normal doubles.
  static constexpr double kSmallest = 0x1p-500;
  static constexpr double kLargest = 0x1p500;

  // Finite non-zero: |significand_| in [2^-500, 2^500) and the value is
  // significand_ * 2^exponent_. Otherwise significand_ is the value itself.
  double significand_ = 0;
  std::int64_t exponent_ = 0;
};

}  // namespace calc::detail
