// «Графики» (F9): a separate, non-modal window beside the main one with the
// image distance and the magnification against the object distance, and the
// current scene marked on both. A press or drag on a plot (or on its a1
// tick labels) asks for the distance slider's position under the pointer.
// Drawn by the export code's renderer, so the window shows what its PNG
// holds, and saved in the picture formats.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "lesson/graphs.h"
#include "output/export.h"

class QAction;

namespace foko {

struct GraphsWindowEnv {
  // The save dialog (AskSavePath, export.h) or a stand-in; empty cancels.
  std::function<QString(QWidget* parent, const QString& suggested)> askSavePath;
  // Where a failed export is told (a message box in the program).
  std::function<void(const std::string& message)> report;
};

class GraphsWindow : public QWidget {
  Q_OBJECT
 public:
  GraphsWindow(GraphsWindowEnv env, QWidget* parent);

  // The scene to mark and the presentation zoom (per cent); repaints. The
  // window's size is for the one who opens it to set (GraphsLink sets it
  // for the zoom).
  void ShowScene(const GraphScene& scene, int zoom);
  // Whether a press on a plot picks a distance; while not (a task keeps
  // its scene) it does nothing.
  void SetPicking(bool picking);
  const GraphScene& Scene() const { return scene_; }
  int Zoom() const { return zoom_; }

  // The layout at the window's size and zoom, in picture pixels.
  GraphLayout Layout() const;
  // The graphs as the window shows them, for the renderers of export.h.
  Picture CurrentPicture() const;
  // The picture pixel under a point of the window.
  QPoint PictureAt(QPointF at) const;

  bool SaveTo(const QString& path);
  void SaveAs();
  void Copy();

  // Ctrl+C and Ctrl+S in this window and its context menu.
  QAction* CopyAction = nullptr;
  QAction* SaveAction = nullptr;

 signals:
  // A press or drag on a plot: the distance slider's position there.
  void distancePicked(int position);
  // The user closed the window.
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Whether a picture point lies on a plot or on its a1 labels.
  bool OnPlot(QPoint at) const;
  void Pick(QPointF at);

  GraphsWindowEnv env_;
  GraphScene scene_;
  int zoom_ = 100;
  bool picking_ = true;
  bool holding_ = false;
  QString saveFolder_;
};

}  // namespace foko
