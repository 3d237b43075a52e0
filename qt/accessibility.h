// What screen readers are told about the window's own controls, where Qt's
// stock accessible interfaces tell them too little or the wrong thing.
#pragma once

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
//  - A top-level window of the program's own (Form1) is a frame, which
//    is where Orca looks for the active window and its title; Qt calls a
//    plain QWidget a filler.
void installAccessibility();

// The factory behind installAccessibility, for Qt's QAccessible::installFactory.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object);

}  // namespace qtui
