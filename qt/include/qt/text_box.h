// The box that the window's text boxes are: a line edit for texts of any
// length.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QRect>
#include <QString>

#include "form/text_window.h"

namespace qtui {

// A line edit for texts of any length. QLineEdit lays out its whole text on
// every change and measures it on every paint (each cursor blink), and keeps
// a record per typed or pasted character for undo: seconds of work and
// hundreds of megabytes for a paste of megabytes. This box keeps the whole
// text in a form::TextWindow and gives the line edit only the stretch of it
// that the window decides. text() is that stretch; fullText() is the whole.
// Setting the text through QLineEdit::setText or clear() replaces the whole.
// Undo reaches back only to the last move of the stretch.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr qsizetype kMaxShown = form::TextWindow::kMaxShown;

  explicit TextBox(QWidget* parent);
  QString fullText() const;
  qsizetype fullLength() const { return static_cast<qsizetype>(text_.Text().size()); }
  // Puts the cursor before the first character, so the box shows the
  // beginning of its text however long.
  void showBeginning();
  // Where the stretch that the line edit holds begins in fullText().
  qsizetype shownFrom() const { return static_cast<qsizetype>(text_.ShownFrom()); }
  // Replaces `length` characters of the whole text from `start` and puts
  // the cursor after what was put in, with the stretch around it; the line
  // edit is given only the stretch, however long the text.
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
  // Tells the window what the line edit holds and where its selection is,
  // and gives the line edit the stretch anew if the window moved it.
  void follow();
  // Gives the line edit the window's stretch and selection.
  void show();
  // After a command on the whole text.
  void changed();
  static void giveBackFreedPages();
  void removeSelection();
  void selectAllText();
  void copyWhole();
  void cutWhole();
  void deleteSelection();
  void pasteFrom(QClipboard::Mode mode);

  form::TextWindow text_;
  bool edited_ = false;    // the change under way is the user's, inside the stretch
  bool updating_ = false;  // the box itself is changing the line edit
};

}  // namespace qtui
