#include "app/drawing_area.h"

#include <QMouseEvent>
#include <QPainter>

namespace foko {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent), canvas_(QSize(1, 1)) {
  // The image covers the whole area; nothing underneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FitCanvas();
}

void DrawingArea::FitCanvas() {
  const QSize want = size().expandedTo(QSize(1, 1));
  if (canvas_.image().size() != want) canvas_.Resize(want);
}

QImageCanvas& DrawingArea::canvas() {
  FitCanvas();
  return canvas_;
}

void DrawingArea::Present() {
  canvas_.Flush();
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

void DrawingArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QWidget::mousePressEvent(event);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) pressed_ = false;
  QWidget::mouseReleaseEvent(event);
  if (click) emit clicked();
}

}  // namespace foko
