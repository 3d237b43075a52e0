// Reading box texts as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// GoogleTest copies a case several times over before any test runs, in
// every process: the text is shared between the copies, so that a text of
// megabytes is built once and never copied.
struct ReadCase {
  ReadCase(std::string t, double e)
      : shared(std::make_shared<const std::string>(std::move(t))), expected(e) {}
  const std::string& text() const { return *shared; }
  std::shared_ptr<const std::string> shared;
  double expected;
};

// Texts of megabytes are shown by their beginning and length; bytes other
// than printable ASCII as \xNN, so that a name stays on one line.
std::string Shown(const std::string& text) {
  std::string shown = "\"";
  for (const char c : text.substr(0, 80)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return shown + (text.size() > 80 ? "...\"" : "\"") + " (" + std::to_string(text.size()) +
         " bytes)";
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << Shown(c.text()); }

class ReadNumberTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTable, ReadsTheLeadingNumber) {
  const std::string& text = GetParam().text();
  EXPECT_TRUE(SameBits(GetParam().expected, calc::ReadNumber(text))) << "text: " << Shown(text);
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

// Only ASCII blanks and digits count: other spaces end the number, other
// digits are text.
INSTANTIATE_TEST_SUITE_P(NotAscii, ReadNumberTable,
                         ::testing::Values(ReadCase{"1\xE3\x80\x80"
                                                    "000",
                                                    1.0},  // an ideographic space
                                           ReadCase{"1\v000", 1.0}, ReadCase{"1\f000", 1.0},
                                           ReadCase{"\xEF\xBC\x91\xEF\xBC\x92",
                                                    0.0},                      // fullwidth 12
                                           ReadCase{"\xD9\xA1\xD9\xA2", 0.0},  // Arabic-Indic 12
                                           ReadCase{"5\xEF\xBC\x90", 5.0}));   // 5, fullwidth 0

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

// The decimal digits of m * 5^k: with "e-k" appended, the exact value of
// m * 2^-k, which for an odd m and k = 1075 lies halfway between two
// subnormals or, for m = 2^53 - 1, between the largest subnormal and the
// smallest normal double. Such ties have up to 767 significant digits.
// Worked in limbs of nine digits, least significant first, times up to
// 5^13 at a time (which keeps a limb's product within 64 bits): every test
// process builds these before it runs a test.
std::string TimesPowerOfFive(std::uint64_t m, int k) {
  constexpr std::uint64_t kLimb = 1'000'000'000;
  std::vector<std::uint64_t> limbs;
  for (; m != 0; m /= kLimb) limbs.push_back(m % kLimb);
  for (int step = 0; k > 0; k -= step) {
    step = std::min(k, 13);
    std::uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= 5;
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t product = limb * factor + carry;
      limb = product % kLimb;
      carry = product / kLimb;
    }
    for (; carry != 0; carry /= kLimb) limbs.push_back(carry % kLimb);
  }
  std::string digits = std::to_string(limbs.back());  // most significant first
  for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    digits.append(9 - part.size(), '0').append(part);
  }
  return digits;
}

// Every character followed by a blank.
std::string Spaced(const std::string& text) {
  std::string out(text.size() * 2, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) out[2 * i] = text[i];
  return out;
}

