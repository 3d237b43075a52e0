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
#include <string>
#include <string_view>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qtui {

namespace {

std::u16string_view view(const QString& text) {
  return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

// Copied as it stands: QString::fromUtf16 would take a leading U+FEFF for a
// byte order mark.
QString toQString(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

std::size_t position(qsizetype at) { return static_cast<std::size_t>(std::max(at, qsizetype{0})); }

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes just before textChanged, and only for the user's edits.
  connect(this, &QLineEdit::textEdited, this, [this] { edited_ = !updating_; });
  connect(this, &QLineEdit::textChanged, this, &TextBox::onTextChanged);
  const auto moved = [this] {
    if (!updating_) follow();
  };
  connect(this, &QLineEdit::cursorPositionChanged, this, moved);
  connect(this, &QLineEdit::selectionChanged, this, moved);
}

QString TextBox::fullText() const { return toQString(text_.Text()); }

void TextBox::onTextChanged(const QString& shown) {
  if (updating_) return;
  if (std::exchange(edited_, false)) return follow();
  // Set from code (setText, clear): the line edit holds all of the new text,
  // with the cursor where it put it.
  text_.SetText(std::u16string(view(shown)), position(cursorPosition()));
  changed();
}

void TextBox::follow() {
  const int cursor = cursorPosition();
  int anchor = cursor;
  if (hasSelectedText()) anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
  const bool moved = text_.Follow(view(text()), position(anchor), position(cursor));
  if (text_.ReleaseSpare()) giveBackFreedPages();
  if (moved) show();
}

void TextBox::show() {
  updating_ = true;
  setText(toQString(text_.Shown()));
  const auto anchor = static_cast<int>(text_.ShownAnchor());
  const auto cursor = static_cast<int>(text_.ShownCaret());
  if (anchor == cursor) {
    setCursorPosition(cursor);
  } else {
    setSelection(anchor, cursor - anchor);
  }
  updating_ = false;
}

void TextBox::changed() {
  if (text_.ReleaseSpare()) giveBackFreedPages();
  show();
}

void TextBox::giveBackFreedPages() {
  // The allocator keeps the freed pages of a heap it cannot shrink from the
  // top.
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void TextBox::showBeginning() {
  text_.Select(0, 0);
  show();
}

void TextBox::replaceInWhole(qsizetype start, qsizetype length, const QString& with) {
  text_.Replace(position(start), position(length), view(with));
  changed();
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

void TextBox::removeSelection() {
  text_.RemoveSelection();
  changed();
}

void TextBox::selectAllText() {
  text_.SelectAll();
  show();
}

void TextBox::copyWhole() {
  if (text_.SelectionInStretch()) return copy();
  QGuiApplication::clipboard()->setText(toQString(text_.SelectedText()));
}

void TextBox::cutWhole() {
  if (text_.SelectionInStretch() || isReadOnly()) return cut();
  copyWhole();
  removeSelection();
}

void TextBox::deleteSelection() {
  if (text_.SelectionInStretch() || isReadOnly()) return del();
  removeSelection();
}

void TextBox::pasteFrom(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(mode);
  // A short paste into a short text stays the line edit's own, with its undo.
  if (text_.TakesInStretch(position(clip.size()))) {
    if (mode == QClipboard::Clipboard) return paste();
    return insert(clip);
  }
  text_.ReplaceSelection(view(clip));
  changed();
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
  const bool inStretch = text_.SelectionInStretch();
  const bool all = text_.ShowsAll();
  if (event->matches(QKeySequence::Paste)) {
    pasteFrom(QClipboard::Clipboard);
  } else if (!inStretch && event->matches(QKeySequence::Copy)) {
    copyWhole();
  } else if (!inStretch && event->matches(QKeySequence::Cut)) {
    cutWhole();
  } else if (!all && event->matches(QKeySequence::SelectAll)) {
    selectAllText();
  } else if (const auto jump = std::find_if(std::begin(kJumps), std::end(kJumps),
                                            [&](const Jump& j) { return event->matches(j.key); });
             !all && jump != std::end(kJumps)) {
    jump->toEnd ? text_.MoveToEnd(jump->select) : text_.MoveToStart(jump->select);
    show();
  } else if (!inStretch && !isReadOnly() &&
             (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
    // Deleting a selection that reaches beyond the stretch takes all of it,
    // as typing over it does.
    removeSelection();
  } else {
    if (!inStretch && !isReadOnly() && !event->text().isEmpty() &&
        event->text().front().isPrint()) {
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
    follow();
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
  if (!text_.Text().empty()) {
    menu->addSeparator();
    add("Select All", "select-all", QKeySequence::SelectAll, !text_.AllSelected(),
        [this] { selectAllText(); });
  }
  menu->popup(event->globalPos());
}

}  // namespace qtui
