// The same user actions on two boxes: a line edit that holds only the stretch
// of a form::TextWindow, driven as the builders drive theirs, and a plain box
// that holds the whole text. A difference between them after any action is a
// fault of the window; Fault() names the first one it finds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "form/text_window.h"

namespace text_test {

enum class Op {
  Type,         // text typed at the caret, over the selection
  Backspace,    // the key, over the selection or before the caret
  Delete,       // the key, over the selection or after the caret
  Left,         // the arrow keys; with Shift, `extend`
  Right,        //
  Home,         // the keys that reach the ends; with Shift, `extend`
  End,          //
  SelectAll,    //
  Copy,         // to the clipboard
  Cut,          //
  Paste,        // text, over the selection
  Reader,       // a screen reader replaces [at, at + length) by text
  SelectRange,  // another program selects from `at` (anchor) to `to` (caret)
  SetText,      // the program sets the whole text; the caret goes to its start
};

struct Action {
  Op op;
  std::u16string text = {};
  bool extend = false;
  std::size_t at = 0, length = 0, to = 0;
};

// The box that holds the whole text, as a plain line edit would.
struct PlainBox {
  std::u16string text, clipboard;
  std::size_t anchor = 0, caret = 0;

  std::size_t Start() const { return std::min(anchor, caret); }
  std::size_t End() const { return std::max(anchor, caret); }
  void Replace(std::size_t start, std::size_t end, std::u16string_view with) {
    text.replace(start, end - start, with);
    anchor = caret = start + with.size();
  }
  void Act(const Action& a) {
    const std::size_t n = text.size();
    switch (a.op) {
      case Op::Type:
      case Op::Paste:
        return Replace(Start(), End(), a.text);
      case Op::Backspace:
        if (Start() != End()) return Replace(Start(), End(), {});
        if (caret > 0) Replace(caret - 1, caret, {});
        return;
      case Op::Delete:
        if (Start() != End()) return Replace(Start(), End(), {});
        if (caret < n) Replace(caret, caret + 1, {});
        return;
      case Op::Left:
      case Op::Right:
        caret = a.op == Op::Left ? (caret > 0 ? caret - 1 : 0) : std::min(caret + 1, n);
        if (!a.extend) anchor = caret;
        return;
      case Op::Home:
      case Op::End:
        caret = a.op == Op::Home ? 0 : n;
        if (!a.extend) anchor = caret;
        return;
      case Op::SelectAll:
        anchor = 0, caret = n;
        return;
      case Op::Copy:
      case Op::Cut:
        if (Start() == End()) return;
        clipboard = text.substr(Start(), End() - Start());
        if (a.op == Op::Cut) Replace(Start(), End(), {});
        return;
      case Op::Reader: {
        const std::size_t start = std::min(a.at, n);
        return Replace(start, start + std::min(a.length, n - start), a.text);
      }
      case Op::SelectRange:
        anchor = std::min(a.at, n), caret = std::min(a.to, n);
        return;
      case Op::SetText:
        text = a.text;
        anchor = caret = 0;
        return;
    }
  }
};

// A line edit that holds the window's stretch. It does to its own text what
// a line edit does, and leaves to the window what the builders leave to it.
// `rangeOnly`: it tells its selection as start and end only, as the Windows
// edit control does.
struct WindowedBox {
  form::TextWindow window;
  bool rangeOnly = false;
  std::u16string edit, clipboard;  // the line edit's text and the clipboard
  std::size_t anchor = 0, caret = 0;