// Texts of megabytes, where only some of the digits can be kept: the far
// digits must still decide ties, and every digit still counts towards the
// magnitude.
std::vector<ReadCase> HugeCases() {
  constexpr std::size_t kMillions = 2'000'000;
  const std::string zeros(kMillions, '0');
  const std::string nines(kMillions, '9');
  const std::string farExponent = "e-" + std::to_string(1075 + kMillions);
  // 1 + 2^-53, halfway between 1 and the next double; a tie goes to 1.
  const std::string tieAtOne = "1.00000000000000011102230246251565404236316680908203125";
  const double aboveOne = std::nextafter(1.0, 2.0);
  // 2.5 and 2^52 - 0.5 times the smallest subnormal; ties go to 2 and to
  // the smallest normal double.
  const std::string subnormalTie = TimesPowerOfFive(5, 1075);
  const std::string normalTie = TimesPowerOfFive((std::uint64_t{1} << 53) - 1, 1075);
  const double largestSubnormal = std::numeric_limits<double>::min() - kMinSub;
  auto lowered = [&](const std::string& tie) {  // just below it: ...4999...
    return tie.substr(0, tie.size() - 1) + "4" + nines + farExponent;
  };
  // A literal is never put in front of a temporary string here but the
  // string appended to it: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // the insertion that the former inlines.
  return {
      // Halfway cases that a digit millions of places away decides.
      {tieAtOne, 1.0},
      {tieAtOne + zeros, 1.0},
      {tieAtOne + zeros + "1", aboveOne},
      {"-" + tieAtOne + zeros + "1", -aboveOne},
      {tieAtOne.substr(0, tieAtOne.size() - 1) + "4" + nines, 1.0},
      {"9007199254740993." + zeros + "1", 9007199254740994.0},
      {"9007199254740993" + zeros + "1e-" + std::to_string(kMillions + 1), 9007199254740994.0},
      // The first digit beyond the kept ones, and the last kept one.
      {tieAtOne + std::string(800 - 54, '0') + "1", aboveOne},
      {tieAtOne + std::string(800 - 54 - 1, '0') + "1", aboveOne},
      {subnormalTie + "e-1075", 2 * kMinSub},
      {subnormalTie + zeros + "1e-" + std::to_string(1075 + kMillions + 1), 3 * kMinSub},
      {lowered(subnormalTie), 2 * kMinSub},
      {normalTie + "e-1075", std::numeric_limits<double>::min()},
      {lowered(normalTie), largestSubnormal},
      // Millions of leading zeros count for nothing before the point and
      // move the value down after it.
      {zeros + "2.5", 2.5},
      {"0." + zeros + "25e" + std::to_string(kMillions + 1), 2.5},
      {"0." + zeros + "1", 0.0},
      {"-0." + zeros + "1", -0.0},
      {zeros, 0.0},
      // Millions of integer digits overflow unless an exponent brings them
      // back.
      {std::string(kMillions, '7'), kInf},
      {std::string("-").append(kMillions, '7'), -kInf},
      {"1" + zeros + "e-" + std::to_string(kMillions), 1.0},
      {std::string(kMillions, '7') + "e-" + std::to_string(kMillions - 1), 70.0 / 9.0},
      // Blanks between the digits and after them.
      {Spaced(tieAtOne + zeros + "1"), aboveOne},
      {Spaced("1" + zeros + "e-" + std::to_string(kMillions)), 1.0},
      {Spaced(std::string(kMillions, '7')), kInf},
      {std::string("100").append(kMillions, ' '), 100.0},
      {std::string("100").append(kMillions, ' ').append("5"), 1005.0},
      {std::string("1").append(kMillions, '\n').append("\t 2").append(kMillions, ' ').append("V"),
       12.0},
  };
}

INSTANTIATE_TEST_SUITE_P(Huge, ReadNumberTable, ::testing::ValuesIn(HugeCases()));

// Where the reading stops: the rest of the text is not part of the number.
struct LengthCase {
  std::string text;
  std::size_t length;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << Shown(c.text); }

class ReadLeadingNumberTable : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReadLeadingNumberTable, StopsWhereTheNumberEnds) {
  const std::string& text = GetParam().text;
  const calc::NumberRead read = calc::ReadLeadingNumber(text);
  EXPECT_EQ(GetParam().length, read.length) << "text: " << Shown(text);
  EXPECT_TRUE(SameBits(calc::ReadNumber(text), read.value)) << "text: " << Shown(text);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ReadLeadingNumberTable,
    ::testing::Values(LengthCase{"", 0}, LengthCase{"100", 3}, LengthCase{"12V", 2},
                      // Blanks after the digits belong to the number.
                      LengthCase{"12 V", 3}, LengthCase{" -1.5e3x", 7}, LengthCase{"1,5", 1},
                      LengthCase{"1.5.3", 3}, LengthCase{"1'000", 1}, LengthCase{"abc", 0},
                      LengthCase{"  abc", 2}, LengthCase{"- x", 2}, LengthCase{".,5", 1},
                      LengthCase{"1e", 2}, LengthCase{"1 e + 5 %", 8}, LengthCase{"e5", 0},
                      LengthCase{"1\xC2\xA0"
                                 "000",
                                 1},
                      LengthCase{"\xD9\xA1\xD9\xA2", 0},
                      LengthCase{std::string(3'000'000, '7') + ",5", 3'000'000},
                      LengthCase{std::string("1").append(3'000'000, ' ').append("x"), 3'000'001}));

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
