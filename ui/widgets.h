// The few controls that Qt has no ready widget for.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

class QRubberBand;

namespace ui {

// A rectangle outline one pixel wide in its foreground role's colour,
// transparent inside and to the mouse.
class RectangleShape : public QWidget {
  Q_OBJECT
 public:
  explicit RectangleShape(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A sunken box that draws a picture at its natural size from its inner
// top-left corner, clipped by the box. The picture may come in several
// densities; the one that suits the box's screen is drawn. With the focus it
// shows the style's focus frame inside the box.
class PictureBox : public QFrame {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  void SetPicture(const QIcon& picture);
  // The picture as drawn on the box's current screen.
  QPixmap Picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon picture_;
  QSize naturalSize_;  // of the lowest density, in logical pixels
};

// A push button that Enter presses while it has the focus, as Space does,
// without being anyone's default button: Enter elsewhere does nothing.
class PushButton : public QPushButton {
  Q_OBJECT
 public:
  PushButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A label that, while the mouse button is held on it, drags an outline of
// itself with the pointer. Nothing accepts the drop, so releasing only ends it.
class DraggableLabel : public QLabel {
  Q_OBJECT
 public:
  explicit DraggableLabel(QWidget* parent);
  // The outline while a drag is under way, otherwise null.
  QRubberBand* Outline() const { return outline_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void EndDrag();
  QRubberBand* outline_ = nullptr;
  QPoint grab_;  // where the label was grabbed, in its own coordinates
};

}  // namespace ui