  std::size_t Start() const { return std::min(anchor, caret); }
  std::size_t End() const { return std::max(anchor, caret); }
  void Show() {
    edit = window.Shown();
    anchor = window.ShownAnchor();
    caret = window.ShownCaret();
  }
  // After the line edit's own handling of an action.
  void Report() {
    const bool moved =
        rangeOnly ? window.FollowRange(edit, Start(), End()) : window.Follow(edit, anchor, caret);
    if (moved) Show();
  }
  void OwnReplace(std::size_t start, std::size_t end, std::u16string_view with) {
    edit.replace(start, end - start, with);
    anchor = caret = start + with.size();
  }
  void Act(const Action& a) {
    const std::size_t n = edit.size();
    switch (a.op) {
      case Op::Type:
      case Op::Backspace:
      case Op::Delete:
        // A selection reaching beyond the stretch goes first, whole; Backspace
        // and Delete then have done their work.
        if (!window.SelectionInStretch()) {
          window.RemoveSelection();
          Show();
          if (a.op != Op::Type) return;
        }
        if (a.op == Op::Type || Start() != End()) {
          OwnReplace(Start(), End(), a.op == Op::Type ? std::u16string_view(a.text) : u"");
        } else if (a.op == Op::Backspace && caret > 0) {
          OwnReplace(caret - 1, caret, {});
        } else if (a.op == Op::Delete && caret < n) {
          OwnReplace(caret, caret + 1, {});
        }
        return Report();
      case Op::Left:
      case Op::Right:
        caret = a.op == Op::Left ? (caret > 0 ? caret - 1 : 0) : std::min(caret + 1, n);
        if (!a.extend) anchor = caret;
        return Report();
      case Op::Home:
      case Op::End:
        if (!window.ShowsAll()) {
          a.op == Op::Home ? window.MoveToStart(a.extend) : window.MoveToEnd(a.extend);
          return Show();
        }
        caret = a.op == Op::Home ? 0 : n;
        if (!a.extend) anchor = caret;
        return Report();
      case Op::SelectAll:
        if (!window.ShowsAll()) {
          window.SelectAll();
          return Show();
        }
        anchor = 0, caret = n;
        return Report();
      case Op::Copy:
      case Op::Cut:
        if (!window.SelectionInStretch()) {
          clipboard = window.SelectedText();
          if (a.op == Op::Cut) {
            window.RemoveSelection();
            Show();
          }
          return;
        }
        if (Start() == End()) return;
        clipboard = edit.substr(Start(), End() - Start());
        if (a.op == Op::Cut) OwnReplace(Start(), End(), {});
        return Report();
      case Op::Paste:
        if (!window.TakesInStretch(a.text.size())) {
          window.ReplaceSelection(a.text);
          return Show();
        }
        OwnReplace(Start(), End(), a.text);
        return Report();
      case Op::Reader:
        window.Replace(a.at, a.length, a.text);
        return Show();
      case Op::SelectRange:
        if (!window.ShowsAll()) {
          window.Select(a.at, a.to);
          return Show();
        }
        anchor = std::min(a.at, n), caret = std::min(a.to, n);
        return Report();
      case Op::SetText:
        window.SetText(a.text);
        return Show();
    }
  }
};

// Compared as bytes: a fuzzing build counts every step of a character loop.
inline bool Same(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 2) == 0);
}

inline bool SplitsPair(std::u16string_view text, std::size_t at) {
  return at > 0 && at < text.size() && text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF &&
         text[at] >= 0xDC00 && text[at] <= 0xDFFF;
}

// The first way in which the windowed box differs from the plain one or
// breaks the stretch's rules; empty when none.
inline std::string Fault(const WindowedBox& box, const PlainBox& plain) {
  const form::TextWindow& w = box.window;
  const std::u16string_view whole = w.Text();
  if (!Same(whole, plain.text)) return "the whole text differs";
  if (!Same(box.clipboard, plain.clipboard)) return "the clipboard differs";
  if (w.SelectionStart() != plain.Start() || w.SelectionEnd() != plain.End()) {
    return "the selection differs";
  }
  if (!box.rangeOnly && (w.Caret() != plain.caret || w.Anchor() != plain.anchor)) {
    return "the caret or the anchor differs";
  }
  if (!Same(box.edit, w.Shown())) return "the line edit holds another text than the stretch";
  if (w.ShownFrom() > whole.size() ||
      !Same(whole.substr(w.ShownFrom(), w.Shown().size()), w.Shown())) {
    return "the stretch is not the whole text's";
  }
  if (w.Shown().size() > form::TextWindow::kMaxShown) return "the stretch is too long";
  if (whole.size() <= form::TextWindow::kMaxShown && !w.ShowsAll()) {
    return "a text that fits is not shown whole";
  }
  if (SplitsPair(whole, w.ShownFrom()) || SplitsPair(whole, w.ShownFrom() + w.Shown().size())) {
    return "the stretch splits a surrogate pair";
  }
  if (w.Caret() < w.ShownFrom() || w.Caret() > w.ShownFrom() + w.Shown().size()) {
    return "the caret lies outside the stretch";
  }
  if (w.ShownFrom() + w.ShownCaret() != w.Caret()) return "the caret is elsewhere in the stretch";
  // A line edit that tells only the range leaves the window to guess which
  // end its caret is at; the range itself must agree.
  const bool same = box.rangeOnly ? box.Start() == std::min(w.ShownAnchor(), w.ShownCaret()) &&
                                        box.End() == std::max(w.ShownAnchor(), w.ShownCaret())
                                  : box.caret == w.ShownCaret() && box.anchor == w.ShownAnchor();
  if (!same) return "the line edit's selection is elsewhere";
  return {};
}

}  // namespace text_test
