#include "app/modes/graphs_link.h"

#include <QAction>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include "app/controls_panel.h"
#include "app/drawing_area.h"
#include "app/windows.h"
#include "render/zoom_canvas.h"

namespace foko {

GraphsLink::GraphsLink(const ModeContext& context, GraphsWindowEnv env, GraphsQueries queries,
                       QObject* parent)
    : WindowMode(parent), context_(context), env_(std::move(env)), queries_(std::move(queries)) {
  action_ = ModeAction(context.window, QStringLiteral("Графики"), {QKeySequence(Qt::Key_F9)});
  action_->setCheckable(true);
  connect(action_, &QAction::toggled, this, &GraphsLink::Show);
}

void GraphsLink::Drawn(const LessonPicture& picture, const DrawnPicture& drawn) {
  zoom_ = picture.zoom;
  if (drawn.result.outcome == RedrawOutcome::Drawn) {
    drawn_ = true;
    scene_ = drawn.scene;
    decimalSeparator_ = picture.decimalSeparator;
  }
  // A closed window is brought up to date when it opens again (Show).
  if (!graphs_ || !graphs_->isVisible()) return;
  // A picture that could not be drawn keeps the last scene; the letters and
  // whether a task hides the image are those of now.
  graphs_->ShowScene(Shown(), zoom_);
  graphs_->SetPicking(!SceneKept());
  // A new zoom lays the window out anew, so that it grows (or shrinks)
  // with the picture and stays on the screen.
  if (graphs_->isVisible() && zoom_ != placedZoom_) Place();
}

GraphScene GraphsLink::Shown() const {
  GraphScene g;
  const Notation notation = queries_.notation ? queries_.notation() : Notation::A1A2;
  if (drawn_) g = GraphSceneOf(scene_, decimalSeparator_, notation);
  g.notation = notation;
  // A task that asks where the image is: nothing here may tell.
  return queries_.hidesImage && queries_.hidesImage() ? CurvesOnly(g) : g;
}

void GraphsLink::Place() {
  placedZoom_ = zoom_;
  const QWidget* window = context_.window;
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect r = PlaceBeside(
      window->frameGeometry(), QSize(kGraphWidth, kGraphHeight) * zoom_ / kZoomNone,
      QSize(kGraphMinWidth, kGraphMinHeight) * zoom_ / kZoomNone, screen->availableGeometry());
  SetOuterGeometry(*graphs_, r, *window);
}

void GraphsLink::Show(bool shown) {
  if (!shown) {
    if (graphs_) graphs_->hide();
    return;
  }
  if (!graphs_) {
    graphs_ = new GraphsWindow(env_, context_.window);
    // F9 closes it from there too.
    auto* separator = new QAction(graphs_);
    separator->setSeparator(true);
    graphs_->addAction(separator);
    graphs_->addAction(action_);
    // The lens and object keys (F2 … F5) and the zoom act from there too:
    // a teacher who has just clicked a graph need not click back first. A
    // task's scene stays as the task set it.
    for (QToolButton* button : context_.controls->Buttons())
      connect(new QShortcut(button->shortcut(), graphs_), &QShortcut::activated, button,
              [this, button] {
                if (!SceneKept()) button->click();
              });
    for (QAction* zoom : context_.zoomActions)
      for (const QKeySequence& key : zoom->shortcuts())
        connect(new QShortcut(key, graphs_), &QShortcut::activated, zoom, &QAction::trigger);
    // A press on a plot moves the distance slider, which redraws as always.
    connect(graphs_, &GraphsWindow::distancePicked, this, [this](int position) {
      if (!SceneKept()) context_.controls->SetSliders(position, std::nullopt, std::nullopt);
    });
    connect(graphs_, &GraphsWindow::closed, this, [this] { action_->setChecked(false); });
  }
  graphs_->ShowScene(Shown(), zoom_);
  graphs_->SetPicking(!SceneKept());
  // Each opening beside the main window where it is now.
  Place();
  graphs_->show();
  graphs_->raise();
}

}  // namespace foko
