// A box's whole text and its line edit's stretch: user actions on a line edit
// that holds only the stretch change the whole text, the selection and the
// clipboard exactly as they would in a line edit holding all of it, and the
// stretch keeps its rules after every action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/text_window.h"
#include "text_window_driver.h"

namespace {

using form::TextWindow;
using text_test::Action;
using text_test::Op;

// No two nearby stretches alike, so that a shifted edit shows.
std::u16string Varied(std::size_t length) {
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += i % 97 == 96 ? u' ' : static_cast<char16_t>(u'a' + (i * 7 + i / 26) % 26);
  }
  return text;
}

std::u16string Emoji(std::size_t count) {
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) text += u"\U0001F600";
  return text;
}

std::vector<Action> Times(int count, const Action& action) {
  return std::vector<Action>(static_cast<std::size_t>(count), action);
}

std::vector<Action> Then(std::vector<std::vector<Action>> parts) {
  std::vector<Action> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Action Type(std::u16string text) { return {Op::Type, std::move(text)}; }
Action Paste(std::u16string text) { return {Op::Paste, std::move(text)}; }
Action Key(Op op, bool extend = false) { return {Op(op), {}, extend}; }

const std::u16string kLong = Varied(20000);
const std::size_t kN = kLong.size();
const std::u16string kFives(4100, u'5');

struct Case {
  const char* name;
  std::vector<Action> steps;
  std::u16string text;       // the whole text afterwards
  std::u16string clipboard;  // afterwards
};

std::vector<Case> Cases() {
  const Action paste{Op::Paste, kLong};
  return {
      {"a long paste, then typed at its end", {paste, Type(u"xy")}, kLong + u"xy", u""},
      {"Home reaches the very start", {paste, Key(Op::Home), Type(u"x")}, u"x" + kLong, u""},
      {"End after Home", {paste, Key(Op::Home), Key(Op::End), Type(u"x")}, kLong + u"x", u""},
      {"typed far from the end", Then({{paste}, Times(3000, Key(Op::Left)), {Type(u"x")}}),
       std::u16string(kLong).insert(kN - 3000, u"x"), u""},
      {"Backspace and Delete far inside",
       Then({{paste, Key(Op::Home)},
             Times(2000, Key(Op::Right)),
             {Key(Op::Backspace), Key(Op::Delete)}}),
       std::u16string(kLong).erase(1999, 2), u""},
      {"Select All and Copy", {paste, Key(Op::SelectAll), Key(Op::Copy)}, kLong, kLong},
      {"Select All and type over", {paste, Key(Op::SelectAll), Type(u"7")}, u"7", u""},
      {"Select All and Delete", {paste, Key(Op::SelectAll), Key(Op::Delete)}, u"", u""},
      {"Shift+Home from near the end, cut",
       Then({{paste}, Times(5, Key(Op::Left)), {Key(Op::Home, true), Key(Op::Cut)}}),
       kLong.substr(kN - 5), kLong.substr(0, kN - 5)},
      {"Shift+End from near the start, copied",
       Then(
           {{paste, Key(Op::Home)}, Times(5, Key(Op::Right)), {Key(Op::End, true), Key(Op::Copy)}}),
       kLong, kLong.substr(5)},
      {"a selection grown past the stretch, deleted",
       Then({{paste, Key(Op::Home)}, Times(6000, Key(Op::Right, true)), {Key(Op::Backspace)}}),
       kLong.substr(6000), u""},
      {"a selection grown past the stretch, typed over",
       Then({{paste, Key(Op::Home)}, Times(6000, Key(Op::Right, true)), {Type(u"z")}}),
       u"z" + kLong.substr(6000), u""},
      {"a selection grown back past the stretch, copied",
       Then({{paste}, Times(6000, Key(Op::Left, true)), {Key(Op::Copy)}}), kLong,
       kLong.substr(kN - 6000)},
      {"pasted inside itself",
       Then({{paste, Key(Op::SelectAll), Key(Op::Copy), Key(Op::Home)},
             Times(3, Key(Op::Right)),
             {Paste(kLong)}}),
       std::u16string(kLong).insert(3, kLong), kLong},
      // Once a long text has shrunk to fit, its line edit holds all of it
      // again: Select All there selects all, not a stretch from the middle.
      {"a long text shrunk to fit, all of it typed over",
       Then({{Paste(kFives)}, Times(4, Key(Op::Backspace)), {Key(Op::SelectAll), Type(u"100")}}),
       u"100", u""},
      {"a long text shrunk to fit, Home",
       Then({{Paste(kFives)}, Times(4, Key(Op::Backspace)), {Key(Op::Home), Type(u"1")}}),
       u"1" + std::u16string(4096, u'5'), u""},
      {"deleted back below the stretch's least", Then({{paste}, Times(1500, Key(Op::Backspace))}),
       kLong.substr(0, kN - 1500), u""},
      // Another program's selection (a message to the box, a reader) is the
      // box's selection: Copy, Cut and Delete take all of it.
      {"a selection made from outside, copied",
       {{Op::SetText, kLong}, {Op::SelectRange, {}, false, 0, 0, kN}, Key(Op::Copy)},
       kLong,
       kLong},
      {"a selection made from outside, deleted",
       {{Op::SetText, kLong}, {Op::SelectRange, {}, false, 0, 0, kN}, Key(Op::Delete)},
       u"",
       u""},
      {"a selection made from outside, cut",
       {{Op::SetText, kLong}, {Op::SelectRange, {}, false, 0, 0, 12000}, Key(Op::Cut)},
       kLong.substr(12000),
       kLong.substr(0, 12000)},
      {"a backward selection made from outside, copied",
       {{Op::SetText, kLong}, {Op::SelectRange, {}, false, 15000, 0, 100}, Key(Op::Copy)},
       kLong,
       kLong.substr(100, 14900)},
      {"a reader's edit at the start of a long text",
       {{Op::SetText, u"12" + kLong}, {Op::Reader, u"9", false, 0, 0}},
       u"912" + kLong,
       u""},
      {"a reader's edit far along",
       {{Op::SetText, kLong}, {Op::Reader, u"ab", false, 15000, 3}},
       std::u16string(kLong).replace(15000, 3, u"ab"),
       u""},
      {"a short paste into a short text", {Paste(u"12"), Key(Op::Left), Paste(u"3")}, u"132", u""},
      {"characters of two units, walked over",
       Then({{Paste(Emoji(6000) + u"a")},
             Times(3000, Key(Op::Left)),
             {Key(Op::Home)},
             Times(5000, Key(Op::Right)),
             {Key(Op::End), Type(u"b")}}),
       Emoji(6000) + u"ab", u""},
  };
}

class TextWindowActions : public testing::TestWithParam<bool> {};

// Every case, with a line edit that tells its caret and with one that tells
// only the range of its selection.
TEST_P(TextWindowActions, ActLikeALineEditHoldingTheWholeText) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    text_test::WindowedBox box;
    box.rangeOnly = GetParam();
    text_test::PlainBox plain;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      box.Act(c.steps[i]);
      plain.Act(c.steps[i]);
      const std::string fault = text_test::Fault(box, plain);
      ASSERT_EQ(fault, "") << "after step " << i;
    }
    EXPECT_TRUE(box.window.Text() == c.text) << box.window.Text().size() << " characters";
    EXPECT_TRUE(box.clipboard == c.clipboard) << box.clipboard.size() << " characters";
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, TextWindowActions, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "Range" : "Caret";
                         });

