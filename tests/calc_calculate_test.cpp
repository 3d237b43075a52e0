// The two phases and what Calculate hands back.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/sizing.h"
#include "calc_texts.h"

namespace {

using calc::ArithmeticFault;
using calc::CalculationPhase;
using calc::SizingField;

struct Inputs {
  calc_test::Texts text;
};

// A row names only what it expects; what it leaves out is absent.
struct OutcomeCase {
  const char* name = "";
  Inputs in = {};
  std::optional<std::string> panel = {};
  std::optional<std::string> battery = {};
  std::optional<ArithmeticFault> fault = {};
  std::optional<CalculationPhase> phase = {};
  std::vector<SizingField> causes = {};
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class CalculateTable : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(CalculateTable, GivesTextsAndFaults) {
  const OutcomeCase& c = GetParam();
  const calc::CalculationOutcome out = calc_test::Calculate(c.in.text);
  EXPECT_EQ(c.panel, out.VovovPanelText);
  EXPECT_EQ(c.battery, out.BatteryCapacityText);
  EXPECT_EQ(c.fault, out.Fault);
  EXPECT_EQ(c.phase, out.FaultPhase);
  EXPECT_EQ(c.causes, out.FaultInputs);
}

constexpr auto kDbz = ArithmeticFault::DivisionByZero;
constexpr auto kInvalid = ArithmeticFault::InvalidOperation;
constexpr auto kOverflow = ArithmeticFault::Overflow;
constexpr auto kPanel = CalculationPhase::VovovPanel;
constexpr auto kBattery = CalculationPhase::BatteryCapacity;
constexpr auto kReading = CalculationPhase::Reading;

INSTANTIATE_TEST_SUITE_P(
    Results, CalculateTable,
    ::testing::Values(OutcomeCase{.name = "Road",
                                  .in = {{"100", "5", "5", "12", "3", "50"}},
                                  .panel = "188.5",
                                  .battery = "333.333333333333"},
                      OutcomeCase{.name = "Second",
                                  .in = {{"200", "8", "4.5", "24", "2", "80"}},
                                  .panel = "670.222222222222",
                                  .battery = "250"},
                      OutcomeCase{.name = "NoConsecutiveDays",
                                  .in = {{"100", "5", "5", "12", "", "50"}},
                                  .panel = "188.5",
                                  .battery = "83.3333333333333"},
                      OutcomeCase{.name = "ZeroPower",
                                  .in = {{"0", "5", "5", "12", "3", "50"}},
                                  .panel = "0",
                                  .battery = "0"},
                      OutcomeCase{.name = "ZeroHours",
                                  .in = {{"100", "", "5", "12", "3", "50"}},
                                  .panel = "0",
                                  .battery = "0"},
                      OutcomeCase{.name = "NegativeDod",
                                  .in = {{"100", "5", "5", "12", "3", "-50"}},
                                  .panel = "188.5",
                                  .battery = "-333.333333333333"},
                      OutcomeCase{.name = "TrailingUnits",
                                  .in = {{"1,000", "5", "5", "12V", "3", "50"}},
                                  .panel = "1.885",
                                  .battery = "3.33333333333333"},
                      // Both leave and re-enter the range of a double on the way.
                      OutcomeCase{.name = "WideIntermediates",
                                  .in = {{"1e300", "1e300", "1e300", "1e300", "0", "100"}},
                                  .panel = "1.885E+300",
                                  .battery = "1E+300"},
                      OutcomeCase{.name = "TinyIntermediates",
                                  .in = {{"1e-300", "1e-300", "1e-300", "1e-300", "0", "1e-300"}},
                                  .panel = "1.885E-300",
                                  .battery = "100"},
                      // The battery divides by a subnormal depth of discharge.
                      OutcomeCase{.name = "SubnormalDod",
                                  .in = {{"1", "1", "1", "1", "0", "4.9e-324"}},
                                  .panel = "1.885",
                                  .fault = kOverflow,
                                  .phase = kBattery}));

INSTANTIATE_TEST_SUITE_P(
    Faults, CalculateTable,
    ::testing::Values(
        OutcomeCase{.name = "AllEmpty",
                    .in = {{"", "", "", "", "", ""}},
                    .fault = kInvalid,
                    .phase = kPanel,
                    .causes = {SizingField::LocalIrradiation, SizingField::BatteryVoltage,
                               SizingField::BatteryDod}},
        // The panel fails first, and the report still names the DOD.
        OutcomeCase{.name = "NoIrradiationNoDod",
                    .in = {{"100", "5", "", "12", "3", "abc"}},
                    .fault = kDbz,
                    .phase = kPanel,
                    .causes = {SizingField::LocalIrradiation, SizingField::BatteryDod}},
        OutcomeCase{.name = "NoVoltage",
                    .in = {{"100", "5", "5", "0", "3", "50"}},
                    .fault = kDbz,
                    .phase = kPanel,
                    .causes = {SizingField::BatteryVoltage}},
        OutcomeCase{.name = "NoVoltageNoLoad",
                    .in = {{"0", "5", "5", "", "3", "50"}},
                    .fault = kInvalid,
                    .phase = kPanel,
                    .causes = {SizingField::BatteryVoltage}},
        OutcomeCase{.name = "NoIrradiation",
                    .in = {{"100", "5", "", "12", "3", "50"}},
                    .fault = kDbz,
                    .phase = kPanel,
                    .causes = {SizingField::LocalIrradiation}},
        OutcomeCase{.name = "NoIrradiationNoLoad",
                    .in = {{"", "5", "0", "12", "3", "50"}},
                    .fault = kInvalid,
                    .phase = kPanel,
                    .causes = {SizingField::LocalIrradiation}},
        OutcomeCase{.name = "NoDod",
                    .in = {{"100", "5", "5", "12", "3", ""}},
                    .panel = "188.5",
                    .fault = kDbz,
                    .phase = kBattery,
                    .causes = {SizingField::BatteryDod}},
        OutcomeCase{.name = "NoDodNoLoad",
                    .in = {{"0", "5", "5", "12", "3", "0"}},
                    .panel = "0",
                    .fault = kInvalid,
                    .phase = kBattery,
                    .causes = {SizingField::BatteryDod}},
        // One day fewer than none leaves nothing to divide.
        OutcomeCase{.name = "NoDodNoDays",
                    .in = {{"100", "5", "5", "12", "-1", "0"}},
                    .panel = "188.5",
                    .fault = kInvalid,
                    .phase = kBattery,
                    .causes = {SizingField::BatteryDod}},
        OutcomeCase{.name = "HugeInput",
                    .in = {{"1e400", "5", "5", "12", "3", "50"}},
                    .fault = kOverflow,
                    .phase = kReading,
                    .causes = {SizingField::TotalPower}},
        // Reading fails before any phase, even for inputs only the battery uses.
        OutcomeCase{.name = "HugeDays",
                    .in = {{"100", "5", "5", "12", "-1e999", "1e999"}},
                    .fault = kOverflow,
                    .phase = kReading,
                    .causes = {SizingField::ConsecutiveDays, SizingField::BatteryDod}},
        OutcomeCase{.name = "PanelTooLarge",
                    .in = {{"1e300", "1e300", "1", "1", "0", "100"}},
                    .fault = kOverflow,
                    .phase = kPanel},
        OutcomeCase{.name = "BatteryTooLarge",
                    .in = {{"1e300", "1e10", "1e10", "1", "0", "100"}},
                    .panel = "1.885E+300",
                    .fault = kOverflow,
                    .phase = kBattery}));

// What was read from each box and where its reading stopped come back with
// the results, so that the rest of a text can be looked at without reading
// it again; a fault does not lose them.
TEST(Calculate, HandsBackWhatItRead) {
  const calc_test::Texts texts = {"100 W", "1,5", "5 h", " 12V", "3", "5e1 %"};
  for (const bool fails : {false, true}) {
    calc_test::Texts t = texts;
    if (fails) t[2] = "\xD9\xA1\xD9\xA2";  // Arabic-Indic digits, no number
    const calc::CalculationOutcome out = calc_test::Calculate(t);
    EXPECT_EQ(fails, out.Fault.has_value());
    for (std::size_t i = 0; i < t.size(); ++i) {
      const calc::NumberRead read = calc::ReadLeadingNumber(t[i]);
      EXPECT_EQ(read.value, out.Inputs.*calc::kSizingFields[i].value) << t[i];
      EXPECT_EQ(read.length, out.ReadLengths[i]) << t[i];
    }
    EXPECT_EQ(1.0, out.Inputs.WorkingTime);
    EXPECT_EQ(1u, out.ReadLengths[1]);
    EXPECT_EQ(50.0, out.Inputs.BatteryDod);
    EXPECT_EQ(4u, out.ReadLengths[5]);
  }
}

TEST(ComputeVovovPanel, KeepsTheOrderOfSteps) {
  // Dividing and multiplying by the voltage, and the two factors one after
  // the other, fix the last bits of the result.
  const calc::PhaseResult road = calc::ComputeVovovPanel({100, 5, 5, 12, 3, 50});
  ASSERT_FALSE(road.Fault);
  EXPECT_EQ(188.49999999999997, road.Value);
  const calc::PhaseResult second = calc::ComputeVovovPanel({200, 8, 4.5, 24, 2, 80});
  ASSERT_FALSE(second.Fault);
  EXPECT_EQ(670.2222222222224, second.Value);
}

TEST(ComputeBatteryCapacity, KeepsTheOrderOfSteps) {
  const calc::PhaseResult road = calc::ComputeBatteryCapacity({100, 5, 5, 12, 3, 50});
  ASSERT_FALSE(road.Fault);
  EXPECT_EQ(333.3333333333333, road.Value);
  const calc::PhaseResult second = calc::ComputeBatteryCapacity({200, 8, 4.5, 24, 2, 80});
  ASSERT_FALSE(second.Fault);
  EXPECT_EQ(250.0, second.Value);
}

TEST(ComputeVovovPanel, ReportsTheFirstFaultRaised) {
  // Step 2 divides by zero, step 4 multiplies the infinity by zero.
  EXPECT_EQ(kDbz, calc::ComputeVovovPanel({100, 5, 5, 0, 3, 50}).Fault);
  // Step 3 divides by zero; steps 4 to 6 carry the infinity on.
  EXPECT_EQ(kDbz, calc::ComputeVovovPanel({100, 5, 0, 12, 3, 50}).Fault);
  // 0 / 0 first; the NaN it gives, divided by zero later, raises nothing new.
  EXPECT_EQ(kInvalid, calc::ComputeVovovPanel({0, 0, 0, 0, 0, 0}).Fault);
}

TEST(ComputeBatteryCapacity, NarrowsToSubnormalsWithoutFault) {
  // 1e-320 is subnormal: the product keeps all 53 bits until the one final
  // rounding onto the subnormal grid.
  const calc::PhaseResult r = calc::ComputeBatteryCapacity({1e-300, 1e-20, 1, 1, 0, 100});
  ASSERT_FALSE(r.Fault);
  EXPECT_EQ(1e-320, r.Value);
  // Far below the smallest subnormal the result is a zero of its sign.
  const calc::PhaseResult z = calc::ComputeBatteryCapacity({-1e-300, 1e-300, 1e300, 1, 0, 100});
  ASSERT_FALSE(z.Fault);
  EXPECT_EQ(0.0, z.Value);
  EXPECT_TRUE(std::signbit(z.Value));
}

}  // namespace
