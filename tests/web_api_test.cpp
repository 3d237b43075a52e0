// The page's interface to the window's behaviour: answers that carry
// form::Ok and form::Clear whole, and the contrast the page's fixed colours
// must reach.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "form/colour_rules.h"
#include "form/commands.h"
#include "web/page_api.h"

namespace {

// The answer's fields, read the way the page's script reads them.
std::vector<std::string> Fields(std::string_view answer) {
  // Each field is a decimal byte count, a colon, then that many bytes, with nothing between
  // fields. So "4:text0:" yields "text" and then an empty string: an empty field still takes its
  // place in the list, which the tests' index arithmetic relies on.
  std::vector<std::string> fields;
  while (!answer.empty()) {
    const std::size_t colon = answer.find(':');
    const std::size_t size = std::stoul(std::string(answer.substr(0, colon)));
    fields.emplace_back(answer.substr(colon + 1, size));
    // Skips by the stated size and doesn't search for the next colon, so a text may itself hold
    // colons: for "3:1:2" the size is 3, the field is "1:2" and all 5 bytes are consumed.
    answer.remove_prefix(colon + 1 + size);
  }
  return fields;
}

// A table row's test name.
struct ByName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    // GoogleTest builds the test's full name from this, so names must be unique within a suite and
    // hold no blanks or punctuation.
    return row.param.name;
  }
};

