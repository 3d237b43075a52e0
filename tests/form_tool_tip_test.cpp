// What a tooltip shows of a text: the whole of a short one, the beginning,
// an ellipsis and the length of a long one, never cut inside a character.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "form/commands.h"
#include "form/tool_tip.h"

namespace {

std::string Times(std::size_t n, std::string_view piece) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text.append(piece);
  return text;
}

struct ToolTipCase {
  const char* name;
  std::string text;
  std::string shown;
};

void PrintTo(const ToolTipCase& c, std::ostream* os) { *os << c.name; }

class ToolTipTable : public ::testing::TestWithParam<ToolTipCase> {};

TEST_P(ToolTipTable, ShowsTheWholeOfAShortTextAndTheBeginningOfALongOne) {
  EXPECT_EQ(GetParam().shown, form::ToolTipText(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ToolTipTable,
    ::testing::Values(
        ToolTipCase{"Empty", "", ""},
        ToolTipCase{"AResult", "333.333333333333", "333.333333333333"},
        ToolTipCase{"MarkupAsItStands", "<h1>PAID</h1>", "<h1>PAID</h1>"},
        ToolTipCase{"HundredCharacters", Times(100, "7"), Times(100, "7")},
        ToolTipCase{"HundredAndOne", Times(101, "7"), Times(80, "7") + "\u2026 (101 characters)"},
        ToolTipCase{"PastedDigits", Times(4100, "5"), Times(80, "5") + "\u2026 (4100 characters)"},
        // Counted and cut by characters, not bytes.
        ToolTipCase{"HundredTwoByteCharacters", Times(100, "\u00e9"), Times(100, "\u00e9")},
        ToolTipCase{"LongFourByteCharacters", Times(150, "\U0001F600"),
                    Times(80, "\U0001F600") + "\u2026 (150 characters)"},
        ToolTipCase{"CutBeforeAWideCharacter", Times(79, "1") + "\u20ac" + Times(40, "2"),
                    Times(79, "1") + "\u20ac\u2026 (120 characters)"}));

// After a failed OK the battery box keeps what it held, of any length, and
// its tooltip repeats only the beginning of it.
TEST(OkToolTip, ShortensTheTextThatAFailedOkKeeps) {
  const std::string kept = Times(1'000'000, "9");
  const std::array<std::string_view, form::kBoxes.size()> texts = {"", "", "", "",
                                                                   "", "", "", kept};
  const form::Command done = form::Ok(texts);
  ASSERT_TRUE(done.report);
  bool tipped = false;
  for (const form::BoxChange& c : done.changes) {
    if (c.box != form::kBatteryBox || c.change != form::Change::SetToolTip) continue;
    EXPECT_EQ(Times(80, "9") + "\u2026 (1000000 characters)", c.text);
    tipped = true;
  }
  EXPECT_TRUE(tipped);
}

}  // namespace
