#include "qt/text_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qtui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes just before textChanged, and only for the user's edits.
  connect(this, &QLineEdit::textEdited, this, [this] { edited_ = !updating_; });
  connect(this, &QLineEdit::textChanged, this, &TextBox::onTextChanged);
  connect(this, &QLineEdit::cursorPositionChanged, this, &TextBox::onCursorMoved);
  connect(this, &QLineEdit::selectionChanged, this, &TextBox::onCursorMoved);
}

void TextBox::onTextChanged(const QString& shown) {
  if (updating_) return;
  const qsizetype lengthBefore = text_.size();
  if (edited_) {
    // An edit inside the stretch: only what differs between the old and the
    // new stretch changes in the whole text.
    const qsizetype most = std::min(shown_.size(), shown.size());
    qsizetype head = 0;
    while (head < most && shown_[head] == shown[head]) ++head;
    qsizetype tail = 0;
    while (tail < most - head &&
           shown_[shown_.size() - 1 - tail] == shown[shown.size() - 1 - tail]) {
      ++tail;
    }
    text_.replace(from_ + head, shown_.size() - head - tail, shown.constData() + head,
                  shown.size() - head - tail);
  } else {
    text_ = shown;
    from_ = 0;
  }
  edited_ = false;
  shown_ = shown;
  readCursor();
  releaseSpareMemory(lengthBefore);
  reshow(false);
}

void TextBox::onCursorMoved() {
  if (updating_) return;
  readCursor();
  reshow(false);
}

void TextBox::readCursor() {
  const int cursor = cursorPosition();
  cursor_ = from_ + cursor;
  if (!hasSelectedText()) {
    anchor_ = cursor_;
    shownAnchor_ = -1;
    return;
  }
  const int anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
  if (anchor == shownAnchor_) return;  // still the anchor outside the stretch
  anchor_ = from_ + anchor;
  shownAnchor_ = -1;
}

void TextBox::showBeginning() {
  cursor_ = anchor_ = 0;
  reshow(true);
}

void TextBox::reshow(bool force) {
  const qsizetype length = text_.size();
  const qsizetype end = from_ + shown_.size();
  const bool fits = shown_.size() <= kMaxShown;
  const bool roomBefore = cursor_ - from_ >= kMargin || from_ == 0;
  const bool roomAfter = end - cursor_ >= kMargin || end == length;
  const bool full = shown_.size() >= std::min(length, kMaxShown - kMargin);
  if (!force && fits && roomBefore && roomAfter && full) return;

  qsizetype from =
      std::clamp(cursor_ - kMaxShown / 2, qsizetype{0}, std::max(length - kMaxShown, qsizetype{0}));
  qsizetype to = std::min(from + kMaxShown, length);
  // Never half a surrogate pair at either end: a pair cut by an end is left
  // out, so that the stretch stays within kMaxShown. The cursor, between
  // characters and at least kMargin from a cut end, stays inside.
  if (from > 0 && text_[from].isLowSurrogate()) ++from;
  if (to < length && text_[to].isLowSurrogate()) --to;

  updating_ = true;
  from_ = from;
  shown_ = text_.mid(from, to - from);
  setText(shown_);
  const int cursor = static_cast<int>(cursor_ - from_);
  const int anchor = static_cast<int>(std::clamp(anchor_ - from_, qsizetype{0}, to - from));
  if (anchor_ == cursor_) {
    setCursorPosition(cursor);
  } else {
    setSelection(anchor, cursor - anchor);
  }
  shownAnchor_ = from_ + anchor == anchor_ ? -1 : anchor;
  updating_ = false;
}

void TextBox::replaceInWhole(qsizetype start, qsizetype length, const QString& with) {
  QString whole = text_;
  whole.replace(start, length, with);
  setText(whole);
  cursor_ = anchor_ = start + with.size();
  reshow(true);
}

QRect TextBox::characterRect(int offset) const {
  const QString shown = text();
  if (offset < 0 || offset >= shown.size()) return {};
  const QFontMetrics metrics(font());
  const int cursor = cursorPosition();
  const QRect at = cursorRect();
  const int from = std::min(offset, cursor), to = std::max(offset, cursor);
  const int between = metrics.horizontalAdvance(shown.mid(from, to - from));
  const int left = at.center().x() + (offset < cursor ? -between : between);
  return {left, at.top(), metrics.horizontalAdvance(shown.at(offset)), at.height()};
}

bool TextBox::selectionReachesOutside() const { return shownAnchor_ >= 0 && hasSelectedText(); }

void TextBox::removeSelection() {
  const qsizetype lengthBefore = text_.size();
  const qsizetype start = std::min(anchor_, cursor_);
  text_.remove(start, std::max(anchor_, cursor_) - start);
  cursor_ = anchor_ = start;
  releaseSpareMemory(lengthBefore);
  reshow(true);
}

void TextBox::insertAtCursor(const QString& inserted) {
  if (anchor_ != cursor_) removeSelection();
  text_.insert(cursor_, inserted);
  cursor_ += inserted.size();
  anchor_ = cursor_;
  reshow(true);
}

void TextBox::selectAllText() {
  anchor_ = 0;
  cursor_ = text_.size();
  reshow(true);
}

void TextBox::copyWhole() {
  if (!selectionReachesOutside()) return copy();
  const qsizetype start = std::min(anchor_, cursor_);
  QGuiApplication::clipboard()->setText(text_.mid(start, std::max(anchor_, cursor_) - start));
}

