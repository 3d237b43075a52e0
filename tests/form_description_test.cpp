// The window's description without a toolkit: the fault report's wording for
// each kind of fault, the boxes' names and units, and the tab order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/boxes.h"
#include "form/colour_rules.h"
#include "form/controls.h"
#include "form/fault_message.h"
#include "form/groups.h"
#include "form/spoken_unit.h"
#include "form/tab_order.h"
#include "form/twips.h"

namespace {

struct FaultCase {
  const char* name;
  calc::CalculationOutcome outcome;
  std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultMessageTable : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultMessageTable, NamesTheFaultTheBoxesAndTheResults) {
  EXPECT_EQ(GetParam().message, form::FaultMessage(GetParam().outcome));
}

using calc::ArithmeticFault;
using calc::CalculationPhase;
using calc::SizingField;

calc::CalculationOutcome Failed(ArithmeticFault fault, CalculationPhase phase,
                                std::vector<SizingField> inputs) {
  calc::CalculationOutcome o;
  o.Fault = fault;
  o.FaultPhase = phase;
  o.FaultInputs = std::move(inputs);
  return o;
}

const std::string kPanelFailed =
    "\nVovov Panel shows 0 and Battery Capacity keeps its earlier value until the calculation "
    "succeeds.";
const std::string kBatteryFailed =
    "\nBattery Capacity keeps its earlier value until the calculation succeeds.";

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultMessageTable,
    ::testing::Values(
        FaultCase{"NoFault", {}, ""},
        FaultCase{"ThreeDivisors",
                  Failed(ArithmeticFault::InvalidOperation, CalculationPhase::VovovPanel,
                         {SizingField::LocalIrradiation, SizingField::BatteryVoltage,
                          SizingField::BatteryDod}),
                  "Invalid operation.\nLocal Vovov Irradiation, Battery Voltage and Battery DOD "
                  "must be a number other than 0." +
                      kPanelFailed},
        FaultCase{"TwoDivisors",
                  Failed(ArithmeticFault::DivisionByZero, CalculationPhase::VovovPanel,
                         {SizingField::LocalIrradiation, SizingField::BatteryDod}),
                  "Division by zero.\nLocal Vovov Irradiation and Battery DOD must be a number "
                  "other than 0." +
                      kPanelFailed},
        FaultCase{"BatteryOnly",
                  Failed(ArithmeticFault::DivisionByZero, CalculationPhase::BatteryCapacity,
                         {SizingField::BatteryDod}),
                  "Division by zero.\nBattery DOD must be a number other than 0." + kBatteryFailed},
        FaultCase{"OneHugeInput",
                  Failed(ArithmeticFault::Overflow, CalculationPhase::Reading,
                         {SizingField::WorkingTime}),
                  "Overflow.\nThe number in Working Time/day is too large." + kPanelFailed},
        FaultCase{"TwoHugeInputs",
                  Failed(ArithmeticFault::Overflow, CalculationPhase::Reading,
                         {SizingField::TotalPower, SizingField::ConsecutiveDays}),
                  "Overflow.\nThe numbers in Total Power and Consecutive Days are too large." +
                      kPanelFailed},
        FaultCase{"PanelTooLarge",
                  Failed(ArithmeticFault::Overflow, CalculationPhase::VovovPanel, {}),
                  "Overflow.\nThe Vovov Panel result is too large." + kPanelFailed},
        FaultCase{"BatteryTooLarge",
                  Failed(ArithmeticFault::Overflow, CalculationPhase::BatteryCapacity, {}),
                  "Overflow.\nThe Battery Capacity result is too large." + kBatteryFailed}));

// What a real calculation reports, end to end through calc::Calculate.
TEST(FaultMessage, OfARealCalculation) {
  const std::string_view empty[calc::kSizingFieldCount] = {};
  EXPECT_EQ(
      "Invalid operation.\nLocal Vovov Irradiation, Battery Voltage and Battery DOD must be a "
      "number other than 0." +
          kPanelFailed,
      form::FaultMessage(calc::Calculate(empty)));
}

struct BoxCase {
  form::BoxDescription box;
  std::string_view boxName, caption, unit, spokenUnit;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.boxName; }

