#include "app/modes/predict_mode.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <random>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "util/program.h"

namespace foko {
namespace {

constexpr std::string_view kNoTaskFits =
    "Задачу нельзя показать при этом масштабе: уменьшите значение в поле ввода "
    "\"Коэффициент\"";

}  // namespace

TaskChoice WindowTaskChoice() {
  TaskChoice choice;
  choice.point = true;
  return choice;
}

uint64_t RandomTaskSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

void SetControls(TForm1& w, const SceneControls& c) {
  (c.SpeedButton2Down ? w.SpeedButton2 : w.SpeedButton1)->setChecked(true);
  (c.SpeedButton4Down ? w.SpeedButton4 : w.SpeedButton3)->setChecked(true);
  w.Edit1->setText(QString::fromStdString(c.Edit1));
  w.Edit2->setText(QString::fromStdString(c.Edit2));
  w.Edit3->setText(QString::fromStdString(c.Edit3));
  w.TrackBar1->setValue(c.TrackBar1);
  w.TrackBar2->setValue(c.TrackBar2);
  w.TrackBar3->setValue(c.TrackBar3);
  for (const Check box : kChecks) w.CheckBox[box]->setChecked(c.checks[box]);
  // A button set in code sends no click, and the click is what redraws.
  w.SpeedButton1Click();
}

PredictMode::PredictMode(TForm1& window, TaskSeedFn seed, Reporter* reporter)
    : QObject(&window), window_(window), seedFn_(std::move(seed)), reporter_(reporter) {
  auto action = [this](const QString& text, std::function<void()> act) {
    auto* a = new QAction(text, this);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, std::move(act));
    return a;
  };
  StartAction = action(QStringLiteral("Проверь себя"), [this] { Active() ? Leave() : Start(); });
  StartAction->setCheckable(true);
  NoImageAction = action(QStringLiteral("Изображения нет"), [this] { Answer(std::nullopt); });
  NoImageAction->setShortcut(QKeySequence(Qt::Key_N));
  NextAction = action(QStringLiteral("Следующая задача"), [this] { Next(); });
  NextAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

  auto* separator = new QAction(this);
  separator->setSeparator(true);
  window_.Label1->addAction(separator);
  window_.Label1->addAction(StartAction);
  window_.Label1->addAction(NoImageAction);
  window_.Label1->addAction(NextAction);
  connect(window_.Label1, &DrawingArea::pictureClicked, this, [this](QPoint at) {
    if (active_ && !view_.revealed) Answer(at);
  });
  UpdateActions();
}

void PredictMode::UpdateActions() {
  StartAction->setChecked(active_);
  // Esc leaves as F7 does, but starts nothing.
  if (active_)
    StartAction->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_Escape)});
  else
    StartAction->setShortcut(QKeySequence(Qt::Key_F7));
  // Hidden actions are out of the menu and their keys do nothing.
  NoImageAction->setVisible(active_ && !view_.revealed);
  NextAction->setVisible(active_ && view_.revealed);
}

void PredictMode::Start() {
  if (active_) return;
  // One mode at a time: a task hides what the steps would show.
  if (window_.StepsAction && window_.StepsAction->isChecked()) window_.StepsAction->trigger();
  before_ = window_.ReadControls();
  seed_ = seedFn_ ? seedFn_() : 0;
  view_ = TaskView{};
  active_ = true;
  if (!ShowTask(1)) {
    active_ = false;
    UpdateActions();
    if (reporter_) reporter_->Error(kProgramName, kNoTaskFits);
    return;
  }
  UpdateActions();
}

bool PredictMode::ShowTask(int n) {
  const int width = window_.Label1->canvas().Width(), height = window_.Label1->canvas().Height();
  // Task n of the session has seed + n: the same seed gives the same series
  // at the same size of the picture.
  const std::vector<Task> tasks =
      ChooseTasks(choice_, before_, width, height, seed_ + static_cast<uint64_t>(n), 1);
  if (tasks.empty()) return false;
  view_.revealed = false;
  view_.number = n;
  view_.mark.reset();
  view_.verdict.clear();
  view_.segment = tasks.front().controls.SpeedButton3Down;
  SetControls(window_, tasks.front().controls);
  return true;
}

void PredictMode::Answer(std::optional<QPoint> at) {
  if (!active_ || view_.revealed) return;
  const TScene& s = window_.Scene();
  if (!(s.K > 0)) return;
  view_.segment = window_.SpeedButton3->isChecked();
  if (at) {
    // The pixel clicked, in scene units (a scene point is drawn at the
    // pixel it rounds to).
    view_.mark = ScenePoint{(at->x() - s.X0) / s.K, (s.Y0 - at->y()) / s.K};
  } else {
    view_.mark.reset();
  }
  const Verdict v =
      Judge(ImageOfA(s, view_.segment), view_.mark, view_.segment, kAnswerSlackPixels / s.K);
  ++view_.asked;
  if (v.right()) ++view_.right;
  view_.verdictRight = v.right();
  view_.verdict = VerdictLines(v, view_.segment, s.Digits, SystemDecimalSeparator());
  view_.revealed = true;
  UpdateActions();
  window_.SpeedButton1Click();
}

void PredictMode::Next() {
  if (!active_ || !view_.revealed) return;
  if (!ShowTask(view_.number + 1)) Leave();
  UpdateActions();
}

void PredictMode::Leave() {
  if (!active_) return;
  active_ = false;
  view_ = TaskView{};
  UpdateActions();
  SetControls(window_, before_);
}

}  // namespace foko
