#include "app/graphs_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "app/windows.h"
#include "render/zoom_canvas.h"

namespace foko {
GraphsWindow::GraphsWindow(GraphsWindowEnv env, QWidget* parent)
    : QWidget(parent, Qt::Window), env_(std::move(env)) {
  setObjectName(QStringLiteral("Graphs"));
  setWindowTitle(QStringLiteral("Графики — ") + AppTitle());
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(kGraphMinWidth, kGraphMinHeight);
  resize(kGraphWidth, kGraphHeight);

  auto action = [this](const QString& text, QKeyCombination key, void (GraphsWindow::*slot)()) {
    auto* a = new QAction(text, this);
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, slot);
    addAction(a);
    return a;
  };
  CopyAction =
      action(QStringLiteral("Копировать график"), Qt::CTRL | Qt::Key_C, &GraphsWindow::Copy);
  SaveAction = action(QStringLiteral("Сохранить график как..."), Qt::CTRL | Qt::Key_S,
                      &GraphsWindow::SaveAs);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void GraphsWindow::ShowScene(const GraphScene& scene, int zoom) {
  zoom_ = zoom > 0 ? zoom : kZoomNone;
  scene_ = scene;
  update();
}

void GraphsWindow::SetPicking(bool picking) {
  picking_ = picking;
  if (!picking_ && holding_) {
    holding_ = false;
    unsetCursor();
  }
}

GraphLayout GraphsWindow::Layout() const {
  const QSize area = PictureArea(size(), zoom_);
  return LayoutGraphs(area.width(), area.height());
}

Picture GraphsWindow::CurrentPicture() const {
  Picture picture;
  picture.size = PictureArea(size(), zoom_);
  picture.zoom = zoom_ / static_cast<double>(kZoomNone);
  picture.pixelScale = picture.zoom * devicePixelRatioF();
  picture.draw = [scene = scene_](Canvas& canvas) {
    DrawGraphs(canvas, LayoutGraphs(canvas.Width(), canvas.Height()), scene);
    return RedrawResult{};
  };
  return picture;
}

QPoint GraphsWindow::PictureAt(QPointF at) const {
  const auto map = [this](double v) {
    return static_cast<int>(std::clamp(std::floor(v * kZoomNone / zoom_), -1e9, 1e9));
  };
  return QPoint(map(at.x()), map(at.y()));
}

void GraphsWindow::paintEvent(QPaintEvent*) {
  QImage image;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!RenderImage(CurrentPicture(), image).ok) return;
  // Device pixels one to one.
  image.setDevicePixelRatio(devicePixelRatioF());
  p.drawImage(QPointF(0, 0), image);
}

bool GraphsWindow::OnPlot(QPoint at) const {
  return OnGraphPlot(Layout(), at.x(), at.y());
}

void GraphsWindow::Pick(QPointF at) {
  emit distancePicked(DistancePositionAt(Layout().distance.x, PictureAt(at).x()));
}

void GraphsWindow::mousePressEvent(QMouseEvent* event) {
  if (picking_ && event->button() == Qt::LeftButton && OnPlot(PictureAt(event->position()))) {
    holding_ = true;
    setCursor(Qt::SizeHorCursor);
    Pick(event->position());
  }
  QWidget::mousePressEvent(event);
}

void GraphsWindow::mouseMoveEvent(QMouseEvent* event) {
  // Once held, the whole width drags; beyond the ends the slider stops.
  if (picking_ && holding_ && (event->buttons() & Qt::LeftButton)) Pick(event->position());
  QWidget::mouseMoveEvent(event);
}

void GraphsWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && holding_) {
    holding_ = false;
    unsetCursor();
  }
  QWidget::mouseReleaseEvent(event);
}

void GraphsWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

bool GraphsWindow::SaveTo(const QString& path) {
  const ExportResult r =
      SavePicture(CurrentPicture(), path, FormatOfPath(path, DefaultPictureFormat()));
  if (!r.ok) {
    if (env_.report) env_.report(r.message);
    return false;
  }
  saveFolder_ = QFileInfo(path).absolutePath();
  return true;
}

void GraphsWindow::SaveAs() {
  QString folder = saveFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString suggested =
      QDir(folder).filePath(DefaultPictureName(QStringLiteral("графики"), DefaultPictureFormat()));
  const QString path = env_.askSavePath ? env_.askSavePath(this, suggested) : QString();
  if (!path.isEmpty()) SaveTo(path);
}

void GraphsWindow::Copy() {
  if (const ExportResult r = CopyPicture(CurrentPicture()); !r.ok && env_.report)
    env_.report(r.message);
}

}  // namespace foko