class BoxNames : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxNames, ComeFromTheLabelsBesideTheBox) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(c.boxName, c.box.box.control().name);
  EXPECT_EQ(c.caption, c.box.Caption());
  EXPECT_EQ(c.unit, c.box.Unit());
  EXPECT_EQ(c.spokenUnit, c.box.SpokenUnit());
  EXPECT_FALSE(c.box.CaptionHidesSpokenUnit());
  // The caption stands left of its box (the longest reach 15 twips under it)
  // and the unit right of it, on its line.
  const form::Rect box = c.box.box.control().twips, caption = c.box.caption.control().twips,
                   unit = c.box.unit.control().twips;
  EXPECT_LE(caption.left + caption.width, box.left + 15);
  EXPECT_GE(unit.left, box.left + box.width);
  EXPECT_EQ(box.top, caption.top);
  EXPECT_EQ(box.top, unit.top);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxNames,
    ::testing::Values(
        BoxCase{form::kInputs[0].names, "Text1", "Total Power", "W", "unit W"},
        BoxCase{form::kInputs[1].names, "Text2", "Working Time/day", "Hrs", "unit Hrs"},
        BoxCase{form::kInputs[2].names, "Text3", "Local Vovov Irradiation", "KW/m2", "unit KW/m2"},
        BoxCase{form::kInputs[3].names, "Text4", "Battery Voltage", "V", "unit V"},
        BoxCase{form::kInputs[4].names, "Text5", "Consecutive Days", "Day", "unit Day"},
        BoxCase{form::kInputs[5].names, "Text6", "Battery DOD", "%", "unit %"},
        BoxCase{form::kPanelResult, "Text7", "Vovov Panel", "W", "unit W"},
        BoxCase{form::kBatteryResult, "Text8", "Battery Capacity", "AH", "unit AH"}));

// The check that keeps a spoken unit out of its caption, where Orca would
// swallow it, as it swallowed the bare units.
struct ContainsCase {
  std::string_view name, text, lead, tail;
  bool contains;
};

class ContainsIgnoringCase : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(ContainsIgnoringCase, FindsLeadAndTailTogether) {
  const ContainsCase& c = GetParam();
  EXPECT_EQ(c.contains, form::ContainsIgnoringCase(c.text, c.lead, c.tail));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainsIgnoringCase,
    ::testing::Values(ContainsCase{"BareWInTotalPower", "Total Power", "", "W", true},
                      ContainsCase{"BareDayInConsecutiveDays", "Consecutive Days", "", "Day", true},
                      ContainsCase{"SpokenWNotInTotalPower", "Total Power", "unit ", "W", false},
                      ContainsCase{"AcrossLeadAndTail", "a unit w", "unit ", "W", true},
                      ContainsCase{"LongerThanText", "ab", "abc", "", false},
                      ContainsCase{"AtTheEnd", "xyz", "y", "z", true}),
    [](const ::testing::TestParamInfo<ContainsCase>& row) { return std::string(row.param.name); });

// The section that screen readers name as the focus comes into each box.
TEST(Groups, NameEachBoxsSectionByItsHeading) {
  std::string named;
  for (std::size_t box = 0; box < form::kBoxes.size(); ++box) {
    const form::GroupDescription& group = form::GroupOf(box);
    named += std::string(form::kBoxes[box].box.control().name) + ": " + std::string(group.Name()) +
             " (" + std::string(group.frame.control().name) + ")\n";
  }
  EXPECT_EQ(named,
            "Text1: Loading Data (Shape1)\n"
            "Text2: Loading Data (Shape1)\n"
            "Text3: Vovov Irradiation (Shape2)\n"
            "Text4: Battery Data (Shape3)\n"
            "Text5: Battery Data (Shape3)\n"
            "Text6: Battery Data (Shape3)\n"
            "Text7: Calculation Result (Shape4)\n"
            "Text8: Calculation Result (Shape4)\n");
}

TEST(TabOrder, BoxesThenButtonsThenBanner) {
  std::string names;
  for (const form::ControlId id : form::kTabOrder) {
    names += std::string(id.control().name) + ' ';
  }
  EXPECT_EQ("Text1 Text2 Text3 Text4 Text5 Text6 Text7 Text8 Command1 Command2 Picture1 ", names);
  // Every control that is a window of its own takes the focus.
  std::set<std::size_t> inOrder;
  for (const form::ControlId id : form::kTabOrder) inOrder.insert(id.row);
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const form::Kind kind = form::kControls[row].kind;
    const bool window =
        kind == form::Kind::TextBox || kind == form::Kind::Button || kind == form::Kind::Picture;
    EXPECT_EQ(window, inOrder.count(row) == 1) << form::kControls[row].name;
  }
}

