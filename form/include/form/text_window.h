// A box's whole text and the stretch of it that its line edit holds.
//
// A toolkit's line edit lays out and measures all the text it holds on every
// change and every paint (each caret blink), and keeps undo records per typed
// or pasted character: seconds of work and hundreds of megabytes for a paste
// of megabytes. So a box keeps its whole text here and gives its line edit
// only a stretch of a few thousand characters around the caret, moving the
// stretch as the caret moves. Positions count UTF-16 code units, as every
// toolkit's line edit does.
//
// A builder tells the window what its line edit did (Follow, FollowRange)
// and, when the answer is true, gives the line edit Shown() with the selection
// ShownAnchor() to ShownCaret(). What must reach the whole text (Home and End
// beyond the stretch, Select All, Copy, Cut and Delete of a selection that
// reaches outside it, pastes too long for one stretch, a reader's edits) goes
// through the commands below; after each, the builder gives the line edit the
// stretch anew.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace form {

class TextWindow {
 public:
  // The longest stretch a line edit is given, and the least it keeps on
  // either side of the caret where the stretch is cut: far more than a box
  // shows.
  static constexpr std::size_t kMaxShown = 4096;
  static constexpr std::size_t kMargin = 1024;

  // The whole text, and the selection in it: the caret is the end that moves.
  std::u16string_view Text() const { return text_; }
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  std::size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  std::u16string_view SelectedText() const;
  bool AllSelected() const { return SelectionStart() == 0 && SelectionEnd() == text_.size(); }

  // The stretch the line edit must hold, from ShownFrom() in Text(), and the
  // selection in it; an anchor outside the stretch is given at its nearer end.
  std::size_t ShownFrom() const { return from_; }
  std::u16string_view Shown() const { return shown_; }
  std::size_t ShownAnchor() const { return shownAnchor_; }
  std::size_t ShownCaret() const { return shownCaret_; }
  // The stretch is the whole text: the line edit's own keys act on all of it.
  bool ShowsAll() const { return from_ == 0 && shown_.size() == text_.size(); }
  // Both ends of the selection lie in the stretch: the line edit's own Copy,
  // Cut, Delete and typing over it act on the right characters.
  bool SelectionInStretch() const;
  // The line edit may take `inserted` characters itself (keeping its undo):
  // the text stays within one stretch.
  bool TakesInStretch(std::size_t inserted) const;

  // After the line edit's own handling of the user's action: what it holds
  // now and its selection there. True when the stretch has moved and the
  // line edit must be given Shown() and its selection.
  bool Follow(std::u16string_view shown, std::size_t anchor, std::size_t caret);
  // The same, for a line edit that tells only where its selection starts and
  // ends: the end where the anchor was stays the anchor.
  bool FollowRange(std::u16string_view shown, std::size_t start, std::size_t end);

  // Commands on the whole text; the stretch moves to the caret after each.
  // The whole text becomes `text`, with the caret at `caret` (clamped).
  void SetText(std::u16string text, std::size_t caret = 0);
  // Replaces `length` characters from `start` (both clamped) by `with`; the
  // caret lands after what was put in.
  void Replace(std::size_t start, std::size_t length, std::u16string_view with);
  // Typing or pasting over the selection, or at the caret.
  void ReplaceSelection(std::u16string_view with);
  void RemoveSelection() { ReplaceSelection({}); }
  // Positions beyond the text stand for its end.
  void Select(std::size_t anchor, std::size_t caret);
  void SelectAll() { Select(0, text_.size()); }
  // Home and End: the caret to an end of the whole text, the anchor staying
  // behind when `extend`.
  void MoveToStart(bool extend) { Select(extend ? anchor_ : 0, 0); }
  void MoveToEnd(bool extend) { Select(extend ? anchor_ : text_.size(), text_.size()); }

  // Gives back the spare room of a text that has shrunk to half of its
  // longest since the last time: true if it did, so that the builder can
  // hand the freed pages back to the system too.
  bool ReleaseSpare();

 private:
  void Sync(std::u16string_view shown);
  void ReadSelection(std::size_t anchor, std::size_t caret);
  bool NeedsMove() const;
  void Move();
  bool SplitsPair(std::size_t at) const;
  void Grew() {
    if (text_.size() > longest_) longest_ = text_.size();
  }

  std::u16string text_;
  std::u16string shown_;  // text_.substr(from_, shown_.size()), as the line edit holds it
  std::size_t from_ = 0;
  std::size_t caret_ = 0, anchor_ = 0;            // in text_
  std::size_t shownCaret_ = 0, shownAnchor_ = 0;  // the line edit's, in shown_
  // The real anchor lies outside the stretch; the line edit holds it at
  // shownAnchor_, and it stays the real one while the line edit keeps it there.
  bool anchorOutside_ = false;
  std::size_t longest_ = 0;  // since the spare room was last given back
};

}  // namespace form
