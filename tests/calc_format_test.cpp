// Turning results into box texts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "calc/sizing.h"

namespace {

struct FormatCase {
  double value;
  std::string expected;
};

// The value in hexadecimal (every bit of it) and the text it must give.
void PrintTo(const FormatCase& c, std::ostream* os) {
  char hex[40];
  std::snprintf(hex, sizeof hex, "%a", c.value);
  *os << hex << " as \"" << c.expected << '"';
}

class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, GivesTheGeneralForm) {
  EXPECT_EQ(GetParam().expected, calc::FormatNumber(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTable,
    ::testing::Values(
        FormatCase{0.0, "0"}, FormatCase{-0.0, "0"}, FormatCase{250.0, "250"},
        FormatCase{-250.0, "-250"}, FormatCase{188.49999999999997, "188.5"},
        FormatCase{333.3333333333333, "333.333333333333"},
        FormatCase{670.2222222222224, "670.222222222222"}, FormatCase{0.1, "0.1"},
        FormatCase{0.0001, "0.0001"}, FormatCase{0.00001, "1E-05"},
        FormatCase{0.000012345, "1.2345E-05"}, FormatCase{123456789012345.0, "123456789012345"},
        FormatCase{999999999999999.0, "999999999999999"},
        // Rounds to 16 digits, so it turns to exponent form.
        FormatCase{999999999999999.5, "1E+15"}, FormatCase{1e15, "1E+15"},
        FormatCase{1.5e15, "1.5E+15"}, FormatCase{1.885e300, "1.885E+300"},
        FormatCase{std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        FormatCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        FormatCase{std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        FormatCase{-1e-300, "-1E-300"}, FormatCase{1.0 / 3.0, "0.333333333333333"},
        // The exponent form starts below 1E-4 as rounded to 15 digits.
        FormatCase{9.999999999999999e-05, "0.0001"},
        FormatCase{9.99999999999994e-05, "9.99999999999994E-05"}, FormatCase{-0.00001, "-1E-05"},
        FormatCase{1e16, "1E+16"}, FormatCase{12345678901234567890.0, "1.23456789012346E+19"}));

// The C library's printf is an independent implementation of the same form.
TEST(FormatNumber, AgreesWithPrintfOverRandomBitPatterns) {
  std::mt19937_64 rng(20261222);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::bit_cast<double>(rng());
    if (!std::isfinite(v) || v == 0) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15G", v);
    ASSERT_EQ(expected, calc::FormatNumber(v)) << std::hexfloat << v;
  }
  // Values near the switch to exponent form and near 15-digit ties.
  for (int exp10 = -8; exp10 <= 17; ++exp10) {
    for (double mantissa : {1.0, 9.999999999999995, 9.9999999999999947, 5.0000000000000005}) {
      const double v = mantissa * std::pow(10.0, exp10);
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.15G", v);
      EXPECT_EQ(expected, calc::FormatNumber(v)) << v;
    }
  }
}

// Values whose 15-digit rounding is decided beyond the 15th digit: on either
// side of a midpoint between two 15-digit neighbours, and exact midpoints,
// across the fixed and the exponent forms.
TEST(FormatNumber, AgreesWithPrintfNearFifteenDigitMidpoints) {
  std::mt19937_64 rng(20261223);
  std::uniform_int_distribution<std::uint64_t> fifteen(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> exponent(-120, 120);
  auto check = [](double v) {
    for (double x : {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v), -v}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.15G", x);
      ASSERT_EQ(expected, calc::FormatNumber(x)) << std::hexfloat << x;
    }
  };
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t digits = fifteen(rng);
    // The decimal midpoint itself, read by the C library.
    const std::string midpoint = std::to_string(digits) + "5e" + std::to_string(exponent(rng));
    check(std::strtod(midpoint.c_str(), nullptr));
    // Midpoints that are doubles: a 15-digit integer and a half, and a
    // 16-digit integer below 2^53.
    check(static_cast<double>(digits) + 0.5);
    if (digits * 10 + 5 < (std::uint64_t{1} << 53)) check(static_cast<double>(digits * 10 + 5));
  }
}

}  // namespace