struct PixelCase {
  int twips, dpi, pixels;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
  *os << c.twips << " twips at " << c.dpi << " dpi";
}

class TwipsToPixelsTable : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TwipsToPixelsTable, ScalesWithTheDensity) {
  EXPECT_EQ(GetParam().pixels, form::TwipsToPixels(GetParam().twips, GetParam().dpi));
}

INSTANTIATE_TEST_SUITE_P(ClientArea, TwipsToPixelsTable,
                         ::testing::Values(PixelCase{form::kClientWidthTwips, 96, 592},
                                           PixelCase{form::kClientHeightTwips, 96, 670},
                                           PixelCase{form::kClientWidthTwips, 192, 1184},
                                           PixelCase{form::kClientHeightTwips, 192, 1340},
                                           PixelCase{form::kClientWidthTwips, 144, 888},
                                           PixelCase{-1680, 96, -112}, PixelCase{375, 96, 25},
                                           PixelCase{375, 120, 31}));

// The fixed colours stay where they reach the contrast that their text needs
// against the window's background. Where they do not, the red note takes the
// nearest red that does, and the greys give way to the scheme's text colour.
struct FixedColourCase {
  const char* name;
  std::string_view control;
  std::uint32_t background;
  bool shown;
  // What shows where the fixed colour does not: a colour, or none for the role.
  std::optional<std::uint32_t> instead = std::nullopt;
};

void PrintTo(const FixedColourCase& c, std::ostream* os) { *os << c.name; }

class FixedColourTable : public ::testing::TestWithParam<FixedColourCase> {};

const form::ControlDescription& Row(std::string_view name) {
  const auto row = std::find_if(std::begin(form::kControls), std::end(form::kControls),
                                [&](const form::ControlDescription& s) { return s.name == name; });
  if (row == std::end(form::kControls)) throw std::invalid_argument(std::string(name));
  return *row;
}

TEST_P(FixedColourTable, StaysOnlyWhereItStandsOut) {
  const FixedColourCase& c = GetParam();
  EXPECT_EQ(c.shown, form::ShowsFixedColour(Row(c.control), c.background));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, FixedColourTable,
    ::testing::Values(
        // Red on white comes to 3.998:1, short of the 4.5:1 of 9 pt text.
        FixedColourCase{"RedOnWhite", "Label24", 0xFFFFFF, false, 0xEE0000},
        FixedColourCase{"RedOnAdwaitaDark", "Label24", 0x242424, false, 0xFF4242},
        FixedColourCase{"RedOnChromiumDark", "Label24", 0x121212, true},
        FixedColourCase{"RedOnBlack", "Label24", 0x000000, true},
        FixedColourCase{"RedOnPaleRed", "Label24", 0xFF8080, false, 0x800000},
        // 15.75 pt bold is large text, for which 3:1 is enough.
        FixedColourCase{"DarkGreyTitleOnWhite", "Label1", 0xFFFFFF, true},
        FixedColourCase{"DarkGreyTitleOnBlack", "Label1", 0x000000, false},
        FixedColourCase{"BlackHeadingOnWhite", "Label2", 0xFFFFFF, true},
        FixedColourCase{"BlackHeadingOnDarkGrey", "Label2", 0x242424, false},
        // A control without a fixed colour never shows one.
        FixedColourCase{"CaptionWithoutFixedColour", "Label3", 0xFFFFFF, false}),
    [](const auto& row) { return std::string(row.param.name); });

