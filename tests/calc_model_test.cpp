// Calculate against an independent model of the same arithmetic: MPFR at 53
// bits with the widest exponent range it has, faults read from its flags.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "calc/sizing.h"
#include "calc_texts.h"

namespace {

using calc::ArithmeticFault;
using calc::CalculationPhase;
using calc::SizingField;

class Real {
 public:
  Real() { mpfr_init2(v_, 53); }
  ~Real() { mpfr_clear(v_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

void WideRange() {
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
}

// Rounds an MPFR value (already at 53 bits) onto the doubles, subnormals
// included, and converts it.
double ToDouble(mpfr_ptr x, int ternary) {
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
  mpfr_subnormalize(x, ternary, MPFR_RNDN);
  const double d = mpfr_get_d(x, MPFR_RNDN);
  WideRange();
  return d;
}

double ModelRead(const std::string& text) {
  Real x;
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  const int ternary = mpfr_strtofr(x.get(), text.c_str(), nullptr, 10, MPFR_RNDN);
  return ToDouble(x.get(), ternary);
}

std::string ModelFormat(double v) {
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  return buf;
}

// One phase: runs the steps, keeps the first fault that a step raised.
class ModelPhase {
 public:
  ModelPhase() {
    WideRange();
    mpfr_clear_flags();
  }
  void Step(int (*op)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), mpfr_ptr out, mpfr_srcptr a,
            mpfr_srcptr b) {
    op(out, a, b, MPFR_RNDN);
    if (!fault_ && mpfr_divby0_p()) fault_ = ArithmeticFault::DivisionByZero;
    if (!fault_ && mpfr_nanflag_p()) fault_ = ArithmeticFault::InvalidOperation;
    mpfr_clear_flags();
  }
  // The double result, or the fault.
  std::optional<double> Finish(mpfr_ptr r, std::optional<ArithmeticFault>& fault) {
    fault = fault_;
    if (fault_) return std::nullopt;
    if (mpfr_regular_p(r) && mpfr_get_exp(r) > 1024) {
      fault = ArithmeticFault::Overflow;
      return std::nullopt;
    }
    // The 53-bit value itself is what gets narrowed, so no ternary carries over.
    return ToDouble(r, 0);
  }

 private:
  std::optional<ArithmeticFault> fault_;
};

calc::CalculationOutcome Model(const calc_test::Texts& texts) {
  calc::CalculationOutcome out;
  Real in[calc::kSizingFieldCount];
  for (std::size_t i = 0; i < texts.size(); ++i) {
    mpfr_set_d(in[i].get(), ModelRead(texts[i]), MPFR_RNDN);
    if (mpfr_inf_p(in[i].get())) {
      out.Fault = ArithmeticFault::Overflow;
      out.FaultPhase = CalculationPhase::Reading;
      out.FaultInputs.push_back(static_cast<SizingField>(i));
    }
  }
  if (out.Fault) return out;
  auto& [power, hours, irradiation, voltage, days, dod] = in;
  // A phase that divides by zero or loses its value names the divisors of
  // both formulas that are zero; one whose result is too large names none.
  // Outside the lambda: clang 14 lets no lambda capture a structured binding.
  const std::pair<SizingField, Real*> divisors[] = {{SizingField::LocalIrradiation, &irradiation},
                                                    {SizingField::BatteryVoltage, &voltage},
                                                    {SizingField::BatteryDod, &dod}};
  const auto failed = [&](CalculationPhase phase) {
    out.FaultPhase = phase;
    if (*out.Fault == ArithmeticFault::Overflow) return out;
    for (const auto& [field, value] : divisors) {
      if (mpfr_zero_p(value->get())) out.FaultInputs.push_back(field);
    }
    return out;
  };
  Real factor1, factor2, hundred, r, s, t;
  mpfr_set_d(factor1.get(), 1.45, MPFR_RNDN);
  mpfr_set_d(factor2.get(), 1.3, MPFR_RNDN);
  mpfr_set_d(hundred.get(), 100.0, MPFR_RNDN);

  ModelPhase panel;
  panel.Step(mpfr_mul, r.get(), power.get(), hours.get());
  panel.Step(mpfr_div, r.get(), r.get(), voltage.get());
  panel.Step(mpfr_div, r.get(), r.get(), irradiation.get());
  panel.Step(mpfr_mul, r.get(), r.get(), voltage.get());
  panel.Step(mpfr_mul, r.get(), r.get(), factor1.get());
  panel.Step(mpfr_mul, r.get(), r.get(), factor2.get());
  const auto panelValue = panel.Finish(r.get(), out.Fault);
  if (!panelValue) return failed(CalculationPhase::VovovPanel);
  out.VovovPanelText = ModelFormat(*panelValue);

  Real one;
  mpfr_set_d(one.get(), 1.0, MPFR_RNDN);
  ModelPhase battery;
  battery.Step(mpfr_mul, r.get(), power.get(), hours.get());
  battery.Step(mpfr_div, r.get(), r.get(), voltage.get());
  battery.Step(mpfr_add, s.get(), days.get(), one.get());
  battery.Step(mpfr_mul, r.get(), r.get(), s.get());
  battery.Step(mpfr_div, t.get(), dod.get(), hundred.get());
  battery.Step(mpfr_div, r.get(), r.get(), t.get());
  const auto batteryValue = battery.Finish(r.get(), out.Fault);
  if (!batteryValue) return failed(CalculationPhase::BatteryCapacity);
  out.BatteryCapacityText = ModelFormat(*batteryValue);
  return out;
}

// Decimal texts across the whole range of a double and beyond, with zeros
// often enough that every fault path is taken.
class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : rng_(seed) {}

  std::string Next() {
    const int kind = Pick(0, 99);
    if (kind < 8) return Pick(0, 1) ? "" : "0";
    std::string text = Pick(0, 4) == 0 ? "-" : "";
    const int digits = Pick(1, kind < 15 ? 40 : 17);
    const int point = Pick(0, digits);
    for (int i = 0; i < digits; ++i) {
      if (i == point && i > 0) text += '.';
      text += static_cast<char>('0' + Pick(i == 0 ? 1 : 0, 9));
    }
    int exponent = 0;
    if (kind < 50) {
      exponent = Pick(-4, 4);
    } else if (kind < 80) {
      exponent = Pick(-330, 310);
    } else {
      exponent = Pick(0, 1) ? Pick(290, 330) : Pick(-345, -290);
    }
    if (exponent != 0) {
      text += 'e';
      text += std::to_string(exponent);
    }
    return text;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::mt19937_64 rng_;
};

std::string Describe(const calc::CalculationOutcome& o) {
  auto text = [](const std::optional<std::string>& s) { return s ? *s : std::string("-"); };
  std::string inputs;
  for (const SizingField f : o.FaultInputs) inputs += ' ' + std::to_string(static_cast<int>(f));
  return text(o.VovovPanelText) + " | " + text(o.BatteryCapacityText) + " | fault " +
         (o.Fault ? std::to_string(static_cast<int>(*o.Fault)) : std::string("-")) + " in phase " +
         (o.FaultPhase ? std::to_string(static_cast<int>(*o.FaultPhase)) : std::string("-")) +
         " from" + inputs;
}

TEST(CalculateModel, MatchesMpfrOnGeneratedInputs) {
  TextGenerator gen(0x5eed2026);
  for (int round = 0; round < 300000; ++round) {
    calc_test::Texts t;
    for (auto& s : t) s = gen.Next();
    const calc::CalculationOutcome expected = Model(t);
    const calc::CalculationOutcome actual = calc_test::Calculate(t);
    ASSERT_EQ(Describe(expected), Describe(actual))
        << "inputs: " << t[0] << ", " << t[1] << ", " << t[2] << ", " << t[3] << ", " << t[4]
        << ", " << t[5];
  }
}

TEST(CalculateModel, MatchesMpfrAtTheEdgesOfTheRange) {
  // Results that land on subnormals, on the largest double and just past it.
  const calc_test::Texts cases[] = {
      {"1e-160", "1e-160", "1", "1", "0", "100"},
      {"2.2250738585072014e-308", "0.5", "1", "3", "0", "100"},
      {"1.7976931348623157e308", "1", "1.885", "1", "0", "100"},
      {"1.7976931348623157e308", "1", "1.884", "1", "0", "100"},
      {"4.9e-324", "4.9e-324", "4.9e-324", "4.9e-324", "4.9e-324", "4.9e-324"},
      {"1e300", "1e300", "1e300", "1e300", "1e300", "1e300"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(Describe(Model(t)), Describe(calc_test::Calculate(t)))
        << t[0] << ", " << t[1] << ", " << t[2] << ", " << t[3] << ", " << t[4] << ", " << t[5];
  }
}

}  // namespace