void TextBox::cutWhole() {
  if (!selectionReachesOutside() || isReadOnly()) return cut();
  copyWhole();
  removeSelection();
}

void TextBox::deleteSelection() {
  if (!selectionReachesOutside() || isReadOnly()) return del();
  removeSelection();
}

void TextBox::pasteFrom(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(mode);
  // A short paste into a short text stays the line edit's own, with its undo.
  if (clip.size() + text_.size() <= kMaxShown && !selectionReachesOutside()) {
    if (mode == QClipboard::Clipboard) return paste();
    return insert(clip);
  }
  insertAtCursor(clip);
}

void TextBox::releaseSpareMemory(qsizetype lengthBefore) {
  if (lengthBefore <= kMaxShown || text_.size() > lengthBefore / 2) return;
  // A shortened string keeps its buffer, and the allocator keeps the freed
  // pages of a heap it cannot shrink from the top: hand both back.
  text_.squeeze();
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

namespace {

// Home and End reach the ends of the whole text, not of the stretch.
struct Jump {
  QKeySequence::StandardKey key;
  bool toEnd, select;
};
constexpr Jump kJumps[] = {
    {QKeySequence::MoveToStartOfLine, false, false},
    {QKeySequence::MoveToStartOfBlock, false, false},
    {QKeySequence::MoveToStartOfDocument, false, false},
    {QKeySequence::SelectStartOfLine, false, true},
    {QKeySequence::SelectStartOfBlock, false, true},
    {QKeySequence::SelectStartOfDocument, false, true},
    {QKeySequence::MoveToEndOfLine, true, false},
    {QKeySequence::MoveToEndOfBlock, true, false},
    {QKeySequence::MoveToEndOfDocument, true, false},
    {QKeySequence::SelectEndOfLine, true, true},
    {QKeySequence::SelectEndOfBlock, true, true},
    {QKeySequence::SelectEndOfDocument, true, true},
};

}  // namespace

void TextBox::keyPressEvent(QKeyEvent* event) {
  const bool outside = selectionReachesOutside();
  const bool stretched = text_.size() > kMaxShown;
  if (event->matches(QKeySequence::Paste)) {
    pasteFrom(QClipboard::Clipboard);
  } else if (outside && event->matches(QKeySequence::Copy)) {
    copyWhole();
  } else if (outside && event->matches(QKeySequence::Cut)) {
    cutWhole();
  } else if (stretched && event->matches(QKeySequence::SelectAll)) {
    selectAllText();
  } else if (const auto jump = std::find_if(std::begin(kJumps), std::end(kJumps),
                                            [&](const Jump& j) { return event->matches(j.key); });
             stretched && jump != std::end(kJumps)) {
    cursor_ = jump->toEnd ? text_.size() : 0;
    if (!jump->select) anchor_ = cursor_;
    reshow(true);
  } else if (outside && !isReadOnly() &&
             (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
    // Deleting a selection that reaches beyond the stretch takes all of it,
    // as typing over it does.
    removeSelection();
  } else {
    if (outside && !isReadOnly() && !event->text().isEmpty() && event->text().front().isPrint()) {
      removeSelection();
    }
    return QLineEdit::keyPressEvent(event);
  }
  event->accept();
}

void TextBox::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
      reason != Qt::ShortcutFocusReason) {
    return QLineEdit::focusInEvent(event);
  }
  // QLineEdit selects the text that Tab comes to before Qt tells screen
  // readers where the focus went, and Orca reads the selection on its own
  // and then again with the box: the figure twice. Selected just after the
  // focus has been announced, it is read once, with the box.
  QFocusEvent plain(event->type(), Qt::OtherFocusReason);
  QLineEdit::focusInEvent(&plain);
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (hasFocus() && !hasSelectedText()) selectAll();
      },
      Qt::QueuedConnection);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X11 selection at the pointer.
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    readCursor();
    return pasteFrom(QClipboard::Selection);
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  // QLineEdit's own menu, with its words, but whose commands act on the whole
  // text and selection.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool editable = !isReadOnly();
  const bool selected = hasSelectedText();
  const auto add = [&](const char* words, const char* name, QKeySequence::StandardKey key,
                       bool enabled, auto command) {
    QString text = QLineEdit::tr(words);
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
      text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    }
    QAction* action = menu->addAction(QIcon::fromTheme(QLatin1String(name)), text, this, command);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
  };
  if (editable) {
    add("&Undo", "edit-undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add("&Redo", "edit-redo", QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", "edit-cut", QKeySequence::Cut, selected, [this] { cutWhole(); });
  }
  add("&Copy", "edit-copy", QKeySequence::Copy, selected, [this] { copyWhole(); });
  if (editable) {
    add("&Paste", "edit-paste", QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { pasteFrom(QClipboard::Clipboard); });
    add("Delete", "edit-delete", QKeySequence::Delete, selected, [this] { deleteSelection(); });
  }
  if (!text_.isEmpty()) {
    menu->addSeparator();
    const bool all = std::min(anchor_, cursor_) == 0 && std::max(anchor_, cursor_) == text_.size();
    add("Select All", "select-all", QKeySequence::SelectAll, !all, [this] { selectAllText(); });
  }
  menu->popup(event->globalPos());
}

}  // namespace qtui