// What each builder draws: the fixed colour itself where it stands out,
// otherwise the nearest colour of its hue or the role it gives way to, never
// the default.
TEST_P(FixedColourTable, ShowsTheFixedColourTheNearestOfItsHueOrItsRole) {
  const FixedColourCase& c = GetParam();
  const form::ControlDescription& row = Row(c.control);
  const form::Colour shown = form::ShownForeground(row, c.background);
  if (c.shown) {
    EXPECT_EQ(shown.source, form::Colour::Source::Rgb);
    EXPECT_EQ(shown.rgb, row.foreground.rgb);
  } else if (c.instead) {
    EXPECT_EQ(shown.source, form::Colour::Source::Rgb);
    EXPECT_EQ(shown.rgb, *c.instead);
    EXPECT_GE(form::ContrastRatio(shown.rgb, c.background), form::kTextContrast);
  } else {
    EXPECT_EQ(shown.source, row.foreground.source == form::Colour::Source::Rgb
                                ? form::Colour::Source::Role
                                : row.foreground.source);
    EXPECT_EQ(shown.role, row.foreground.role);
  }
}

// Every label needs what WCAG asks of text of its size: 3:1 from 18 pt, or
// 14 pt bold, and 4.5:1 below; the title is the one large text.
TEST(NeededContrast, FollowsTheTextSize) {
  for (const form::ControlDescription& c : form::kControls) {
    if (c.kind != form::Kind::Label) continue;
    EXPECT_EQ(form::NeededContrast(c),
              c.name == "Label1" ? form::kLargeTextContrast : form::kTextContrast)
        << c.name;
  }
}

// The nearest colour that reaches a contrast: the same colour mixed with
// black or white by the smallest share that does it.
struct NearestCase {
  const char* name;
  std::uint32_t colour, background;
  double needed;
  std::uint32_t nearest;
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class NearestColourTable : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestColourTable, MixesTheLeastThatReachesTheContrast) {
  const NearestCase& c = GetParam();
  const std::uint32_t nearest = form::NearestColourReaching(c.colour, c.background, c.needed);
  EXPECT_EQ(nearest, c.nearest) << std::hex << nearest;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, NearestColourTable,
    ::testing::Values(NearestCase{"AlreadyReaches", 0xFF0000, 0x000000, 4.5, 0xFF0000},
                      NearestCase{"HigherBitsIgnored", 0xFFFF0000, 0x000000, 4.5, 0xFF0000},
                      NearestCase{"DarkerOnWhite", 0xFF0000, 0xFFFFFF, 4.5, 0xEE0000},
                      NearestCase{"DarkerStillForMore", 0xFF0000, 0xFFFFFF, 7.0, 0xB60000},
                      NearestCase{"LighterOnDark", 0xFF0000, 0x242424, 4.5, 0xFF4242},
                      NearestCase{"GreenOnWhite", 0x00FF00, 0xFFFFFF, 4.5, 0x008A00},
                      NearestCase{"BlueLighterOnNavy", 0x0066CC, 0x003366, 4.5, 0x5F9FDF},
                      NearestCase{"DarkerOnPaleRed", 0xFF0000, 0xFF8080, 4.5, 0x800000},
                      // Beyond what anything reaches: black stands out more on mid grey.
                      NearestCase{"OutOfReach", 0xFF0000, 0x808080, 22, 0x000000}),
    [](const auto& row) { return std::string(row.param.name); });

// A box's outline is drawn anew where the toolkit's fades into the window:
// the schemes where the outlines vanished, and those where they stay.
struct OutlineCase {
  const char* name;
  std::uint32_t outline, background;
  bool fades;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class OutlineTable : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTable, FadesOnlyWhereItCannotBeSeen) {
  const OutlineCase& c = GetParam();
  EXPECT_EQ(c.fades, form::OutlineFades(c.outline, c.background));
}

INSTANTIATE_TEST_SUITE_P(Schemes, OutlineTable,
                         ::testing::Values(
                             // Windows' classic button shadow on white, 2.6:1, and Fusion's outline
                             // (its light window colour #EFEFEF darkened by 140) on white, 2.4:1.
                             OutlineCase{"ClassicShadowOnWhite", 0xA0A0A0, 0xFFFFFF, false},
                             OutlineCase{"FusionOutlineOnWhite", 0xABABAB, 0xFFFFFF, false},
                             // A dark scheme's shadow next to its window colour: 1.02:1.
                             OutlineCase{"DarkShadowOnDarkWindow", 0x1E1E1E, 0x202020, true},
                             OutlineCase{"WhiteOnWhite", 0xFFFFFF, 0xFFFFFF, true},
                             // High contrast black: a grey shadow on black stands out, 5.3:1.
                             OutlineCase{"GreyOnBlack", 0x808080, 0x000000, false}));

}  // namespace
