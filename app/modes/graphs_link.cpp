#include "app/modes/graphs_link.h"

#include <QAction>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include "app/controls_panel.h"
#include "app/drawing_area.h"
#include "render/zoom_canvas.h"

namespace foko {

GraphsLink::GraphsLink(const ModeContext& context, GraphsWindowEnv env,
                       std::function<bool()> hidesImage, std::function<Notation()> notation,
                       QObject* parent)
    : WindowMode(parent),
      context_(context),
      env_(std::move(env)),
      hidesImage_(std::move(hidesImage)),
      notation_(std::move(notation)) {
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
  // A picture that could not be drawn keeps the last scene; the letters and
  // whether a task hides the image are those of now.
  if (graphs_) graphs_->ShowScene(Shown(), zoom_);
}

GraphScene GraphsLink::Shown() const {
  GraphScene g;
  const Notation notation = notation_ ? notation_() : Notation::A1A2;
  if (drawn_) g = GraphSceneOf(scene_, decimalSeparator_, notation);
  g.notation = notation;
  // A task that asks where the image is: nothing here may tell.
  return hidesImage_ && hidesImage_() ? CurvesOnly(g) : g;
}

void GraphsLink::Show(bool shown) {
  if (!shown) {
    if (graphs_) graphs_->hide();
    return;
  }
  QWidget* window = context_.window;
  if (!graphs_) {
    graphs_ = new GraphsWindow(env_, window);
    // F9 closes it from there too.
    auto* separator = new QAction(graphs_);
    separator->setSeparator(true);
    graphs_->addAction(separator);
    graphs_->addAction(action_);
    // The lens and object keys (F2 … F5) and the zoom act from there too:
    // a teacher who has just clicked a graph need not click back first.
    for (QToolButton* button : context_.controls->Buttons())
      connect(new QShortcut(button->shortcut(), graphs_), &QShortcut::activated, button,
              &QToolButton::click);
    for (QAction* zoom : context_.zoomActions)
      for (const QKeySequence& key : zoom->shortcuts())
        connect(new QShortcut(key, graphs_), &QShortcut::activated, zoom, &QAction::trigger);
    // A press on a plot moves the distance slider, which redraws as always.
    connect(graphs_, &GraphsWindow::distancePicked, this, [this](int position) {
      context_.controls->SetSliders(position, std::nullopt, std::nullopt);
    });
    connect(graphs_, &GraphsWindow::closed, this, [this] { action_->setChecked(false); });
    graphs_->ShowScene(Shown(), zoom_);
    QSize size = QSize(kGraphWidth, kGraphHeight) * zoom_ / kZoomNone;
    if (const QScreen* s = window->screen()) {
      const QRect free = s->availableGeometry();
      size = size.boundedTo(free.size()).expandedTo(graphs_->minimumSize());
      graphs_->resize(size);
      graphs_->move(PlaceBeside(window->frameGeometry(), size, free));
    }
  }
  graphs_->show();
  graphs_->raise();
}

}  // namespace foko
