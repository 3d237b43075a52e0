// The few controls that Qt has no ready widget for.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

class QRubberBand;

namespace qtui {

// A rectangle outline one pixel wide in its foreground role's colour,
// transparent inside and to the mouse.
class RectangleShape : public QWidget {
  Q_OBJECT
 public:
  explicit RectangleShape(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Reads a PNG file as PNG only. Left to guess, Qt's image reader loads every
// image plugin to ask each whether the file is its format.
QImage readPng(const QString& file);

// A sunken box that draws a picture at its natural size from its inner
// top-left corner, clipped by the box. The picture may come in several
// densities; only the one that suits the box's screen is read, when it is
// first drawn there. With the focus the box shows the style's focus frame.
class PictureBox : public QFrame {
  Q_OBJECT
 public:
  // A PNG file of the picture and the density it is drawn for.
  struct Source {
    QString file;
    qreal density = 1;
  };

  explicit PictureBox(QWidget* parent);
  void setPicture(QList<Source> sources);
  // The picture as drawn on the box's current screen.
  QPixmap picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<Source> sources_;  // densest last
  mutable QPixmap shown_;  // read for the density of the last paint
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
  QRubberBand* outline() const { return outline_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void endDrag();
  QRubberBand* outline_ = nullptr;
  QPoint grab_;  // where the label was grabbed, in its own coordinates
};

}  // namespace qtui