// The boxes are views that own nothing; the table below fills them from string literals, which
// outlive every test.
struct AnswerCase {
  std::string name;
  std::array<std::string_view, form::kBoxes.size()> boxes;
  std::string spoken;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in messages,
// where it would otherwise dump the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class OkAnswerTable : public ::testing::TestWithParam<AnswerCase> {};

// Runs the command directly and again through the encoded answer, then compares the two. The
// answer holds the count of changes, three fields for each change (box, change name, text), the
// report and the spoken text. With 2 changes that makes 1 + 6 + 2 = 9 fields: the second change is
// at 4 to 6, the report at 7, the spoken text at 8.
TEST_P(OkAnswerTable, CarriesEveryChangeTheReportAndWhatIsSpoken) {
  const AnswerCase& c = GetParam();
  const form::Command done = form::Ok(c.boxes);
  const std::vector<std::string> fields = Fields(web::OkAnswer(c.boxes));
  // Stops the test on a mismatch, because the indexes below are computed from the number of
  // changes and could run past the end.
  ASSERT_EQ(fields.size(), 1 + done.changes.size() * 3 + 2);
  ASSERT_EQ(fields[0], std::to_string(done.changes.size()));
  for (std::size_t i = 0; i < done.changes.size(); ++i) {
    EXPECT_EQ(fields[1 + i * 3], std::to_string(done.changes[i].box)) << "change " << i;
    EXPECT_EQ(fields[2 + i * 3], web::ChangeName(done.changes[i].change)) << "change " << i;
    EXPECT_EQ(fields[3 + i * 3], done.changes[i].text) << "change " << i;
  }
  // A command without a report still sends the field, as an empty text.
  EXPECT_EQ(fields[fields.size() - 2], done.report.value_or(""));
  // The expected spoken text comes from the table, not from the command's result.
  EXPECT_EQ(fields.back(), c.spoken);
}

// The euro sign in the last case is one character but three bytes, so a size counted in characters
// would cut it short and misplace every field after it.
INSTANTIATE_TEST_SUITE_P(
    Requests, OkAnswerTable,
    ::testing::Values(AnswerCase{"RoadExample",
                                 {"100", "5", "5", "12", "3", "50", "", ""},
                                 "Vovov Panel 188.5 W, Battery Capacity 333.333333333333 AH"},
                      // The report speaks for a failed OK.
                      AnswerCase{"EveryBoxEmpty", {"", "", "", "", "", "", "", "old"}, ""},
                      AnswerCase{"BatteryDodEmpty", {"100", "5", "5", "12", "3", "", "", ""}, ""},
                      // Lengths count bytes, and texts may hold the separator and digits.
                      AnswerCase{
                          "TextsWithColonsAndUtf8",
                          {"12:5", "5 \xC2\xB0", "5", "12V", "3", "50", "1:2", "\xE2\x82\xAC"},
                          "Vovov Panel 22.62 W, Battery Capacity 40 AH"}),
    ByName());

// The names the page's script knows the changes by.
TEST(ChangeName, IsWhatThePagesScriptReads) {
  // The names are spelled out here because the answer tests compare against ChangeName itself and
  // would still agree if a name changed.
  EXPECT_EQ(web::ChangeName(form::Change::SetText), "text");
  EXPECT_EQ(web::ChangeName(form::Change::ShowBeginning), "beginning");
  EXPECT_EQ(web::ChangeName(form::Change::SetToolTip), "tooltip");
}

// Clear has the same layout as OK, but its last two fields must be empty: nothing to report and
// nothing to speak.
TEST(ClearAnswer, CarriesClearWhole) {
  const form::Command done = form::Clear();
  const std::vector<std::string> fields = Fields(web::ClearAnswer());
  ASSERT_EQ(fields.size(), 1 + done.changes.size() * 3 + 2);
  for (std::size_t i = 0; i < done.changes.size(); ++i) {
    EXPECT_EQ(fields[2 + i * 3], web::ChangeName(done.changes[i].change));
    EXPECT_EQ(fields[3 + i * 3], done.changes[i].text);
  }
  EXPECT_EQ(fields[fields.size() - 2], "");
  EXPECT_EQ(fields.back(), "");
}

struct ColourCase {
  std::string name;
  form::ControlId label;
  std::uint32_t background;
  bool keepsFixedColour;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class FixedColourTable : public ::testing::TestWithParam<ColourCase> {};

TEST_P(FixedColourTable, KeepsItOnlyWhereItReachesWhatTextOfItsSizeNeeds) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(web::ShowsFixedColourOnPage(c.label.control(), c.background), c.keepsFixedColour);
}

constexpr form::ControlId kNote = form::Id("Label24", form::Kind::Label);
constexpr form::ControlId kTitleLine = form::Id("Label1", form::Kind::Label);
constexpr form::ControlId kHeading = form::Id("Label2", form::Kind::Label);
constexpr std::uint32_t kWhite = 0xFFFFFF, kChromiumDark = 0x121212;

// White against 0x121212 is about 18.7:1, so a red at 4:1 on white has about 18.7 / 4 = 4.7:1 on
// the dark background, just past 4.5:1. The title and heading go the other way, passing on white
// and failing on dark.
INSTANTIATE_TEST_SUITE_P(Schemes, FixedColourTable,
                         ::testing::Values(
                             // Red on white is 4:1, short of the 4.5:1 that 9 pt text needs.
                             ColourCase{"NoteOnWhite", kNote, kWhite, false},
                             ColourCase{"NoteOnDark", kNote, kChromiumDark, true},
                             // 15.75 pt bold is large text: 3:1 is enough.
                             ColourCase{"TitleOnWhite", kTitleLine, kWhite, true},
                             ColourCase{"TitleOnDark", kTitleLine, kChromiumDark, false},
                             ColourCase{"HeadingOnWhite", kHeading, kWhite, true},
                             ColourCase{"HeadingOnDark", kHeading, kChromiumDark, false},
                             // A label of no fixed colour has none to keep.
                             ColourCase{"PlainLabel", form::kPanelResult.caption, kWhite, false}),
                         ByName());

// The title and heading give the same results in the table above; this test tells their different
// limits apart.
TEST(NeededContrast, IsTheDescriptionsNeedOrWcagsForTheTextSizeWhicheverIsMore) {
  EXPECT_EQ(web::NeededContrast(kNote.control()), form::kTextContrast);
  EXPECT_EQ(web::NeededContrast(kTitleLine.control()), form::kLargeTextContrast);
  EXPECT_EQ(web::NeededContrast(kHeading.control()), form::kTextContrast);
}

}  // namespace
