// Reading box texts as numbers.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/sizing.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

// Bit equality, so that -0 and 0 differ.
::testing::AssertionResult SameBits(double expected, double actual) {
  if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected " << expected << " (bits " << std::hex
         << std::bit_cast<std::uint64_t>(expected) << "), got " << actual << " (bits "
         << std::bit_cast<std::uint64_t>(actual) << ")";
}

struct ReadCase {
  std::string text;
  double expected;
};

class ReadNumberTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTable, ReadsTheLeadingNumber) {
  EXPECT_TRUE(SameBits(GetParam().expected, calc::ReadNumber(GetParam().text)))
      << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Plain, ReadNumberTable,
                         ::testing::Values(ReadCase{"", 0.0}, ReadCase{"0", 0.0},
                                           ReadCase{"100", 100.0}, ReadCase{"4.5", 4.5},
                                           ReadCase{".5", 0.5}, ReadCase{"5.", 5.0},
                                           ReadCase{"+7", 7.0}, ReadCase{"-2.25", -2.25},
                                           ReadCase{"-0", -0.0}, ReadCase{"007", 7.0},
                                           ReadCase{"0.1", 0.1}, ReadCase{"1.45", 1.45},
                                           ReadCase{"1.2.3", 1.2}));

INSTANTIATE_TEST_SUITE_P(TrailingText, ReadNumberTable,
                         ::testing::Values(ReadCase{"12V", 12.0}, ReadCase{"12 V", 12.0},
                                           ReadCase{"1,000", 1.0}, ReadCase{"abc", 0.0},
                                           ReadCase{"V12", 0.0}, ReadCase{".", 0.0},
                                           ReadCase{"-", 0.0}, ReadCase{"+-5", 0.0},
                                           ReadCase{"--5", 0.0}, ReadCase{"5-", 5.0},
                                           ReadCase{"3%", 3.0}));

INSTANTIATE_TEST_SUITE_P(Blanks, ReadNumberTable,
                         ::testing::Values(ReadCase{" 2 45 7", 2457.0}, ReadCase{"1 000", 1000.0},
                                           ReadCase{"- 5", -5.0}, ReadCase{"\t\r\n 42 \n", 42.0},
                                           ReadCase{"1 . 5", 1.5}, ReadCase{"1.5 e 2", 150.0},
                                           ReadCase{"1e - 2", 0.01}, ReadCase{"   ", 0.0},
                                           // A no-break space is not a blank: it ends the number.
                                           ReadCase{"1\xC2\xA0"
                                                    "000",
                                                    1.0}));

INSTANTIATE_TEST_SUITE_P(
    Exponents, ReadNumberTable,
    ::testing::Values(ReadCase{"1.5e2", 150.0}, ReadCase{"1.5E2", 150.0}, ReadCase{"1.5D2", 150.0},
                      ReadCase{"1.5d2", 150.0}, ReadCase{"2e-3", 0.002}, ReadCase{"2E+3", 2000.0},
                      ReadCase{"12e", 12.0}, ReadCase{"12e+", 12.0}, ReadCase{"12e-", 12.0},
                      ReadCase{"12x3", 12.0}, ReadCase{"e5", 0.0}, ReadCase{".e5", 0.0},
                      ReadCase{"1e0005", 1e5}, ReadCase{"0e999999999999999999999", 0.0},
                      ReadCase{"1e2e3", 100.0}));

INSTANTIATE_TEST_SUITE_P(
    NotNumbers, ReadNumberTable,
    ::testing::Values(ReadCase{"&H10", 0.0}, ReadCase{"0x10", 0.0}, ReadCase{"inf", 0.0},
                      ReadCase{"-inf", 0.0}, ReadCase{"nan", 0.0}, ReadCase{"Infinity", 0.0},
                      ReadCase{"NaN(1)", 0.0},
                      // Arabic-Indic and full-width digits are not digits here.
                      ReadCase{"\xD9\xA3", 0.0}, ReadCase{"\xEF\xBC\x95", 0.0},
                      ReadCase{"1\xEF\xBC\x95", 1.0}));

INSTANTIATE_TEST_SUITE_P(
    Extremes, ReadNumberTable,
    ::testing::Values(ReadCase{"1.7976931348623157e308", kMax},
                      // Rounds down to the largest double rather than overflowing.
                      ReadCase{"1.7976931348623158e308", kMax},
                      ReadCase{"1.7976931348623159e308", kInf}, ReadCase{"1e309", kInf},
                      ReadCase{"-1e309", -kInf}, ReadCase{"1e99999999999999999999999", kInf},
                      ReadCase{"4.9e-324", kMinSub},
                      // Just above and just below half the smallest subnormal.
                      ReadCase{"2.4703282292062328e-324", kMinSub},
                      ReadCase{"2.4703282292062327e-324", 0.0}, ReadCase{"-1e-400", -0.0},
                      ReadCase{"1e-99999999999999999999999", 0.0},
                      ReadCase{"2.2250738585072011e-308", 2.225073858507201e-308},
                      ReadCase{"2.2250738585072014e-308", std::numeric_limits<double>::min()}));

TEST(ReadNumber, HugeDigitStringsRoundCorrectly) {
  // 5,000 digits: 0.000...0001 scaled back up to 1.
  EXPECT_EQ(1.0, calc::ReadNumber("0." + std::string(4999, '0') + "1e5000"));
  // 1 followed by 5,000 zeros overflows; with the point moved it is 1.
  EXPECT_EQ(kInf, calc::ReadNumber("1" + std::string(5000, '0')));
  EXPECT_EQ(1.0, calc::ReadNumber("1" + std::string(5000, '0') + "e-5000"));
  // A long run of digits just above a rounding tie must round up: 1 + 2^-53
  // is the tie between 1 and the next double, and any further digit breaks it.
  const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(1.0, calc::ReadNumber(tie));
  EXPECT_EQ(std::nextafter(1.0, 2.0), calc::ReadNumber(tie + std::string(5000, '0') + "1"));
  // Leading zeros do not count towards the magnitude.
  EXPECT_EQ(2.5, calc::ReadNumber(std::string(5000, '0') + "2.5"));
  // Blanks between every digit are skipped.
  std::string spaced;
  for (int i = 0; i < 2000; ++i) spaced += "9 ";
  EXPECT_EQ(kInf, calc::ReadNumber(spaced));
}

TEST(ReadNumber, IgnoresTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(1.5, calc::ReadNumber("1.5"));
  EXPECT_EQ(1.0, calc::ReadNumber("1,5"));
  EXPECT_EQ("1.5", calc::FormatNumber(1.5));
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
