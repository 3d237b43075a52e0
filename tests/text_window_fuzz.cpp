// libFuzzer target: any sequence of user actions, on a line edit that holds
// only the stretch of a form::TextWindow and on a plain box that holds the
// whole text. After every action the two agree on the text, the selection,
// the caret and the clipboard, and the stretch keeps its rules (see
// text_window_driver.h).
//
// The bytes: the first chooses the line edit's kind (one that tells its
// caret, or only its selection's range); then each action is a byte naming it
// and the bytes it takes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text_window_driver.h"

namespace {

using text_test::Action;
using text_test::Op;

// Letters, a blank, two characters of two units each and a lone half of one.
constexpr char16_t kAlphabet[] = {u'a', u'b', u'5', u' ', 0xD83D, 0xDE00, 0xD83C, 0xDF1E, 0xDC00};
constexpr std::size_t kLongest = 40000;  // enough for several stretches

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0u; }
  unsigned Next16() { return Next() << 8 | Next(); }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

// A text of `length` characters, in a pattern that mostly keeps pairs whole.
std::u16string Text(std::size_t length, unsigned pattern) {
  std::u16string text;
  for (std::size_t i = 0; text.size() < length; ++i) {
    const std::size_t pick = (i * (pattern | 1u) + pattern / 8) % (std::size(kAlphabet) - 1);
    const char16_t c = kAlphabet[pick];
    if (c == 0xD83D || c == 0xD83C) {
      text += c;
      text += kAlphabet[pick + 1];
    } else if (c == 0xDE00 || c == 0xDF1E) {
      text += pattern % 7 == 0 ? kAlphabet[8] : u'x';
    } else {
      text += c;
    }
  }
  text.resize(length);
  return text;
}

std::size_t Within(unsigned value, std::size_t length) { return value % (length + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  text_test::WindowedBox box;
  box.rangeOnly = bytes.Next() % 2 == 1;
  text_test::PlainBox plain;
  for (std::size_t step = 0; !bytes.Empty(); ++step) {
    const std::size_t length = plain.text.size();
    const unsigned code = bytes.Next();
    const auto op = static_cast<Op>(code % (static_cast<unsigned>(Op::SetText) + 1));
    Action action{op};
    int repeat = 1;
    switch (op) {
      case Op::Type:
        action.text = kAlphabet[bytes.Next() % std::size(kAlphabet)];
        break;
      case Op::Backspace:
      case Op::Delete:
      case Op::Left:
      case Op::Right:
        // Held down: far enough to move the stretch.
        action.extend = code & 0x80u;
        repeat = static_cast<int>(1 + bytes.Next() * 8);
        break;
      case Op::Home:
      case Op::End:
        action.extend = code & 0x80u;
        break;
      case Op::Paste:
      case Op::SetText: {
        const std::size_t wanted = bytes.Next16() % 12000;
        action.text = Text(length + wanted > kLongest ? 0 : wanted, bytes.Next());
        break;
      }
      case Op::Reader: {
        // Offsets in the stretch, as a reader sees it.
        const std::size_t shown = box.window.Shown().size();
        action.at = box.window.ShownFrom() + Within(bytes.Next16(), shown);
        action.length = bytes.Next() % 8;
        action.text = Text(bytes.Next() % 4, bytes.Next());
        break;
      }
      case Op::SelectRange:
        // Beyond the end now and then: the end stands for it.
        action.at = Within(bytes.Next16() * 2, length + 8);
        action.to = Within(bytes.Next16() * 2, length + 8);
        break;
      case Op::SelectAll:
      case Op::Copy:
      case Op::Cut:
        break;
    }
    for (int i = 0; i < repeat; ++i) {
      box.Act(action);
      plain.Act(action);
      const std::string fault = text_test::Fault(box, plain);
      if (!fault.empty()) {
        std::fprintf(stderr, "action %zu (%u, repeat %d of %d): %s\n", step, code, i + 1, repeat,
                     fault.c_str());
        std::abort();
      }
    }
  }
  return 0;
}
