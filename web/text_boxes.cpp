// The page's boxes keep their whole texts here, each in a form::TextWindow,
// and their input elements hold only the stretch that the window decides: a
// browser lays out and measures all of an input's text on every key, which
// takes seconds a keystroke with megabytes in it. The script (app.js) hands
// over UTF-16 code units through the buffer that quilora_text_buffer
// returns, and reads the stretch and a selection from the addresses these
// functions give.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "form/boxes.h"
#include "form/text_window.h"

extern "C" char* quilora_box_buffer(std::uint32_t box, std::uint32_t bytes);

namespace {

std::array<form::TextWindow, form::kBoxes.size()> windows;
std::u16string buffer;

form::TextWindow* Window(std::uint32_t box) {
  return box < windows.size() ? &windows[box] : nullptr;
}

std::u16string_view Buffer() { return buffer; }

// UTF-8 for the calculation; half a surrogate pair becomes U+FFFD, as the
// browser's own encoder writes it.
std::string Utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800u) << 10) + (char32_t{text[++i]} - 0xDC00u);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    const auto byte = [&](char32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
      byte(c);
    } else if (c < 0x800) {
      byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    } else {
      byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F));
      byte(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

extern "C" {

// Room for `units` code units, which the script fills before the call that
// takes them.
EMSCRIPTEN_KEEPALIVE char16_t* quilora_text_buffer(std::uint32_t units) {
  buffer.resize(units);
  return buffer.data();
}

// Box's whole text, for a fresh instance of the module to take over.
EMSCRIPTEN_KEEPALIVE const char16_t* quilora_text(std::uint32_t box) {
  return Window(box) ? Window(box)->Text().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_text_length(std::uint32_t box) {
  return Window(box) ? static_cast<std::uint32_t>(Window(box)->Text().size()) : 0;
}

// The stretch that box's input must hold, where it begins in the whole
// text, and its selection there.
EMSCRIPTEN_KEEPALIVE const char16_t* quilora_shown(std::uint32_t box) {
  return Window(box) ? Window(box)->Shown().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_shown_length(std::uint32_t box) {
  return Window(box) ? static_cast<std::uint32_t>(Window(box)->Shown().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_shown_from(std::uint32_t box) {
  return Window(box) ? static_cast<std::uint32_t>(Window(box)->ShownFrom()) : 0;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_shown_anchor(std::uint32_t box) {
  return Window(box) ? static_cast<std::uint32_t>(Window(box)->ShownAnchor()) : 0;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_shown_caret(std::uint32_t box) {
  return Window(box) ? static_cast<std::uint32_t>(Window(box)->ShownCaret()) : 0;
}

// After the input's own handling of the user's action, with its value in
// the buffer: 1 when the input must be given the stretch anew.
EMSCRIPTEN_KEEPALIVE int quilora_follow(std::uint32_t box, std::uint32_t anchor,
                                        std::uint32_t caret) {
  return Window(box) && Window(box)->Follow(Buffer(), anchor, caret) ? 1 : 0;
}

// Which of the user's actions the input may handle itself (1) and which
// go to the whole text.
EMSCRIPTEN_KEEPALIVE int quilora_shows_all(std::uint32_t box) {
  return !Window(box) || Window(box)->ShowsAll();
}
EMSCRIPTEN_KEEPALIVE int quilora_selection_in_stretch(std::uint32_t box) {
  return !Window(box) || Window(box)->SelectionInStretch();
}
EMSCRIPTEN_KEEPALIVE int quilora_takes_in_stretch(std::uint32_t box, std::uint32_t units) {
  return !Window(box) || Window(box)->TakesInStretch(units);
}

// The selection in the whole text, for the clipboard.
EMSCRIPTEN_KEEPALIVE const char16_t* quilora_selected(std::uint32_t box) {
  return Window(box) ? Window(box)->SelectedText().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_selected_length(std::uint32_t box) {
  return Window(box) ? static_cast<std::uint32_t>(Window(box)->SelectedText().size()) : 0;
}

// Commands on the whole text; the input is given the stretch anew after
// each. Texts come from the buffer.
EMSCRIPTEN_KEEPALIVE void quilora_set_text(std::uint32_t box) {
  if (Window(box)) Window(box)->SetText(std::move(buffer));
}
EMSCRIPTEN_KEEPALIVE void quilora_replace_selection(std::uint32_t box) {
  if (Window(box)) Window(box)->ReplaceSelection(Buffer());
}
EMSCRIPTEN_KEEPALIVE void quilora_select(std::uint32_t box, std::uint32_t anchor,
                                         std::uint32_t caret) {
  if (Window(box)) Window(box)->Select(anchor, caret);
}
EMSCRIPTEN_KEEPALIVE void quilora_select_all(std::uint32_t box) {
  if (Window(box)) Window(box)->SelectAll();
}
EMSCRIPTEN_KEEPALIVE void quilora_move_to_start(std::uint32_t box, int extend) {
  if (Window(box)) Window(box)->MoveToStart(extend != 0);
}
EMSCRIPTEN_KEEPALIVE void quilora_move_to_end(std::uint32_t box, int extend) {
  if (Window(box)) Window(box)->MoveToEnd(extend != 0);
}

// The boxes' whole texts as UTF-8 where quilora_ok reads them.
EMSCRIPTEN_KEEPALIVE void quilora_boxes_to_calculation() {
  for (std::uint32_t box = 0; box < windows.size(); ++box) {
    const std::string text = Utf8(windows[box].Text());
    char* to = quilora_box_buffer(box, static_cast<std::uint32_t>(text.size()));
    if (to) text.copy(to, text.size());
    // The spare room of a text that has shrunk goes back to the allocator.
    windows[box].ReleaseSpare();
  }
}

}  // extern "C"
