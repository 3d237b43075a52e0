// Texts that go on where their reading stopped in a way a person reads as part
// of the same number, and the words that say so after OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/commands.h"
#include "form/fault_message.h"
#include "form/misreading_message.h"

namespace {

using calc::SizingField;

// The road example with one box typed otherwise.
struct MisreadCase {
  // Printed through PrintTo when a row fails. The suite below is given no name generator, so gtest
  // numbers its tests, and this is what tells one row from another.
  const char* name;
  // Used as an index into the texts, so its value must stay below calc::kSizingFieldCount.
  SizingField box;
  std::string text;
  std::string line;  // empty: nothing to say
};

void PrintTo(const MisreadCase& c, std::ostream* os) { *os << c.name; }

// Six plain ASCII numbers in the order of SizingField, none of which gives a message by itself.
// Whatever a test then reads in the message comes from the text it typed over one of them.
std::array<std::string, calc::kSizingFieldCount> Road() {
  return {"100", "5", "5", "12", "3", "50"};
}

// The views only borrow the strings in texts, which must therefore outlive the call.
std::string MessageFor(const std::array<std::string, calc::kSizingFieldCount>& texts) {
  std::array<std::string_view, calc::kSizingFieldCount> views;
  for (std::size_t i = 0; i < views.size(); ++i) views[i] = texts[i];
  // The message needs both the texts and what was read from them, so both arguments come from the
  // same views. A calculation that fails still gets its line: the rows with a voltage read as 0
  // expect one.
  return form::MisreadingMessage(views, calc::Calculate(views));
}

class MisreadingTable : public ::testing::TestWithParam<MisreadCase> {};

TEST_P(MisreadingTable, NamesTheBoxOrSaysNothing) {
  auto texts = Road();
  // For kHours and "1,5" the texts become 100, 1,5, 5, 12, 3, 50.
  texts[static_cast<std::size_t>(GetParam().box)] = GetParam().text;
  // Compares the whole message, so a line about one of the five untouched boxes fails the row too,
  // and an empty line demands complete silence.
  EXPECT_EQ(GetParam().line, MessageFor(texts));
}

// The table types into these four boxes; the other two keep their text from Road.
constexpr auto kPower = SizingField::TotalPower;
constexpr auto kHours = SizingField::WorkingTime;
constexpr auto kVolts = SizingField::BatteryVoltage;
constexpr auto kDod = SizingField::BatteryDod;

// Parentheses are needed: in braces the two arguments would be taken as a list of characters.
// Behind "1,5" it makes a text of 10,000,003 bytes.
const std::string kTenMegabytesOfFives(10'000'000, '5');

INSTANTIATE_TEST_SUITE_P(
    Texts, MisreadingTable,
    ::testing::Values(
        MisreadCase{"DecimalComma", kHours, "1,5",
                    "Working Time/day holds 1,5 and was read as 1: a comma ends a number; type "
                    "1.5."},
        MisreadCase{"CommaGroupsThousands", kPower, "1,000",
                    "Total Power holds 1,000 and was read as 1: a comma ends a number; type 1000."},
        MisreadCase{"NoBreakSpace", kPower, "1\u00A0000",
                    "Total Power holds 1\u00A0000 and was read as 1: a no-break space ends a "
                    "number; type 1000."},
        MisreadCase{"IdeographicSpace", kPower, "1\u3000000",
                    "Total Power holds 1\u3000000 and was read as 1: an ideographic space ends a "
                    "number; type 1000."},
        MisreadCase{"NarrowNoBreakSpace", kPower, "1\u202F000",
                    "Total Power holds 1\u202F000 and was read as 1: a narrow no-break space ends "
                    "a number; type 1000."},
        MisreadCase{"ThinSpace", kPower, "1\u2009000",
                    "Total Power holds 1\u2009000 and was read as 1: a thin space ends a number; "
                    "type 1000."},
        MisreadCase{"SwissGrouping", kPower, "1'000",
                    "Total Power holds 1'000 and was read as 1: an apostrophe ends a number; type "
                    "1000."},
        // Only the ASCII digits are read: "12" is 0 here, and divides by zero.
        MisreadCase{"FullwidthDigits", kVolts, "\uFF11\uFF12",
                    "Battery Voltage holds \uFF11\uFF12 and was read as 0: only the digits 0 to 9 "
                    "are read; type 12."},
        MisreadCase{"ArabicIndicDigits", kVolts, "\u0661\u0662",
                    "Battery Voltage holds \u0661\u0662 and was read as 0: only the digits 0 to 9 "
                    "are read; type 12."},
        MisreadCase{"OtherDigitAfterAscii", kVolts, "1\u0662",
                    "Battery Voltage holds 1\u0662 and was read as 1: only the digits 0 to 9 are "
                    "read; type 12."},
        MisreadCase{"SecondPoint", kHours, "1.5.3",
                    "Working Time/day holds 1.5.3 and was read as 1.5: a second point ends a "
                    "number."},
        MisreadCase{"PointsGroupThousands", kPower, "1.000.000",
                    "Total Power holds 1.000.000 and was read as 1: a second point ends a number; "
                    "type 1000000."},
        MisreadCase{"PointsGroupCommaDecimal", kPower, "1.000,5",
                    "Total Power holds 1.000,5 and was read as 1: a comma ends a number; type "
                    "1000.5."},
        MisreadCase{"CommaFirst", kHours, ",5",
                    "Working Time/day holds ,5 and was read as 0: a comma ends a number; type "
                    "0.5."},
        MisreadCase{"NegativeDecimalComma", kDod, "-1,5",
                    "Battery DOD holds -1,5 and was read as -1: a comma ends a number; type -1.5."},
        MisreadCase{"ControlCharactersShownAsSpaces", kHours, "1,5\nh",
                    "Working Time/day holds 1,5 h and was read as 1: a comma ends a number; type "
                    "1.5."},
        // Too long to spell out or to show whole.
        MisreadCase{"TenMegabytes", kPower, "1,5" + kTenMegabytesOfFives,
                    "Total Power holds 1,555555555555555555555\u2026 and was read as 1: a comma "
                    "ends a number."},
        // Units, words and plain spaces say nothing, nor does a comma or a
        // point that no digit follows, nor a text without digits.
        MisreadCase{"Unit", kVolts, "12V", ""}, MisreadCase{"UnitAfterBlank", kDod, "50 %", ""},
        MisreadCase{"Words", kHours, "5 hours", ""}, MisreadCase{"PlainSpace", kPower, "1 000", ""},
        MisreadCase{"CommaAtTheEnd", kHours, "1,", ""},
        MisreadCase{"CommaThenWords", kVolts, "12, four in parallel", ""},
        MisreadCase{"NoBreakSpaceThenUnit", kVolts, "12\u00A0V", ""},
        MisreadCase{"NoDigits", kPower, "abc", ""}, MisreadCase{"DecimalPoint", kHours, "1.5", ""},
        MisreadCase{"TenMegabytesRead", kPower, kTenMegabytesOfFives.substr(0, 100) + " W", ""}));

// The boxes are filled last one first, so the expected order can't come from the order of typing.
// A single line break parts the lines, and none follows the last.
TEST(MisreadingMessage, NamesEachBoxInTheOrderOfTheForm) {
  auto texts = Road();
  texts[5] = "50,5";
  texts[1] = "1,5";
  EXPECT_EQ(MessageFor(texts),
            "Working Time/day holds 1,5 and was read as 1: a comma ends a number; type 1.5.\n"
            "Battery DOD holds 50,5 and was read as 50: a comma ends a number; type 50.5.");
}

// After OK: the results as the rules give them, told to screen readers,
// then the message as the report; with a fault the two are one report, the
// fault first, and nothing is told before it.
TEST(Ok, ReportsWhatWasMisread) {
  // Six inputs, then the two result boxes, still empty.
  const std::array<std::string_view, form::kBoxes.size()> misread = {"100", "1,5", "5", "12",
                                                                     "3",   "50",  "",  ""};
  const form::Command done = form::Ok(misread);
  // ASSERT rather than EXPECT, because the next check dereferences the report.
  ASSERT_TRUE(done.report);
  EXPECT_EQ(*done.report,
            "Working Time/day holds 1,5 and was read as 1: a comma ends a number; type 1.5.");
  // Heard before the report: the figures the boxes now show.
  EXPECT_EQ(done.announcement, "Vovov Panel 37.7 W, Battery Capacity 66.6666666666667 AH");
  // Looks for one equal change anywhere in the list, so neither its place nor the other changes
  // matter here. The box gets the bare number; the unit is only in the announcement.
  EXPECT_NE(std::find(done.changes.begin(), done.changes.end(),
                      form::BoxChange{form::kPanelBox, form::Change::SetText, "37.7"}),
            done.changes.end());

  // The voltage holds digits that aren't ASCII, is read as 0 and makes the calculation divide by
  // zero, so a fault and a misreading meet in one OK.
  const std::array<std::string_view, form::kBoxes.size()> failing = {
      "100", "5", "5", "\u0661\u0662", "3", "50", "", ""};
  const form::Command failed = form::Ok(failing);
  // The six inputs of failing without the result boxes, as Calculate takes them. Keep the two
  // lists alike, since the expected fault text is built from this one.
  const std::array<std::string_view, calc::kSizingFieldCount> inputs = {"100",          "5", "5",
                                                                        "\u0661\u0662", "3", "50"};
  ASSERT_TRUE(failed.report);
  // The fault's own wording is taken from FaultMessage, so this check pins only the order of the
  // two parts, the blank line between them and the misreading line.
  EXPECT_EQ(*failed.report, form::FaultMessage(calc::Calculate(inputs)) +
                                "\n\nBattery Voltage holds \u0661\u0662 and was read as 0: only "
                                "the digits 0 to 9 are read; type 12.");
  EXPECT_FALSE(failed.announcement);  // nothing computed to tell: the report is all

  // Reading stops early in "5 h", "12V" and "50 %" as well, but no further digit follows, so
  // nothing was misread.
  const std::array<std::string_view, form::kBoxes.size()> plain = {"100", "5 h",  "5", "12V",
                                                                   "3",   "50 %", "",  ""};
  const form::Command fine = form::Ok(plain);
  EXPECT_FALSE(fine.report);
  // Shows that the results were computed and told, so the missing report means there was nothing
  // to say.
  EXPECT_TRUE(fine.announcement);
}

}  // namespace
