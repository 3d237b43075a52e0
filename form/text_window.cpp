#include "form/text_window.h"

#include <algorithm>

namespace form {
namespace {

// A moved stretch leaves room below the most for typing, and above the
// least for deleting, before it must move again.
constexpr std::size_t kMovedLength = TextWindow::kMaxShown - TextWindow::kMargin / 2;
constexpr std::size_t kLeastShown = TextWindow::kMaxShown - TextWindow::kMargin;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string_view TextWindow::SelectedText() const {
  return std::u16string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

bool TextWindow::SelectionInStretch() const {
  const std::size_t end = from_ + shown_.size();
  return anchor_ >= from_ && anchor_ <= end && caret_ >= from_ && caret_ <= end;
}

bool TextWindow::TakesInStretch(std::size_t inserted) const {
  return ShowsAll() && inserted <= kMaxShown - text_.size();
}

bool TextWindow::Follow(std::u16string_view shown, std::size_t anchor, std::size_t caret) {
  Sync(shown);
  ReadSelection(std::min(anchor, shown_.size()), std::min(caret, shown_.size()));
  if (!NeedsMove()) return false;
  Move();
  return true;
}

bool TextWindow::FollowRange(std::u16string_view shown, std::size_t start, std::size_t end) {
  // Where neither end tells (a selection made at one stroke), the caret is
  // taken to be at the end.
  const std::size_t low = std::min(shownAnchor_, shownCaret_);
  const std::size_t high = std::max(shownAnchor_, shownCaret_);
  const bool edited = shown != shown_;
  Sync(shown);
  start = std::min(start, shown_.size());
  end = std::clamp(end, start, shown_.size());
  std::size_t anchor = start, caret = end;
  if (!edited && start == low && end == high) {
    anchor = shownAnchor_;
    caret = shownCaret_;
  } else if (!edited && end == shownAnchor_) {
    anchor = end;
    caret = start;
  }
  ReadSelection(anchor, caret);
  if (!NeedsMove()) return false;
  Move();
  return true;
}

void TextWindow::SetText(std::u16string text, std::size_t caret) {
  text_ = std::move(text);
  caret_ = anchor_ = std::min(caret, text_.size());
  Grew();
  Move();
}

void TextWindow::Replace(std::size_t start, std::size_t length, std::u16string_view with) {
  start = std::min(start, text_.size());
  length = std::min(length, text_.size() - start);
  text_.replace(start, length, with);
  caret_ = anchor_ = start + with.size();
  Grew();
  Move();
}

void TextWindow::ReplaceSelection(std::u16string_view with) {
  Replace(SelectionStart(), SelectionEnd() - SelectionStart(), with);
}

void TextWindow::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
  Move();
}

bool TextWindow::ReleaseSpare() {
  if (longest_ <= kMaxShown || text_.size() > longest_ / 2) return false;
  // A shortened string keeps its buffer.
  text_.shrink_to_fit();
  longest_ = text_.size();
  return true;
}

// Only what differs between the stretch as given and as it is now changes in
// the whole text: one run, found from both ends.
void TextWindow::Sync(std::u16string_view shown) {
  if (shown == shown_) return;
  const std::size_t most = std::min(shown.size(), shown_.size());
  std::size_t head = 0;
  while (head < most && shown[head] == shown_[head]) ++head;
  std::size_t tail = 0;
  while (tail < most - head && shown[shown.size() - 1 - tail] == shown_[shown_.size() - 1 - tail]) {
    ++tail;
  }
  text_.replace(from_ + head, shown_.size() - head - tail,
                shown.substr(head, shown.size() - head - tail));
  shown_.assign(shown);
  // The line edit's selection after its own edit is its own.
  anchorOutside_ = false;
  Grew();
}

void TextWindow::ReadSelection(std::size_t anchor, std::size_t caret) {
  caret_ = from_ + caret;
  if (anchor == caret) {
    anchor_ = caret_;
    anchorOutside_ = false;
  } else if (!anchorOutside_ || anchor != shownAnchor_) {
    anchor_ = from_ + anchor;
    anchorOutside_ = false;
  }
  shownAnchor_ = anchor;
  shownCaret_ = caret;
}

bool TextWindow::NeedsMove() const {
  const std::size_t length = text_.size(), end = from_ + shown_.size();
  // A text that fits is shown whole, however it came to fit.
  if (length <= kMaxShown) return !ShowsAll();
  if (shown_.size() > kMaxShown || shown_.size() < kLeastShown) return true;
  return (from_ > 0 && caret_ < from_ + kMargin) || (end < length && caret_ + kMargin > end);
}

void TextWindow::Move() {
  const std::size_t length = text_.size();
  std::size_t from = 0, to = length;
  if (length > kMaxShown) {
    from = std::min(caret_ - std::min(caret_, kMovedLength / 2), length - kMovedLength);
    to = from + kMovedLength;
    // Never half a surrogate pair at either end: a pair that an end would
    // cut is left out, so the stretch never grows past its length. The caret
    // lies far from a cut end and stays inside.
    if (SplitsPair(from)) ++from;
    if (SplitsPair(to)) --to;
  }
  from_ = from;
  shown_.assign(text_, from, to - from);
  shownCaret_ = std::clamp(caret_, from, to) - from;
  const std::size_t anchor = std::clamp(anchor_, from, to);
  shownAnchor_ = anchor - from;
  anchorOutside_ = anchor != anchor_;
}

bool TextWindow::SplitsPair(std::size_t at) const {
  return at > 0 && at < text_.size() && IsHighSurrogate(text_[at - 1]) && IsLowSurrogate(text_[at]);
}

}  // namespace form