// With the caret anywhere in a text dense with surrogate pairs, a stretch
// never cuts one and never exceeds its length; the caret stays inside.
TEST(TextWindow, StretchKeepsSurrogatePairsWhole) {
  for (const std::u16string& text : {Emoji(6000), u"a" + Emoji(6000), u"ab" + Emoji(3000) + u"c"}) {
    TextWindow window;
    window.SetText(text);
    for (std::size_t caret = 0; caret <= text.size(); ++caret) {
      window.Select(caret, caret);
      const std::size_t from = window.ShownFrom(), to = from + window.Shown().size();
      ASSERT_LE(window.Shown().size(), TextWindow::kMaxShown) << caret;
      ASSERT_FALSE(text_test::SplitsPair(text, from)) << caret;
      ASSERT_FALSE(text_test::SplitsPair(text, to)) << caret;
      ASSERT_TRUE(from <= caret && caret <= to) << caret;
      ASSERT_EQ(window.ShownFrom() + window.ShownCaret(), caret);
    }
  }
}

// The stretch moves only when the caret comes near one of its cut ends, or
// it has grown or shrunk too far: moving it costs the line edit its undo.
TEST(TextWindow, StretchMovesOnlyWhenItMust) {
  struct Move {
    const char* name;
    int lefts;   // from the end of a long text
    int typed;   // then characters typed
    bool moves;  // on the last of them
  };
  const Move moves[] = {
      {"a few steps back", 100, 0, false},
      {"to within the margin of the cut start", 2800, 0, true},
      {"typing a little", 100, 200, false},
      {"typing past the stretch's most", 100, 600, true},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    text_test::WindowedBox box;
    box.Act({Op::Paste, kLong});
    bool moved = false;
    for (int i = 0; i < m.lefts + m.typed; ++i) {
      if (i < m.lefts) {
        --box.caret, box.anchor = box.caret;
      } else {
        box.edit.insert(box.caret++, 1, u'q');
        box.anchor = box.caret;
      }
      moved = box.window.Follow(box.edit, box.anchor, box.caret);
      if (moved) break;
      ASSERT_EQ(box.window.Shown(), box.edit);
    }
    EXPECT_EQ(moved, m.moves);
  }
}

