// What screen readers are told about the window's own controls, where Qt's
// stock accessible interfaces tell them too little or the wrong thing.
#pragma once

#include <QList>
#include <QWidget>

class QAccessibleInterface;
class QObject;
class QString;

namespace qtui {

// Installs the interfaces below with Qt; safe to call more than once. Call it
// before the first control is made: Qt keeps an object's interface for life.
//  - A TextBox reports one text attribute run over its whole text. Qt's line
//    edit reports an empty run at every offset, and Orca, which builds the
//    spoken line from the runs, drops the last character ("12" read as "1",
//    "0" as nothing).
//  - A PictureBox is an image. As the QFrame it is, Qt calls it a window,
//    which Orca ignores when it takes the focus.
//  - The window (Form1, or the scroll area that holds it on a small screen)
//    is a frame, which is where Orca looks for the active window and its
//    title; Qt calls a plain QWidget a filler.
//  - An Announcer is a notification.
//  - A RectangleShape is a group, holding the controls given to
//    groupForScreenReaders instead of the window.
void installAccessibility();

// Makes `frame` a group named `name` that holds `members` for screen
// readers: each member's parent there, and no longer the window's child.
// Orca then says the name as the focus comes into the group.
void groupForScreenReaders(QWidget* frame, const QString& name, const QList<QWidget*>& members);

// Tells screen readers something without moving the focus: a notification
// that draws nothing and takes no input. Qt 6.4 has no announcement event
// for AT-SPI, and a change of text in a box that lacks the focus goes
// unspoken; Orca speaks a notification as it becomes showing.
class Announcer : public QWidget {
  Q_OBJECT
 public:
  explicit Announcer(QWidget* parent);
  // Says `text` (shows the notification with it as its name); an empty text
  // takes back the last one (hides it).
  void announce(const QString& text);
};

// The factory behind installAccessibility, for Qt's QAccessible::installFactory.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object);

}  // namespace qtui
