/*
 * Draws and handles input for a few small controls that share no state with each other. The
 * picture box sorts its sources when they are set; each paint then picks one for the current pixel
 * ratio and decodes it only if the kept pixmap is null or of another density. The button turns
 * Enter into a click, and the label keeps its rubber band from press to release.
 */
#include "qt/widgets.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace qtui {

RectangleShape::RectangleShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void RectangleShape::paintEvent(QPaintEvent*) {
  // Four filled strips stay one logical pixel wide and sharp at any scale.
  QPainter p(this);
  const QColor line = palette().color(foregroundRole());
  const int w = width(), h = height();
  p.fillRect(0, 0, w, 1, line);
  p.fillRect(0, h - 1, w, 1, line);
  p.fillRect(0, 0, 1, h, line);
  p.fillRect(w - 1, 0, 1, h, line);
}

QImage readPng(const QString& file) {
  QImageReader reader(file, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setPicture(QList<Source> sources) {
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return a.density < b.density; });
  sources_ = std::move(sources);
  // picture() compares densities, not file names, so without this a new picture of the same
  // density would not replace the old one.
  shown_ = QPixmap();
  update();
}

QPixmap PictureBox::picture() const {
  if (sources_.isEmpty()) return {};
  const qreal wanted = devicePixelRatio();
  // The least dense source that is at least as dense as the screen.
  auto source = std::find_if(sources_.begin(), sources_.end(),
                             [&](const Source& s) { return s.density >= wanted; });
  // With densities 1 and 2, a ratio of 1.5 picks 2; a ratio of 3 finds none and steps back to 2.
  if (source == sources_.end()) --source;
  if (shown_.isNull() || shown_.devicePixelRatio() != source->density) {
    shown_ = QPixmap::fromImage(readPng(source->file));
    // Makes an image 200 pixels wide at density 2 draw 100 logical pixels wide, and marks which
    // source is held.
    shown_.setDevicePixelRatio(source->density);
  }
  return shown_;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  const QPixmap shown = picture();
  if (shown.isNull()) return;
  QPainter p(this);
  const QRect inner = contentsRect();
  p.setClipRect(inner);
  p.drawPixmap(inner.topLeft(), shown);
  if (hasFocus()) {
    // The banner is the last stop of the Tab chain; without a frame the
    // focus would seem to have left the window.
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = inner.adjusted(2, 2, -2, -2);
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter arrives with KeypadModifier, so that one is let through; with Shift or Ctrl held
  // the key goes to QPushButton.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & ~Qt::KeypadModifier)) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

DraggableLabel::DraggableLabel(QWidget* parent) : QLabel(parent) {}

void DraggableLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  grab_ = event->position().toPoint();
  endDrag();
  // The outline lives on the window so that it can leave the label.
  outline_ = new QRubberBand(QRubberBand::Rectangle, window());
  outline_->setGeometry(QRect(mapTo(window(), QPoint(0, 0)), size()));
  outline_->show();
}

void DraggableLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!outline_) return QLabel::mouseMoveEvent(event);
  const QPoint pointer = mapTo(window(), event->position().toPoint());
  // Grabbed at (5, 3), a pointer at (105, 53) puts the outline's corner at (100, 50).
  outline_->move(pointer - grab_);
}

void DraggableLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !outline_) return QLabel::mouseReleaseEvent(event);
  endDrag();
}

void DraggableLabel::endDrag() {
  delete outline_;
  // Null is how the move and release handlers know that no drag is under way.
  outline_ = nullptr;
}

}  // namespace qtui