// A line edit that tells only the range: the end that stayed is the anchor.
TEST(TextWindow, RangeTellsWhichEndMoved) {
  struct Step {
    const char* name;
    std::size_t start, end;  // in the stretch, after the anchor-caret pair below
    std::size_t anchor, caret;
  };
  TextWindow window;
  window.SetText(kLong);
  window.Select(10000, 10000);
  const std::size_t from = window.ShownFrom(), at = window.ShownCaret();
  const Step steps[] = {
      {"extended forward", at, at + 3, at, at + 3},
      {"extended further", at, at + 5, at, at + 5},
      {"drawn back over the anchor", at - 2, at, at, at - 2},
      {"unchanged", at - 2, at, at, at - 2},
      {"collapsed", at + 1, at + 1, at + 1, at + 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_FALSE(window.FollowRange(window.Shown(), s.start, s.end));
    EXPECT_EQ(window.Anchor(), from + s.anchor);
    EXPECT_EQ(window.Caret(), from + s.caret);
  }
}

// A text that shrinks to half of its longest gives its room back once.
TEST(TextWindow, ReleasesTheRoomOfAShrunkText) {
  struct Shrink {
    const char* name;
    std::size_t length, removed;
    bool releases;
  };
  const Shrink shrinks[] = {
      {"a long text emptied", 1'000'000, 1'000'000, true},
      {"a long text halved", 1'000'000, 500'000, true},
      {"a long text shortened by less than half", 1'000'000, 400'000, false},
      {"a short text emptied", 4000, 4000, false},
  };
  for (const Shrink& s : shrinks) {
    SCOPED_TRACE(s.name);
    TextWindow window;
    window.SetText(std::u16string(s.length, u'1'));
    EXPECT_FALSE(window.ReleaseSpare());
    window.Replace(0, s.removed, {});
    EXPECT_EQ(window.ReleaseSpare(), s.releases);
    EXPECT_FALSE(window.ReleaseSpare());
    EXPECT_EQ(window.Text().size(), s.length - s.removed);
  }
}

}  // namespace
