// The main window's white drawing area (Label1). The picture is kept in an
// image, so it survives being covered; the scene draws on its canvas.
#pragma once

#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "render/zoom_canvas.h"

namespace foko {

// How the window lets the user take hold of the picture's object with the
// pointer, at points in picture pixels (see PictureAt). All of them may be
// left empty.
struct DragHooks {
  std::function<bool(QPoint)> canGrab;  // is something to grab at this point?
  std::function<bool(QPoint)> grab;     // a left press: take hold, if anything is there
  std::function<void(QPoint)> drag;     // the pointer moved while holding
  std::function<void()> release;        // the left button came up
};

// The part of the area (in its device-independent pixels) that covers the
// marked cells of `ink`, the ink map of a picture of device pixels shown at
// `ratio` device pixels per area pixel: what a new picture repaints.
QRegion RegionOfInk(const InkMap& ink, double ratio);

// The pointer must move this far (in pixels, along x plus along y) from the
// press before a hold becomes a drag; a shaking hand still clicks.
inline constexpr int kDragStartDistance = 3;

class DrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingArea(QWidget* parent = nullptr);

  // The canvas at the area's current size, zoom and device pixel ratio.
  // When any has changed since the last drawing the canvas starts over
  // white.
  AreaCanvas& canvas();
  // The canvas for a new drawing: when the area shows an error line, the
  // last complete picture again without it, so that lines never pile up.
  AreaCanvas& StartDrawing();
  // Puts the last complete picture back in place of a drawing that could not
  // be finished (white when there is none at the area's size and zoom).
  void RestoreComplete();
  // Ends a drawing and schedules the repaint of what it changed on the
  // screen. A complete drawing is kept for StartDrawing and RestoreComplete;
  // one with an error line is not.
  void Present(bool complete = true);

  void SetDragHooks(DragHooks hooks) { hooks_ = std::move(hooks); }
  // Whether the pointer is holding the object.
  bool Holding() const { return holding_; }

  // The presentation zoom in per cent (see kZoomSteps); the next drawing
  // is laid out for an area that many times smaller and magnified.
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  // The picture pixel under a point of the area.
  QPoint PictureAt(QPointF at) const;

 signals:
  // A left click (press and release inside the area) that did not drag
  // the object.
  void clicked();
  // The same click, with the picture pixel it was at; sent just before.
  void pictureClicked(QPoint picturePixel);
  // Ctrl and the wheel over the area: zoom this many steps (up positive).
  void zoomWheeled(int steps);
  // The screen's device pixel ratio differs from the one the picture was
  // drawn for (the window moved to another screen): draw it again.
  void pictureOutdated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FitCanvas();
  // The open hand where the object can be grabbed, the arrow elsewhere.
  void HoverAt(QPointF at);
  AreaCanvas canvas_;
  int zoom_ = kZoomNone;
  double drawnRatio_ = 1;  // the device pixel ratio of the last fitting
  int wheelAngle_ = 0;     // the part of a wheel step not acted on yet
  // What the canvas was last fitted to.
  struct Fitting {
    QSize area;
    int zoom = 0;
    double ratio = 0;
    bool operator==(const Fitting&) const = default;
  };
  Fitting fitted_;
  QImage complete_;             // the last complete picture (shares the canvas's)
  bool showsComplete_ = false;  // the canvas holds it, with nothing drawn over
  // Where the picture last presented may not be white, once it is known
  // (not before the first drawing at the canvas's fitting): a new picture
  // repaints only what either of the two may have drawn. At 3840 × 2160
  // copying the whole image to the screen costs more than drawing it.
  InkMap shown_;
  bool shownKnown_ = false;
  DragHooks hooks_;
  bool pressed_ = false;
  bool holding_ = false;   // a left press took hold of the object
  bool dragging_ = false;  // and it has moved since
  QPoint pressAt_;         // in the area's own coordinates
};

}  // namespace foko
