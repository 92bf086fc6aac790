#include "app/modes/help_mode.h"

#include <QAction>
#include <QMetaObject>
#include <QScreen>

#include "app/controls_panel.h"
#include "app/drawing_area.h"
#include "app/windows.h"
#include "lesson/hints.h"
#include "render/zoom_canvas.h"

namespace foko {

HelpMode::HelpMode(const ModeContext& context, std::function<QList<QAction*>()> onNow,
                   QObject* parent)
    : WindowMode(parent), context_(context), onNow_(std::move(onNow)) {
  action_ = ModeAction(context.window, QStringLiteral("Справка"), {QKeySequence(Qt::Key_F1)});
  action_->setCheckable(true);
  connect(action_, &QAction::toggled, this, &HelpMode::Show);
}

void HelpMode::Drawn(const LessonPicture& picture, const DrawnPicture&) {
  zoom_ = picture.zoom;
  if (!Active() || refreshing_) return;
  // Once the change that drew has ended: a mode sets its entries' keys
  // and texts after the picture it asked for (a task's, once it is shown).
  refreshing_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshing_ = false;
        if (!Active()) return;
        Refresh();
        if (zoom_ != placedZoom_) Place();
      },
      Qt::QueuedConnection);
}

void HelpMode::Refresh() {
  const SceneControls c = context_.controls->Read();
  HelpSources sources;
  sources.hints = HintsFor(c.SpeedButton4Down, c.SpeedButton2Down);
  sources.menu = context_.area->actions();
  if (onNow_) sources.onNow = onNow_();
  help_->Show(ComposeHelp(sources), zoom_);
}

void HelpMode::Place() {
  placedZoom_ = zoom_;
  const QWidget* window = context_.window;
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect r = PlaceBeside(
      window->frameGeometry(), QSize(kHelpWidth, kHelpHeight) * zoom_ / kZoomNone,
      QSize(kHelpMinWidth, kHelpMinHeight) * zoom_ / kZoomNone, screen->availableGeometry());
  SetOuterGeometry(*help_, r, *window);
}

void HelpMode::Show(bool shown) {
  if (!shown) {
    if (help_) help_->hide();
    return;
  }
  if (!help_) {
    help_ = new HelpWindow(context_.window);
    // F1 closes it from there too.
    help_->addAction(action_);
    connect(help_, &HelpWindow::closed, this, [this] { action_->setChecked(false); });
  }
  Refresh();
  Place();
  help_->show();
  help_->raise();
  // Its own keys (Esc) act at once; the main window's come back with a
  // click on it.
  help_->activateWindow();
}

}  // namespace foko
