#include "app/drawing_area.h"

#include <QMouseEvent>
#include <QPainter>

namespace foko {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent), canvas_(QSize(1, 1)) {
  // The image covers the whole area; nothing underneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves without a button pressed show where the object can be grabbed.
  setMouseTracking(true);
  FitCanvas();
}

void DrawingArea::FitCanvas() {
  const QSize want = size().expandedTo(QSize(1, 1));
  if (canvas_.image().size() == want) return;
  canvas_.Resize(want);
  complete_ = QImage();
}

QImageCanvas& DrawingArea::canvas() {
  FitCanvas();
  return canvas_;
}

QImageCanvas& DrawingArea::StartDrawing() {
  FitCanvas();
  if (!showsComplete_) RestoreComplete();
  return canvas_;
}

void DrawingArea::RestoreComplete() {
  FitCanvas();
  if (complete_.isNull())
    canvas_.Clear();
  else
    canvas_.SetPicture(complete_);
}

void DrawingArea::Present(bool complete) {
  canvas_.Flush();
  showsComplete_ = complete;
  if (complete) complete_ = canvas_.image();
  update();
}

void DrawingArea::paintEvent(QPaintEvent* event) {
  canvas_.Flush();
  QPainter p(this);
  const QImage& image = canvas_.image();
  p.drawImage(event->rect().topLeft(), image, event->rect());
  // Parts of the area the image does not reach yet (between a resize and the
  // redraw that follows it) show white.
  const QRegion rest = QRegion(event->rect()) - QRegion(image.rect());
  for (const QRect& r : rest) p.fillRect(r, Qt::white);
}

void DrawingArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitCanvas();
}

void DrawingArea::HoverAt(QPoint at) {
  if (hooks_.canGrab && hooks_.canGrab(at))
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    dragging_ = false;
    pressAt_ = event->position().toPoint();
    holding_ = hooks_.grab && hooks_.grab(pressAt_);
    if (holding_) setCursor(Qt::ClosedHandCursor);
  }
  QWidget::mousePressEvent(event);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (holding_ && !(event->buttons() & Qt::LeftButton)) {
    // The release went elsewhere (a message box opened meanwhile): the
    // hold has ended without a click.
    pressed_ = holding_ = dragging_ = false;
    if (hooks_.release) hooks_.release();
  }
  if (holding_) {
    if (!dragging_ && (at - pressAt_).manhattanLength() >= kDragStartDistance) dragging_ = true;
    if (dragging_ && hooks_.drag) hooks_.drag(at);
  } else if (!(event->buttons() & Qt::LeftButton)) {
    HoverAt(at);
  }
  QWidget::mouseMoveEvent(event);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  // A drag of the object has redrawn through the sliders; it is no click.
  const bool click = pressed_ && left && !dragging_ && rect().contains(event->position().toPoint());
  if (left) {
    pressed_ = false;
    const bool held = holding_;
    holding_ = false;
    dragging_ = false;
    if (held && hooks_.release) hooks_.release();
    HoverAt(event->position().toPoint());
  }
  QWidget::mouseReleaseEvent(event);
  if (click) emit clicked();
}

}  // namespace foko
