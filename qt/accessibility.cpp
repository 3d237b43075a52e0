#include "qt/accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>

#include "qt/form1.h"
#include "qt/text_box.h"
#include "qt/widgets.h"

namespace qtui {
namespace {

// Which frame holds which controls for screen readers (groupForScreenReaders).
QHash<const QObject*, QPointer<QWidget>>& frameOf() {
  static QHash<const QObject*, QPointer<QWidget>> frames;
  return frames;
}
QHash<const QObject*, QList<QPointer<QWidget>>>& membersOf() {
  static QHash<const QObject*, QList<QPointer<QWidget>>> members;
  return members;
}

// The parent that screen readers see: the frame that groups the control, or
// its widget's parent.
QAccessibleInterface* groupedParent(const QAccessibleWidget& control) {
  const QPointer<QWidget> frame = frameOf().value(control.object());
  if (frame) return QAccessible::queryAccessibleInterface(frame.data());
  return nullptr;
}

// A box's text as screen readers see it: the stretch that the line edit
// holds (TextBox), so that offsets match the cursor.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* parent() const override {
    QAccessibleInterface* group = groupedParent(*this);
    return group ? group : QAccessibleWidget::parent();
  }

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Value) return box()->text();
    return QAccessibleWidget::text(which);
  }
  void setText(QAccessible::Text which, const QString& text) override {
    if (which == QAccessible::Value) return box()->replaceInWhole(0, box()->fullLength(), text);
    QAccessibleWidget::setText(which, text);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = box()->isReadOnly();
    state.editable = !box()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  // Text.
  QString text(int start, int end) const override {
    if (start > end) return {};
    return box()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(box()->text().size()); }
  // A line edit's text has one look throughout: one run covers it all.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  int cursorPosition() const override { return box()->cursorPosition(); }
  void setCursorPosition(int position) override { box()->setCursorPosition(position); }
  int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !box()->hasSelectedText()) return;
    *start = box()->selectionStart();
    *end = box()->selectionEnd();
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) box()->setSelection(start, end - start);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundary, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundary, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundary, start, end);
  }
  QRect characterRect(int offset) const override {
    const QRect local = box()->characterRect(offset);
    return local.isNull() ? QRect() : QRect(box()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    box()->setCursorPosition(end);
    box()->setCursorPosition(start);
  }

  // Editable text: offsets count in the stretch, changes apply to the whole,
  // and the line edit is given only the stretch, as after a paste.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    const int count = characterCount();
    start = std::clamp(start, 0, count);
    end = std::clamp(end, start, count);
    if (start == 0 && end == count) {  // all the reader sees
      return box()->replaceInWhole(0, box()->fullLength(), text);
    }
    box()->replaceInWhole(box()->shownFrom() + start, end - start, text);
  }

 private:
  TextBox* box() const { return static_cast<TextBox*>(widget()); }
  // AT-SPI asks with -2 for the cursor's offset.
  int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// The program's window is a frame while it is a window of its own; inside
// the scroll area that small screens get, it is the frame's content. The
// controls that a frame groups are the frame's children, not the window's.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
  QAccessible::Role role() const override {
    return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
  }
  int childCount() const override { return static_cast<int>(ungrouped().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = ungrouped();
    return index >= 0 && index < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return static_cast<int>(ungrouped().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

 private:
  QList<QAccessibleInterface*> ungrouped() const {
    QList<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* child = QAccessibleWidget::child(i);
      if (child && !frameOf().contains(child->object())) children << child;
    }
    return children;
  }
};

// A frame is a group named by its heading, holding the boxes inside it.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}
  int childCount() const override { return static_cast<int>(members().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> all = members();
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                            : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(members().indexOf(qobject_cast<QWidget*>(child->object())))
                 : -1;
  }

 private:
  QList<QWidget*> members() const {
    QList<QWidget*> all;
    for (const QPointer<QWidget>& member : membersOf().value(object())) {
      if (member) all << member.data();
    }
    return all;
  }
};

}  // namespace

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (className == QLatin1String(TextBox::staticMetaObject.className())) {
    return new TextBoxAccessible(static_cast<TextBox*>(widget));
  }
  if (className == QLatin1String(RectangleShape::staticMetaObject.className())) {
    return new FrameAccessible(widget);
  }
  if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  // The scroll area that holds the window on a screen too small for it
  // (showFitted) is the frame then.
  if (className == QLatin1String(Form1::staticMetaObject.className()) ||
      (className == QLatin1String("QScrollArea") && widget->isWindow())) {
    return new WindowAccessible(widget);
  }
  return nullptr;
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
  hide();
}

void Announcer::announce(const QString& text) {
  hide();
  if (text.isEmpty()) return;
  setAccessibleName(text);
  show();
}

void groupForScreenReaders(QWidget* frame, const QString& name, const QList<QWidget*>& members) {
  frame->setAccessibleName(name);
  QList<QPointer<QWidget>>& held = membersOf()[frame];
  for (QWidget* member : members) {
    held << member;
    frameOf()[member] = frame;
  }
  // Forgotten with the frame: a later window's widgets may come at the same
  // addresses.
  QObject::connect(frame, &QObject::destroyed, [frame] {
    for (const QPointer<QWidget>& member : membersOf().take(frame)) frameOf().remove(member);
  });
}

void installAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace qtui
