// Fitting the form into a work area: which bars appear and what the window
// then shows, how far the view may move, and where it moves to bring a
// control into view.
#include <gtest/gtest.h>

#include <ostream>

#include "form/screen_fit.h"

namespace {

using form::Extent;
using form::FitToRoom;
using form::Offset;
using form::ScreenFit;
using form::Span;

constexpr Extent kBars{17, 15};

struct FitCase {
  const char* name;
  Extent content, room, bars;
  bool horizontal, vertical;
  Extent view, client;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTable, ShowsBarsWhereTheFormDoesNotFit) {
  const FitCase& c = GetParam();
  const ScreenFit fit = FitToRoom(c.content, c.room, c.bars);
  EXPECT_EQ(fit.scrollsHorizontally, c.horizontal);
  EXPECT_EQ(fit.scrollsVertically, c.vertical);
  EXPECT_EQ(fit.Scrolls(), c.horizontal || c.vertical);
  EXPECT_EQ(fit.content, c.content);
  EXPECT_EQ(fit.view, c.view);
  EXPECT_EQ(fit.client, c.client);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, FitTable,
    ::testing::Values(
        FitCase{"Roomier", {600, 500}, {800, 700}, kBars, false, false, {600, 500}, {600, 500}},
        FitCase{"Exactly", {800, 700}, {800, 700}, kBars, false, false, {800, 700}, {800, 700}},
        FitCase{"TallerOnly", {600, 900}, {800, 700}, kBars, false, true, {600, 700}, {617, 700}},
        // The vertical bar leaves the form just its width.
        FitCase{"TallerBarJustFits",
                {783, 900},
                {800, 700},
                kBars,
                false,
                true,
                {783, 700},
                {800, 700}},
        // One pixel more and the vertical bar makes it too wide as well.
        FitCase{"TallerBarMakesItWide",
                {784, 900},
                {800, 700},
                kBars,
                true,
                true,
                {783, 685},
                {800, 700}},
        FitCase{"WiderOnly", {1000, 500}, {800, 700}, kBars, true, false, {800, 500}, {800, 515}},
        FitCase{"WiderBarJustFits",
                {1000, 685},
                {800, 700},
                kBars,
                true,
                false,
                {800, 685},
                {800, 700}},
        FitCase{"WiderBarMakesItTall",
                {1000, 686},
                {800, 700},
                kBars,
                true,
                true,
                {783, 685},
                {800, 700}},
        FitCase{
            "LargerBothWays", {1200, 1300}, {800, 700}, kBars, true, true, {783, 685}, {800, 700}},
        // Bars that overlay the content take no room from the other side.
        FitCase{"OverlayBars", {900, 700}, {800, 700}, {0, 0}, true, false, {800, 700}, {800, 700}},
        FitCase{"RoomSmallerThanABar", {100, 100}, {10, 10}, kBars, true, true, {1, 1}, {18, 16}},
        FitCase{"NoRoom", {100, 100}, {0, -5}, kBars, true, true, {1, 1}, {18, 16}}),
    [](const auto& row) { return std::string(row.param.name); });

struct ClampCase {
  const char* name;
  Offset offset, clamped;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ClampTable : public ::testing::TestWithParam<ClampCase> {};

// A 1000 x 900 form in a 783 x 685 view.
const ScreenFit kScrolling = FitToRoom({1000, 900}, {800, 700}, kBars);

TEST_P(ClampTable, KeepsTheViewWithinTheForm) {
  EXPECT_EQ(kScrolling.Limit(), (Offset{217, 215}));
  EXPECT_EQ(kScrolling.Clamped(GetParam().offset), GetParam().clamped);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ClampTable,
                         ::testing::Values(ClampCase{"Start", {0, 0}, {0, 0}},
                                           ClampCase{"Inside", {100, 200}, {100, 200}},
                                           ClampCase{"AtTheLimit", {217, 215}, {217, 215}},
                                           ClampCase{"PastTheLimit", {218, 1000}, {217, 215}},
                                           ClampCase{"BeforeTheStart", {-1, -300}, {0, 0}},
                                           ClampCase{"Mixed", {-5, 216}, {0, 215}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ScreenFit, AFittingFormNeverMoves) {
  const ScreenFit fit = FitToRoom({600, 500}, {800, 700}, kBars);
  EXPECT_EQ(fit.Limit(), (Offset{0, 0}));
  EXPECT_EQ(fit.Clamped({40, -40}), (Offset{0, 0}));
  EXPECT_EQ(fit.Showing({0, 0}, {500, 450, 590, 495}, 8), (Offset{0, 0}));
}

struct ShowCase {
  const char* name;
  Offset from;
  Span control;
  Offset to;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowTable : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowTable, BringsTheControlIntoView) {
  const ShowCase& c = GetParam();
  EXPECT_EQ(kScrolling.Showing(c.from, c.control, 8), c.to);
}

// The view is 783 x 685 and may start anywhere up to (217, 215).
INSTANTIATE_TEST_SUITE_P(
    Controls, ShowTable,
    ::testing::Values(ShowCase{"AlreadyInView", {50, 60}, {100, 100, 200, 130}, {50, 60}},
                      ShowCase{"TouchingTheViewsEdges", {50, 60}, {50, 60, 833, 745}, {50, 60}},
                      // Below: its bottom comes in with a margin beneath it.
                      ShowCase{"Below", {0, 0}, {100, 700, 200, 730}, {0, 53}},
                      ShowCase{"Above", {0, 200}, {100, 100, 200, 130}, {0, 92}},
                      // Nearly as tall as the view: less margin, so that its bottom shows.
                      ShowCase{
                          "AboveNearlyAsTallAsTheView", {0, 200}, {100, 100, 200, 780}, {0, 95}},
                      ShowCase{"RightOf", {0, 0}, {800, 100, 900, 130}, {125, 0}},
                      ShowCase{"LeftOf", {200, 0}, {100, 100, 150, 130}, {92, 0}},
                      ShowCase{"BelowAndRight", {0, 0}, {850, 650, 950, 690}, {175, 13}},
                      // Where the margin would pass the form's edge, the view stops there.
                      ShowCase{"NearTheStart", {100, 100}, {4, 3, 50, 40}, {0, 0}},
                      ShowCase{"NearTheEnd", {0, 0}, {900, 860, 998, 899}, {217, 215}},
                      // Taller than the view: its top shows, not its bottom.
                      ShowCase{"TallerThanTheView", {0, 0}, {100, 100, 200, 890}, {0, 100}},
                      ShowCase{"OffsetOutOfRange", {-20, 999}, {100, 300, 200, 330}, {0, 215}}),
    [](const auto& row) { return std::string(row.param.name); });

// Wherever the view starts, a control that fits the view shows whole after
// it is brought in, and one already in view does not move it.
TEST(ScreenFit, EveryControlThatFitsComesWhollyIntoView) {
  for (const Extent room : {Extent{300, 200}, Extent{783, 685}, Extent{999, 20}, Extent{500, 50}}) {
    const ScreenFit fit = FitToRoom({1000, 900}, room, kBars);
    for (int x = 0; x <= fit.Limit().x; x += 37) {
      for (int y = 0; y <= fit.Limit().y; y += 41) {
        for (const Span c :
             {Span{0, 0, 10, 10}, Span{500, 420, 560, 460}, Span{990, 880, 1000, 900},
              Span{120, 840, 300, 890}, Span{200, 300, 260, 330}}) {
          if (c.right - c.left > fit.view.width || c.bottom - c.top > fit.view.height) continue;
          const Offset to = fit.Showing({x, y}, c, form::kIntoViewMargin);
          SCOPED_TRACE(testing::Message() << room.width << "x" << room.height << " from " << x
                                          << "," << y << " control at " << c.left << "," << c.top);
          EXPECT_LE(to.x, c.left);
          EXPECT_GE(to.x + fit.view.width, c.right);
          EXPECT_LE(to.y, c.top);
          EXPECT_GE(to.y + fit.view.height, c.bottom);
          EXPECT_EQ(fit.Clamped(to), to);
          const bool inView = x <= c.left && x + fit.view.width >= c.right && y <= c.top &&
                              y + fit.view.height >= c.bottom;
          if (inView) {
            EXPECT_EQ(to, (Offset{x, y}));
          }
        }
      }
    }
  }
}

}  // namespace
