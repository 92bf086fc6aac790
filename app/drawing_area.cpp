#include "app/drawing_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace foko {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent), canvas_(QSize(1, 1)) {
  // The image covers the whole area; nothing underneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves without a button pressed show where the object can be grabbed.
  setMouseTracking(true);
  FitCanvas();
}

void DrawingArea::FitCanvas() {
  drawnRatio_ = devicePixelRatioF();
  canvas_.Fit(size(), zoom_, drawnRatio_);
  // A kept picture of another size, zoom or screen cannot be shown again.
  const Fitting now{size(), zoom_, drawnRatio_};
  if (!(now == fitted_)) {
    complete_ = QImage();
    shownKnown_ = false;  // the canvas may have started over
  }
  fitted_ = now;
}

void DrawingArea::SetZoom(int percent) {
  zoom_ = percent > 0 ? percent : kZoomNone;
  FitCanvas();
}

QPoint DrawingArea::PictureAt(QPointF at) const {
  // Picture pixel p covers [p, p + 1) × zoom of the area.
  const auto map = [this](double v) {
    const double p = std::floor(v * kZoomNone / zoom_);
    return static_cast<int>(std::clamp(p, -1e9, 1e9));
  };
  return QPoint(map(at.x()), map(at.y()));
}

AreaCanvas& DrawingArea::canvas() {
  FitCanvas();
  return canvas_;
}

AreaCanvas& DrawingArea::StartDrawing() {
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
  // Outside both pictures' ink the screen and the new picture are white.
  const InkMap& now = canvas_.Ink();
  if (shownKnown_ && shown_.Width() == now.Width() && shown_.Height() == now.Height()) {
    shown_.Unite(now);
    update(RegionOfInk(shown_, canvas_.Scaled() ? drawnRatio_ : 1));
  } else {
    update();
  }
  shown_ = now;
  shownKnown_ = true;
}

QRegion RegionOfInk(const InkMap& ink, double ratio) {
  // Bands of 32 rows, runs joined across gaps of up to 128 pixels: a few
  // hundred rectangles for a full picture, each copied to the screen apart.
  const std::vector<InkMap::Region> cells = ink.Regions(32, 8);
  if (!(ratio > 0)) ratio = 1;
  const auto down = [ratio](int64_t v) {
    return static_cast<int>(std::clamp(std::floor(static_cast<double>(v) / ratio), 0.0, 1e9));
  };
  const auto up = [ratio](int64_t v) {
    return static_cast<int>(std::clamp(std::ceil(static_cast<double>(v) / ratio), 0.0, 1e9));
  };
  QRegion region;
  std::vector<QRect> band;
  // One band at a time: its rectangles share their rows and do not touch,
  // as QRegion::setRects wants them; bands may share a row once divided.
  for (size_t i = 0; i < cells.size();) {
    band.clear();
    const int64_t y = cells[i].y;
    for (; i < cells.size() && cells[i].y == y; ++i) {
      const InkMap::Region& c = cells[i];
      const int x0 = down(c.x), y0 = down(c.y);
      band.push_back(QRect(x0, y0, up(c.x + c.width) - x0, up(c.y + c.height) - y0));
    }
    QRegion r;
    r.setRects(band.data(), static_cast<int>(band.size()));
    region += r;
  }
  return region;
}

void DrawingArea::paintEvent(QPaintEvent* event) {
  canvas_.Flush();
  QPainter p(this);
  const QImage& image = canvas_.image();
  QRect covered = image.rect();
  // Only the rectangles asked for: a new picture asks for what it changed.
  if (!canvas_.Scaled()) {
    for (const QRect& r : event->region()) p.drawImage(r.topLeft(), image, r);
  } else {
    // Device pixels one to one: the image is as many device pixels as the
    // area (or a few fewer, see PictureArea).
    const double ratio = devicePixelRatioF();
    for (const QRect& r : event->region()) {
      const QRect device =
          QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio)
              .toAlignedRect() &
          image.rect();
      if (device.isEmpty()) continue;
      p.drawImage(QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                         device.height() / ratio),
                  image, QRectF(device));
    }
    covered = QRectF(0, 0, image.width() / ratio, image.height() / ratio).toAlignedRect();
  }
  // Parts of the area the image does not reach yet (between a resize and the
  // redraw that follows it) show white.
  const QRegion rest = event->region() - QRegion(covered);
  for (const QRect& r : rest) p.fillRect(r, Qt::white);
  if (devicePixelRatioF() != drawnRatio_) emit pictureOutdated();
}

void DrawingArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitCanvas();
}

void DrawingArea::HoverAt(QPointF at) {
  if (hooks_.canGrab && hooks_.canGrab(PictureAt(at)))
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    dragging_ = false;
    pressAt_ = event->position().toPoint();
    holding_ = hooks_.grab && hooks_.grab(PictureAt(event->position()));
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
    if (dragging_ && hooks_.drag) hooks_.drag(PictureAt(event->position()));
  } else if (!(event->buttons() & Qt::LeftButton)) {
    HoverAt(event->position());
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
    HoverAt(event->position());
  }
  QWidget::mouseReleaseEvent(event);
  if (click) {
    emit pictureClicked(PictureAt(event->position()));
    emit clicked();
  }
}

void DrawingArea::wheelEvent(QWheelEvent* event) {
  // The plain wheel is left to others.
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QWidget::wheelEvent(event);
    return;
  }
  event->accept();
  // A notch is 120; fine-grained wheels and touchpads send parts of one.
  // At most a hundred notches at a time, so the sum cannot overflow.
  wheelAngle_ += std::clamp(event->angleDelta().y(), -100 * 120, 100 * 120);
  const int steps = wheelAngle_ / 120;
  if (steps == 0) return;
  wheelAngle_ -= steps * 120;
  emit zoomWheeled(steps);
}

}  // namespace foko
