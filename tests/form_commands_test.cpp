// What OK and Clear change, without a toolkit: the changes in order, the
// state they leave the eight boxes in, and the report.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/commands.h"
#include "form/fault_message.h"

namespace {

using form::BoxChange;
using form::Change;
using form::kBatteryBox;
using form::kPanelBox;

// One index numbers a box throughout: in Texts, in the array Applied returns and in
// BoxChange::box. The inputs take the first positions, so Inputs copies them index for index and
// the table test hands the leading span to calc::Calculate.
constexpr std::size_t kBoxCount = form::kBoxes.size();
using Texts = std::array<std::string_view, kBoxCount>;

// A box as a builder leaves it after applying the changes one by one.
struct Box {
  std::string text, toolTip;
  bool fromBeginning = false;
  // Counts each SetText, even one that writes the text already there, so an input rewritten with
  // its own value is still noticed.
  int textsSet = 0;
};

// Replays the changes in order on boxes that start with the given texts, empty tooltips and no
// beginning shown. Order matters: a SetText after ShowBeginning clears fromBeginning again.
std::array<Box, kBoxCount> Applied(const Texts& before, const form::Command& command) {
  std::array<Box, kBoxCount> boxes;
  for (std::size_t i = 0; i < kBoxCount; ++i) boxes[i].text = before[i];
  for (const BoxChange& c : command.changes) {
    // at() throws on an index outside the eight boxes, which fails the test instead of writing
    // past the array.
    Box& box = boxes.at(c.box);
    switch (c.change) {
      case Change::SetText:
        box.text = c.text;
        box.fromBeginning = false;  // a set text leaves the cursor at its end
        ++box.textsSet;
        break;
      case Change::ShowBeginning:
        box.fromBeginning = true;
        break;
      case Change::SetToolTip:
        box.toolTip = c.text;
        break;
    }
  }
  return boxes;
}

// The result holds views, so the strings behind the arguments must outlive it; the literals passed
// here do.
Texts Inputs(std::array<std::string_view, form::kInputs.size()> inputs, std::string_view panel,
             std::string_view battery) {
  Texts texts{};
  for (std::size_t i = 0; i < inputs.size(); ++i) texts[i] = inputs[i];
  texts[kPanelBox] = panel;
  texts[kBatteryBox] = battery;
  return texts;
}

TEST(Ok, WritesThePlaceholderFirstThenTheResultsThenShowsEveryBeginning) {
  // The expected battery figure fits 100 × 5 × (3 + 1) / (12 × 0.5) = 333.33.
  const Texts road = Inputs({"100", "5", "5", "12", "3", "50"}, "typed over", "typed over");
  std::vector<BoxChange> expected = {{kPanelBox, Change::SetText, "0"},
                                     {kPanelBox, Change::SetText, "188.5"},
                                     {kBatteryBox, Change::SetText, "333.333333333333"}};
  for (std::size_t box = 0; box < kBoxCount; ++box) {
    expected.push_back({box, Change::ShowBeginning, {}});
  }
  expected.push_back({kPanelBox, Change::SetToolTip, "188.5"});
  expected.push_back({kBatteryBox, Change::SetToolTip, "333.333333333333"});
  const form::Command done = form::Ok(road);
  // Comparing the whole list pins the order and also rules out extra changes.
  EXPECT_EQ(expected, done.changes);
  EXPECT_FALSE(done.report);
}

// The texts expected in the result boxes after OK. In the rows below, a reported fault goes with
// no announcement, and a success with one.
struct OkCase {
  const char* name;
  Texts before;
  std::string panel, battery;
  bool reported;
  std::optional<std::string> announcement;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class OkTable : public ::testing::TestWithParam<OkCase> {};

TEST_P(OkTable, LeavesTheBoxesAndReportsAsTheCalculationSays) {
  const OkCase& c = GetParam();
  const form::Command done = form::Ok(c.before);
  const auto after = Applied(c.before, done);
  for (std::size_t i = 0; i < form::kInputs.size(); ++i) {
    EXPECT_EQ(c.before[i], after[i].text) << "OK never changes an input";
    EXPECT_EQ(0, after[i].textsSet);
    EXPECT_TRUE(after[i].toolTip.empty());
  }
  EXPECT_EQ(c.panel, after[kPanelBox].text);
  EXPECT_EQ(c.battery, after[kBatteryBox].text);
  // Applied starts with empty tooltips, so a battery value kept after a fault passes only if the
  // command sets its tooltip too.
  for (const std::size_t result : {kPanelBox, kBatteryBox}) {
    EXPECT_EQ(after[result].text, after[result].toolTip) << "a result is whole in its tooltip";
  }
  for (const Box& box : after) EXPECT_TRUE(box.fromBeginning);
  // The report is the fault's message, whose words the description's own
  // tests pin.
  const calc::CalculationOutcome outcome =
      calc::Calculate(std::span(c.before).first<form::kInputs.size()>());
  EXPECT_EQ(c.reported, done.report.has_value());
  if (c.reported) {
    EXPECT_EQ(form::FaultMessage(outcome), done.report);
  }
  EXPECT_EQ(c.announcement, done.announcement);
}

// The faults stop at different points. HugeInput fails before a panel result exists, so the
// placeholder 0 stays; NoDod and BatteryTooLarge still write the panel and leave the battery box
// as it was.
INSTANTIATE_TEST_SUITE_P(
    Requests, OkTable,
    ::testing::Values(
        OkCase{"Road", Inputs({"100", "5", "5", "12", "3", "50"}, "", ""), "188.5",
               "333.333333333333", false,
               "Vovov Panel 188.5 W, Battery Capacity 333.333333333333 AH"},
        OkCase{"UnitsTyped", Inputs({"100 W", "5h", "5", "12V", "", "50%"}, "x", "y"), "188.5",
               "83.3333333333333", false,
               "Vovov Panel 188.5 W, Battery Capacity 83.3333333333333 AH"},
        OkCase{"Zero", Inputs({"0", "5", "5", "12", "3", "50"}, "", ""), "0", "0", false,
               "Vovov Panel 0 W, Battery Capacity 0 AH"},
        OkCase{"EveryBoxEmpty", Inputs({"", "", "", "", "", ""}, "old panel", "old battery"), "0",
               "old battery", true, std::nullopt},
        OkCase{"NoDod", Inputs({"100", "5", "5", "12", "3", ""}, "", "earlier"), "188.5", "earlier",
               true, std::nullopt},
        OkCase{"HugeInput", Inputs({"100", "1e999", "5", "12", "3", "50"}, "", "earlier"), "0",
               "earlier", true, std::nullopt},
        OkCase{"BatteryTooLarge", Inputs({"1e300", "1e10", "1e10", "1", "0", "100"}, "", ""),
               "1.885E+300", "", true, std::nullopt}));

TEST(Ok, ReadsTheInputsWholeAndNotThroughTheirEnd) {
  // A box's text need not end in a terminator: each text is read within its
  // own bounds.
  const std::string joined = "1005";
  Texts texts = Inputs({"", "5", "5", "12", "3", "50"}, "", "");
  // The view covers only "100" of "1005". Reading on to the terminator would give 1005 and a panel
  // result of about 1894.4 instead of 188.5.
  texts[0] = std::string_view(joined).substr(0, 3);
  const auto after = Applied(texts, form::Ok(texts));
  EXPECT_EQ("188.5", after[kPanelBox].text);
}

TEST(Clear, EmptiesTheEightBoxesInOrderAndDropsTheTooltips) {
  std::vector<BoxChange> expected;
  for (std::size_t box = 0; box < kBoxCount; ++box) expected.push_back({box, Change::SetText, {}});
  // Only the two result boxes lose a tooltip, as they are the only ones OK gives one.
  expected.push_back({kPanelBox, Change::SetToolTip, {}});
  expected.push_back({kBatteryBox, Change::SetToolTip, {}});
  const form::Command done = form::Clear();
  EXPECT_EQ(expected, done.changes);
  EXPECT_FALSE(done.report);
  EXPECT_FALSE(done.announcement);
}

}  // namespace
