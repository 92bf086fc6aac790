// The main window's white drawing area (Label1). The picture is kept in an
// image, so it survives being covered; the scene draws on its canvas.
#pragma once

#include <QWidget>

#include "scene/qimage_canvas.h"

namespace foko {

class DrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingArea(QWidget* parent = nullptr);

  // The canvas at the area's current size. When the size has changed since
  // the last drawing the canvas starts over white.
  QImageCanvas& canvas();
  // Ends a drawing and schedules its repaint.
  void Present();

 signals:
  // A left click (press and release inside the area).
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void FitCanvas();
  QImageCanvas canvas_;
  bool pressed_ = false;
};

}  // namespace foko
