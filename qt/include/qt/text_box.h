// The box that the window's text boxes are: a line edit for texts of any
// length.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QRect>
#include <QString>

namespace qtui {

// A line edit for texts of any length. QLineEdit lays out its whole text on
// every change and measures it on every paint (each cursor blink), and keeps
// a record per typed or pasted character for undo: seconds of work and
// hundreds of megabytes for a paste of megabytes. This box keeps the whole
// text itself and gives the line edit only a stretch of it around the cursor,
// moving the stretch as the cursor moves. text() is that stretch; fullText()
// is the whole. Setting the text through QLineEdit::setText or clear() replaces
// the whole. Undo reaches back only to the last move of the stretch.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  // The longest stretch the line edit is given, and the least it keeps on
  // either side of the cursor: far more than a box shows.
  static constexpr qsizetype kMaxShown = 4096;
  static constexpr qsizetype kMargin = 1024;

  explicit TextBox(QWidget* parent);
  const QString& fullText() const { return text_; }
  // Puts the cursor before the first character, so the box shows the
  // beginning of its text however long.
  void showBeginning();
  // Where the stretch that the line edit holds begins in fullText().
  qsizetype shownFrom() const { return from_; }
  // Replaces `length` characters of the whole text from `start` and puts
  // the cursor after what was put in, with the stretch around it.
  void replaceInWhole(qsizetype start, qsizetype length, const QString& with);
  // Where a character of the stretch is drawn, in the box's coordinates;
  // null outside the stretch. Measured from the cursor in the box's font.
  QRect characterRect(int offset) const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void onTextChanged(const QString& shown);
  void onCursorMoved();
  void readCursor();
  // Gives the line edit the stretch around the cursor when the cursor has
  // come near an end of the one it holds (always when forced).
  void reshow(bool force);
  bool selectionReachesOutside() const;
  void removeSelection();
  void insertAtCursor(const QString& inserted);
  void selectAllText();
  void copyWhole();
  void cutWhole();
  void deleteSelection();
  void pasteFrom(QClipboard::Mode mode);
  void releaseSpareMemory(qsizetype lengthBefore);

  QString text_;
  QString shown_;  // what the line edit holds: text_.mid(from_, shown_.size())
  qsizetype from_ = 0;
  qsizetype cursor_ = 0;  // in text_
  qsizetype anchor_ = 0;  // the other end of the selection, in text_
  // The anchor as given to the line edit when the real one lies outside the
  // stretch; -1 when the line edit's own anchor is the real one.
  int shownAnchor_ = -1;
  bool edited_ = false;    // the change under way is the user's, inside the stretch
  bool updating_ = false;  // the box itself is changing the line edit
};

}  // namespace qtui
