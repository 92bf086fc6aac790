#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMoveEvent>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/dialogs/worksheet_dialog.h"
#include "app/drawing_area.h"
#include "app/hints.h"
#include "app/layout.h"
#include "app/wheel_steps.h"
#include "lesson/formula.h"
#include "lesson/scale_fit.h"
#include "scene/info_panel.h"
#include "scene/solve.h"
#include "settings/styles_file.h"
#include "util/files.h"

namespace foko {
namespace {

QRect ToQRect(const LayoutRect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

// The rulers beside the sliders assume a thumb travel of the slider's length
// less 22 pixels, as on the platform the window was designed for.
class RulerSliderStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_SliderLength) return 22;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  return font;
}

RedrawResult SceneRedraw(const SceneControls& controls, char decimalSeparator, TScene& scene,
                         const StyleSet& styles, Canvas& canvas) {
  return foko::SpeedButton1Click(controls, decimalSeparator, scene, styles, canvas);
}

FrameMargins FrameMarginsOf(const QWidget& window) {
  // The platform window's margins: the widget's frameGeometry() can keep the
  // empty frame it saw before the window manager framed the window.
  const QWindow* handle = window.windowHandle();
  if (!handle) return {};
  const QMargins m = handle->frameMargins();
  return {m.left(), m.top(), m.right(), m.bottom()};
}

TForm1::TForm1(MainWindowEnv env, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), settingsPath_(env_.settingsPath) {
  setFont(WindowFont());
  resize(kDesignWidth, kDesignHeight);
  setMinimumSize(kMinWidth, kMinHeight);
  CreateControls();
  FormCreate();
}

TForm1::~TForm1() {
  // The sliders must not outlive their style; they go with the window.
  for (QSlider* s : {TrackBar1, TrackBar2, TrackBar3}) s->setStyle(nullptr);
}

void TForm1::CreateControls() {
  const MainLayout d = DesignLayout();
  sliderStyle_ = std::make_unique<RulerSliderStyle>();

  Label1 = new DrawingArea(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(ToQRect(d.Label1));

  auto speedButton = [this](const char* name, const QString& text, const LayoutRect& r) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(ToQRect(r));
    return b;
  };
  SpeedButton1 = speedButton("SpeedButton1", QStringLiteral("Собирающая"), d.SpeedButton1);
  SpeedButton2 = speedButton("SpeedButton2", QStringLiteral("Рассеивающая"), d.SpeedButton2);
  SpeedButton3 = speedButton("SpeedButton3", QStringLiteral("Отрезок"), d.SpeedButton3);
  SpeedButton4 = speedButton("SpeedButton4", QStringLiteral("Точка"), d.SpeedButton4);
  // Exclusive groups: the button that is down stays down when clicked again.
  auto* lensGroup = new QButtonGroup(this);
  lensGroup->addButton(SpeedButton1);
  lensGroup->addButton(SpeedButton2);
  auto* objectGroup = new QButtonGroup(this);
  objectGroup->addButton(SpeedButton3);
  objectGroup->addButton(SpeedButton4);
  (kStartDiverging ? SpeedButton2 : SpeedButton1)->setChecked(true);
  (kStartPointObject ? SpeedButton4 : SpeedButton3)->setChecked(true);

  Label2 =
      new QLabel(QStringLiteral("F =                     k =                     знак ="), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(ToQRect(d.Label2));

  auto slider = [this](const char* name, Qt::Orientation o, int max, int value,
                       const LayoutRect& r) {
    auto* s = new QSlider(o, this);
    s->setObjectName(QString::fromLatin1(name));
    s->setStyle(sliderStyle_.get());
    s->setRange(0, max);
    s->setValue(value);
    s->setSingleStep(1);
    s->setTickInterval(10);
    s->setTickPosition(o == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    if (o == Qt::Vertical) {
      // Position 0 (height 0) at the top end, and the keys and wheel move
      // the thumb the way they point.
      s->setInvertedAppearance(true);
      s->setInvertedControls(true);
    }
    s->setGeometry(ToQRect(r));
    return s;
  };
  TrackBar1 = slider("TrackBar1", Qt::Horizontal, kDistanceMax, kStartDistance, d.TrackBar1);
  TrackBar2 = slider("TrackBar2", Qt::Vertical, kHeightMax, kStartHeight1, d.TrackBar2);
  TrackBar3 = slider("TrackBar3", Qt::Vertical, kHeightMax, kStartHeight3, d.TrackBar3);

  auto edit = [this](const char* name, const QString& text, const QString& hint,
                     const LayoutRect& r) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    e->setGeometry(ToQRect(r));
    return e;
  };
  Edit1 = edit("Edit1", QString::fromUtf8(kStartFocalLength),
               QStringLiteral("Фокусное расстояние линзы"), d.Edit1);
  Edit2 = edit("Edit2", QString::fromUtf8(kStartScale),
               QStringLiteral("Коэффициент пропорциональности"), d.Edit2);
  Edit3 = edit("Edit3", QString::fromUtf8(kStartDecimals),
               QStringLiteral("Количество знаков после запятой"), d.Edit3);

  static const PerCheck<const char*> kCaptions{
      {"Л. 1", "Л. 2", "Л. 3", "Л. 4", "Л. 5", "Т. O", "Л. AB", "Т. C", "Т. D", "Л. A1B1"}};
  for (const Check box : kChecks) {
    auto* c = new QCheckBox(QString::fromUtf8(kCaptions[box]), this);
    c->setObjectName(QStringLiteral("CheckBox%1").arg(static_cast<int>(box)));
    c->setChecked(kStartChecks[box]);
    c->setGeometry(ToQRect(d.CheckBox[box]));
    CheckBox[box] = c;
  }

  Button1 = new QPushButton(QStringLiteral("Настройки программы..."), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(ToQRect(d.Button1));

  // Every 20 ms for two seconds; without a window manager nothing comes.
  frameWatch_ = new QTimer(this);
  frameWatch_->setInterval(20);
  connect(frameWatch_, &QTimer::timeout, this, [this] {
    FollowFrame();
    if (++frameLooks_ >= 100) frameWatch_->stop();
  });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kRedrawIntervalMs);

  // Keyboard focus: sliders, edits, check boxes, then the settings button.
  std::vector<QWidget*> order = {TrackBar1, TrackBar2, TrackBar3, Edit1, Edit2, Edit3};
  for (QCheckBox* c : CheckBox) order.push_back(c);
  order.push_back(Button1);
  ChainTabOrder(order);

  // All 21 inputs redraw the whole scene.
  connect(Label1, &DrawingArea::clicked, this, &TForm1::SpeedButton1Click);
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
    connect(b, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  for (QCheckBox* c : CheckBox) connect(c, &QCheckBox::toggled, this, &TForm1::SpeedButton1Click);
  for (QSlider* s : {TrackBar1, TrackBar2, TrackBar3})
    connect(s, &QSlider::valueChanged, this, &TForm1::SpeedButton1Click);
  for (QLineEdit* e : {Edit1, Edit2, Edit3})
    connect(e, &QLineEdit::textChanged, this, &TForm1::SpeedButton1Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();

  CreateExportActions();
  CreateDragHooks();
  CreateZoomActions();
  CreateScaleControls();
  CreateSceneActions();
  CreateHints();
  // The lesson's tools, in the picture's menu in the order of their keys
  // F6 … F9, then the worksheets.
  CreateStepActions();
  Predict = new PredictMode(*this, env_.taskSeed, env_.reporter);
  CreateFormulaActions();
  CreateGraphsActions();
  CreateWorksheetActions();
}

void TForm1::CreateScaleControls() {
  FitAction = new QAction(QStringLiteral("Вписать"), this);
  FitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  FitAction->setShortcutContext(Qt::WindowShortcut);
  connect(FitAction, &QAction::triggered, this, &TForm1::FitScale);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(FitAction);
  // The plain wheel over the picture changes the scale; Ctrl+wheel is the
  // area's own.
  Label1->installEventFilter(new WheelSteps(this, [this](int steps) { StepScale(steps); }));
  // A click on the picture takes the focus from an edit, so that Ctrl+C, S
  // and P act on the picture; Tab still passes the picture by.
  Label1->setFocusPolicy(Qt::ClickFocus);
}

void TForm1::CreateHints() {
  std::array<QToolButton*, 4> buttons = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->setShortcut(QKeySequence(QString::fromLatin1(kSpeedButtonKeys[i])));
  // Each group toggles both its buttons; one of each is enough.
  connect(SpeedButton2, &QToolButton::toggled, this, &TForm1::ApplyHints);
  connect(SpeedButton4, &QToolButton::toggled, this, &TForm1::ApplyHints);
  ApplyHints();
}

void TForm1::ApplyHints() {
  const ControlHints h = HintsFor(SpeedButton4->isChecked(), SpeedButton2->isChecked());
  auto set = [](QWidget* w, const std::string& text) {
    w->setToolTip(QString::fromStdString(text));
  };
  std::array<QToolButton*, 4> buttons = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
  for (size_t i = 0; i < buttons.size(); ++i) set(buttons[i], h.SpeedButton[i]);
  std::array<QSlider*, 3> sliders = {TrackBar1, TrackBar2, TrackBar3};
  for (size_t i = 0; i < sliders.size(); ++i) set(sliders[i], h.TrackBar[i]);
  for (const Check box : kChecks) set(CheckBox[box], h.CheckBox[box]);
  set(Button1, h.Button1);
}

void TForm1::StepScale(int steps) {
  const char separator = SystemDecimalSeparator();
  const std::optional<double> k = TextToFloat(Edit2->text().toStdString(), separator);
  if (!k) return;  // the red line already names the field
  if (const auto text = ScaleStepText(*k, steps, separator))
    Edit2->setText(QString::fromStdString(*text));
}

void TForm1::FitScale() {
  // Where the image lies does not depend on the scale: the scene solved
  // at k = 1 finds it also when the scale in force cannot be drawn.
  const char separator = SystemDecimalSeparator();
  SceneControls controls = ReadControls();
  controls.Edit2.assign(1, '1');
  const Solution solution = Solve(controls, separator);
  if (!solution.solved) return;  // the red line already names the field
  const int width = Label1->canvas().Width(), height = Label1->canvas().Height();
  if (const auto text =
          FitScaleText(solution.solved->scene, controls.SpeedButton4Down, width, height, separator))
    Edit2->setText(QString::fromStdString(*text));
}

void TForm1::CreateExportActions() {
  auto action = [this](const QString& text, QKeyCombination key, void (TForm1::*slot)()) {
    auto* a = new QAction(text, this);
    a->setShortcut(QKeySequence(key));
    // Anywhere in the window; an edit with the focus keeps its own Ctrl+C,
    // because it claims the standard editing keys before shortcuts see them.
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  CopyAction =
      action(QStringLiteral("Копировать рисунок"), Qt::CTRL | Qt::Key_C, &TForm1::CopyPicture);
  SaveAction = action(QStringLiteral("Сохранить рисунок как..."), Qt::CTRL | Qt::Key_S,
                      &TForm1::SavePictureAs);
  PrintAction = action(QStringLiteral("Печать..."), Qt::CTRL | Qt::Key_P, &TForm1::PrintPicture);
  // The right button opens them as the drawing area's menu.
  Label1->setContextMenuPolicy(Qt::ActionsContextMenu);
  Label1->addAction(CopyAction);
  Label1->addAction(SaveAction);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(PrintAction);
}

void TForm1::CreateDragHooks() {
  DragHooks hooks;
  // A task's object stays where the task put it: a click there is an answer.
  hooks.canGrab = [this](QPoint at) {
    return drawn_ && !Predict->Active() && HitObject(CurrentDragScene(), at.x(), at.y()).Any();
  };
  hooks.grab = [this](QPoint at) {
    if (!drawn_ || Predict->Active()) return false;
    heldScene_ = CurrentDragScene();
    grip_ = HitObject(heldScene_, at.x(), at.y());
    pressAt_ = at;
    return grip_.Any();
  };
  hooks.drag = [this](QPoint at) {
    const DragPositions to =
        DragObject(heldScene_, grip_, pressAt_.x(), pressAt_.y(), at.x(), at.y());
    // Each slider that changes redraws through its own signal.
    if (to.TrackBar1) TrackBar1->setValue(*to.TrackBar1);
    if (to.TrackBar2) TrackBar2->setValue(*to.TrackBar2);
    if (to.TrackBar3) TrackBar3->setValue(*to.TrackBar3);
  };
  hooks.release = [this] { grip_ = {}; };
  Label1->SetDragHooks(std::move(hooks));
}

void TForm1::FormCreate() {
  setWindowTitle(AppTitle());
  settingsList_.Clear();
  // A missing or unreadable file means the built-in styles, silently.
  LoadTextFile(settingsList_, settingsPath_);
  if (env_.reporter) {
    NaborOpen(settingsList_, styles_, *env_.reporter);
  } else {
    struct Silent : Reporter {
      void Error(std::string_view, std::string_view) override {}
    } silent;
    NaborOpen(settingsList_, styles_, silent);
  }

  for (size_t i = 0; i < DistanceRuler.size(); ++i) {
    auto* label = new QLabel(i == 0 ? QStringLiteral("0") : QStringLiteral("%1F").arg(i), this);
    label->setObjectName(QStringLiteral("DistanceRuler%1").arg(i));
    DistanceRuler[i] = label;
  }
  for (size_t i = 0; i < HeightRuler.size(); ++i) {
    auto* label = new QLabel(QString::number(5 * i), this);
    label->setObjectName(QStringLiteral("HeightRuler%1").arg(i));
    HeightRuler[i] = label;
  }
  for (QLabel* label : DistanceRuler) {
    label->adjustSize();
    label->lower();  // text labels lie under the controls, as the design has it
  }
  for (QLabel* label : HeightRuler) {
    label->adjustSize();
    label->lower();
  }
  Label1->lower();

  SpeedButton1Click();
  scene_.RedrawCountdown = kRedrawsAfterResize;
}

void TForm1::FormResize() {
  const MainLayout l = foko::FormResize(width(), height());
  Label1->setGeometry(ToQRect(l.Label1));
  Label2->setGeometry(ToQRect(l.Label2));
  SpeedButton1->setGeometry(ToQRect(l.SpeedButton1));
  SpeedButton2->setGeometry(ToQRect(l.SpeedButton2));
  SpeedButton3->setGeometry(ToQRect(l.SpeedButton3));
  SpeedButton4->setGeometry(ToQRect(l.SpeedButton4));
  TrackBar1->setGeometry(ToQRect(l.TrackBar1));
  TrackBar2->setGeometry(ToQRect(l.TrackBar2));
  TrackBar3->setGeometry(ToQRect(l.TrackBar3));
  Edit1->setGeometry(ToQRect(l.Edit1));
  Edit2->setGeometry(ToQRect(l.Edit2));
  Edit3->setGeometry(ToQRect(l.Edit3));
  for (const Check box : kChecks) CheckBox[box]->setGeometry(ToQRect(l.CheckBox[box]));
  Button1->setGeometry(ToQRect(l.Button1));
  for (size_t i = 0; i < DistanceRuler.size(); ++i)
    DistanceRuler[i]->move(l.DistanceRuler[i].left, l.DistanceRuler[i].top);
  for (size_t i = 0; i < HeightRuler.size(); ++i)
    HeightRuler[i]->move(l.HeightRuler[i].left, l.HeightRuler[i].top);

  scene_.RedrawCountdown = kRedrawsAfterResize;
  // A running period goes on; only the count is renewed.
  if (!Timer1->isActive()) Timer1->start();
}

// The window's size limits are fixed by setMinimumSize; what is left of the
// size-limit query is the redraw that follows each change of size.
void TForm1::FormConstrainedResize() {
  SpeedButton1Click();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
  FormConstrainedResize();
  FollowFrame();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowFrame();
}

void TForm1::showEvent(QShowEvent* event) {
  if (!centred_ && !event->spontaneous()) {
    centred_ = true;
    if (const QScreen* s = screen()) CentreOnScreen(*this, *s);
    frameWatch_->start();
  }
  QWidget::showEvent(event);
  FollowFrame();
}

// The design and minimum sizes are outer sizes, but the toolkit sizes the
// client area. Without a frame the two are the same; a window manager's frame
// is known only once it has framed the shown window (a move or resize tells),
// and then the client sizes make room for it, once.
void TForm1::FollowFrame() {
  if (frameFollowed_ || !isVisible() || !env_.frameMargins) return;
  const FrameMargins frame = env_.frameMargins(*this);
  if (frame.None()) return;
  frameFollowed_ = true;
  frameWatch_->stop();
  const ClientSize least = ClientSizeForOuter(kMinWidth, kMinHeight, frame);
  setMinimumSize(least.width, least.height);
  // A size the user has chosen meanwhile stays.
  if (size() != QSize(kDesignWidth, kDesignHeight)) return;
  const ClientSize design = ClientSizeForOuter(kDesignWidth, kDesignHeight, frame);
  resize(design.width, design.height);
  // Centred again with the frame, at the outer size just set.
  if (const QScreen* s = screen()) CentreOnScreen(*this, *s, QSize(kDesignWidth, kDesignHeight));
}

SceneControls TForm1::ReadControls() const {
  SceneControls c;
  c.Edit1 = Edit1->text().toStdString();
  c.Edit2 = Edit2->text().toStdString();
  c.Edit3 = Edit3->text().toStdString();
  c.TrackBar1 = TrackBar1->value();
  c.TrackBar2 = TrackBar2->value();
  c.TrackBar3 = TrackBar3->value();
  c.SpeedButton2Down = SpeedButton2->isChecked();
  c.SpeedButton3Down = SpeedButton3->isChecked();
  c.SpeedButton4Down = SpeedButton4->isChecked();
  for (const Check box : kChecks) c.checks[box] = CheckBox[box]->isChecked();
  return c;
}

RedrawResult TForm1::Redraw() {
  RedrawResult result;
  AreaCanvas& canvas = Label1->StartDrawing();
  try {
    const SceneControls controls = ReadControls();
    const auto draw = [&](Canvas& c) {
      return env_.redraw(controls, SystemDecimalSeparator(), scene_, styles_, c);
    };
    const bool task = Predict && Predict->Active();
    if (task)
      result =
          RedrawTask(Predict->View(), controls, SystemDecimalSeparator(), scene_, styles_, canvas);
    else
      result = steps_ ? DrawStep(*steps_, canvas, scene_, SpeedButton4->isChecked(), draw)
                      : draw(canvas);
    if (steps_) UpdateStepActions();
    // A task's formula would give its answer away; steps show it with the panel.
    if (!task && (!steps_ || steps_->step >= steps_->count))
      DrawFormulaOver(canvas, scene_, controls, SystemDecimalSeparator(), result);
  } catch (const std::exception& e) {
    // Nothing may escape into the event loop; whatever the drawing could
    // not finish is a fault of this redraw.
    result = {RedrawOutcome::Fault, FaultLine(e, scene_)};
  }
  if (result.outcome == RedrawOutcome::Fault) {
    // Reported like a bad input, in the picture: a box would take the
    // next keystroke of someone typing a value such as "0,5" or "1e309".
    // The half-drawn picture goes; the last complete one stays under the line.
    Label1->RestoreComplete();
    ShowInputError(canvas, result.message);
  }
  Label1->Present(result.outcome == RedrawOutcome::Drawn);
  drawn_ = result.outcome == RedrawOutcome::Drawn;
  drawnKind_ = SpeedButton4->isChecked() ? DragObjectKind::Point : DragObjectKind::Segment;
  if (graphs_ && drawn_) graphs_->ShowScene(GraphSceneOf(scene_, SystemDecimalSeparator()), Zoom());
  return result;
}

void TForm1::ReportFault(const std::string& message) {
  if (env_.reporter) env_.reporter->Error(kProgramName, message);
}

void TForm1::SpeedButton1Click() {
  Redraw();
}

void TForm1::Timer1Timer() {
  // A picture that cannot be drawn shows its red line at each tick, like a
  // bad input; the ticks count all the same.
  Redraw();
  --scene_.RedrawCountdown;
  if (scene_.RedrawCountdown <= 0)
    Timer1->stop();
  else if (!Timer1->isActive())
    Timer1->start();
}

DragScene TForm1::CurrentDragScene() const {
  const TScene& s = scene_;
  return DragScene{s.X0, s.Y0, s.K, s.F, s.A1, s.H1, s.H3, drawnKind_};
}

Picture TForm1::CurrentPicture() {
  Picture picture;
  const AreaCanvas& area = Label1->canvas();
  picture.size = area.PictureSize();
  picture.pixelScale = area.Scale();
  picture.zoom = Label1->Zoom() / static_cast<double>(kZoomNone);
  picture.pen = area.pen;
  picture.fill = area.fill;
  picture.font = area.font;
  // A copy of the scene: exporting changes nothing the window holds.
  std::optional<TaskView> task;
  if (Predict->Active()) task = Predict->View();
  picture.draw = [this, controls = ReadControls(), separator = SystemDecimalSeparator(),
                  scene = scene_, steps = steps_, task](Canvas& canvas) {
    TScene copy = scene;
    try {
      if (task) return RedrawTask(*task, controls, separator, copy, styles_, canvas);
      const auto draw = [&](Canvas& c) {
        return env_.redraw(controls, separator, copy, styles_, c);
      };
      StepView view = steps.value_or(StepView{});  // the step the screen shows
      const RedrawResult result =
          steps ? DrawStep(view, canvas, copy, controls.SpeedButton4Down, draw) : draw(canvas);
      if (!steps || view.step >= view.count)
        DrawFormulaOver(canvas, copy, controls, separator, result);
      return result;
    } catch (const std::exception& e) {
      return RedrawResult{RedrawOutcome::Fault, FaultLine(e, copy)};
    }
  };
  return picture;
}

void TForm1::CopyPicture() {
  if (const ExportResult r = foko::CopyPicture(CurrentPicture()); !r.ok) ReportFault(r.message);
}

void TForm1::SavePictureAs() {
  QString folder = saveFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString suggested = QDir(folder).filePath(DefaultPictureName(
      QString::fromStdString(
          SceneTitle(SpeedButton2->isChecked(), !SpeedButton4->isChecked(), scene_.A1, scene_.F)),
      saveFormat_));
  const QString path = env_.askSavePath ? env_.askSavePath(this, suggested) : QString();
  if (!path.isEmpty()) SavePictureTo(path);
}

bool TForm1::SavePictureTo(const QString& path) {
  const PictureFormat format = FormatOfPath(path, DefaultPictureFormat());
  const ExportResult r = SavePicture(CurrentPicture(), path, format);
  if (!r.ok) {
    ReportFault(r.message);
    return false;
  }
  saveFolder_ = QFileInfo(path).absolutePath();
  saveFormat_ = format;
  return true;
}

void TForm1::PrintPicture() {
  const Picture picture = CurrentPicture();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(AppTitle());
  printer.setPageOrientation(picture.size.width() >= picture.size.height() ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
  if (!env_.askPrinter || !env_.askPrinter(this, printer)) return;
  if (const ExportResult r = foko::PrintPicture(picture, printer); !r.ok) ReportFault(r.message);
}

void TForm1::CreateZoomActions() {
  auto action = [this](const QString& text, QList<QKeySequence> keys, int steps) {
    auto* a = new QAction(text, this);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this,
            [this, steps] { SetZoom(steps == 0 ? kZoomSteps[0] : StepZoom(Zoom(), steps)); });
    return a;
  };
  ZoomInAction =
      action(QStringLiteral("Увеличить рисунок"),
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 1);
  ZoomOutAction =
      action(QStringLiteral("Уменьшить рисунок"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1);
  ZoomResetAction =
      action(QStringLiteral("Обычный размер"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(ZoomInAction);
  Label1->addAction(ZoomOutAction);
  Label1->addAction(ZoomResetAction);
  connect(Label1, &DrawingArea::zoomWheeled, this,
          [this](int steps) { SetZoom(StepZoom(Zoom(), steps)); });
  connect(Label1, &DrawingArea::pictureOutdated, this, &TForm1::SpeedButton1Click,
          Qt::QueuedConnection);
  // The window opens at the zoom the user chose last; the first redraw is
  // still to come.
  const int start = env_.zoomMemory.load ? KnownZoom(env_.zoomMemory.load()) : kZoomSteps[0];
  Label1->SetZoom(start);
  UpdateZoomActions();
}

void TForm1::UpdateZoomActions() {
  const int z = Zoom();
  ZoomInAction->setEnabled(z < kZoomSteps.back());
  ZoomOutAction->setEnabled(z > kZoomSteps.front());
  ZoomResetAction->setEnabled(z != kZoomSteps.front());
  ZoomResetAction->setText(z == kZoomSteps.front()
                               ? QStringLiteral("Обычный размер")
                               : QStringLiteral("Обычный размер (сейчас %1\u00A0%)").arg(z));
}

void TForm1::CreateStepActions() {
  auto action = [this](const QString& text, QList<QKeySequence> keys) {
    auto* a = new QAction(text, this);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
  };
  StepsAction = action(QStringLiteral("По шагам"), {QKeySequence(Qt::Key_F6)});
  StepsAction->setCheckable(true);
  connect(StepsAction, &QAction::triggered, this, &TForm1::SetStepMode);
  StepNextAction = action(QStringLiteral("Следующий шаг"),
                          {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Space)});
  StepPreviousAction = action(QStringLiteral("Предыдущий шаг"), {QKeySequence(Qt::Key_Left)});
  StepFirstAction = action(QStringLiteral("Первый шаг"), {QKeySequence(Qt::Key_Home)});
  StepLastAction = action(QStringLiteral("Все шаги"), {QKeySequence(Qt::Key_End)});
  StepLeaveAction = action(QStringLiteral("Весь рисунок сразу"), {QKeySequence(Qt::Key_Escape)});
  const std::pair<QAction*, StepKey> moves[] = {{StepNextAction, StepKey::Next},
                                                {StepPreviousAction, StepKey::Previous},
                                                {StepFirstAction, StepKey::First},
                                                {StepLastAction, StepKey::Last}};
  for (const auto& [a, key] : moves)
    connect(a, &QAction::triggered, this, [this, key = key] { GoToStep(key); });
  connect(StepLeaveAction, &QAction::triggered, this, [this] { SetStepMode(false); });
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  for (QAction* a : {StepsAction, StepNextAction, StepPreviousAction, StepFirstAction,
                     StepLastAction, StepLeaveAction})
    Label1->addAction(a);
  UpdateStepActions();
}

void TForm1::SetStepMode(bool on) {
  // One mode at a time: the steps would show a task's answer.
  if (on && Predict && Predict->Active()) Predict->Leave();
  if (on)
    steps_ = StepView{};
  else
    steps_.reset();
  UpdateStepActions();
  Redraw();
}

void TForm1::GoToStep(StepKey key) {
  if (!steps_) return;
  steps_->step = StepAfter(key, steps_->step, steps_->count);
  Redraw();
}

void TForm1::UpdateStepActions() {
  const bool on = steps_.has_value();
  StepsAction->setChecked(on);
  StepsAction->setText(
      on ? QStringLiteral("По шагам (шаг %1 из %2)").arg(steps_->step).arg(steps_->count)
         : QStringLiteral("По шагам"));
  // Out of the mode the keys are the controls' own (arrows move a slider,
  // Space ticks a box).
  for (QAction* a :
       {StepNextAction, StepPreviousAction, StepFirstAction, StepLastAction, StepLeaveAction}) {
    a->setVisible(on);
    a->setEnabled(on);
  }
}

int TForm1::Zoom() const {
  return Label1->Zoom();
}

void TForm1::SetZoom(int percent) {
  percent = KnownZoom(percent);
  if (percent == Zoom()) return;
  Label1->SetZoom(percent);
  UpdateZoomActions();
  if (env_.zoomMemory.save) env_.zoomMemory.save(percent);
  SpeedButton1Click();
}

void TForm1::CreateGraphsActions() {
  GraphsAction = new QAction(QStringLiteral("Графики"), this);
  GraphsAction->setShortcut(QKeySequence(Qt::Key_F9));
  GraphsAction->setShortcutContext(Qt::WindowShortcut);
  GraphsAction->setCheckable(true);
  connect(GraphsAction, &QAction::toggled, this, &TForm1::ShowGraphs);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(GraphsAction);
}

void TForm1::ShowGraphs(bool shown) {
  if (!shown) {
    if (graphs_) graphs_->hide();
    return;
  }
  if (!graphs_) {
    GraphsWindowEnv env;
    env.askSavePath = env_.askSavePath;
    env.report = [this](const std::string& message) { ReportFault(message); };
    graphs_ = new GraphsWindow(std::move(env), this);
    // F9 closes it from there too.
    auto* separator = new QAction(graphs_);
    separator->setSeparator(true);
    graphs_->addAction(separator);
    graphs_->addAction(GraphsAction);
    // The lens and object keys (F2 … F5) and the zoom act from there too:
    // a teacher who has just clicked a graph need not click back first.
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
      connect(new QShortcut(button->shortcut(), graphs_), &QShortcut::activated, button,
              &QToolButton::click);
    for (QAction* zoom : {ZoomInAction, ZoomOutAction, ZoomResetAction})
      for (const QKeySequence& key : zoom->shortcuts())
        connect(new QShortcut(key, graphs_), &QShortcut::activated, zoom, &QAction::trigger);
    // A press on a plot moves the distance slider, which redraws as always.
    connect(graphs_, &GraphsWindow::distancePicked, TrackBar1, &QSlider::setValue);
    connect(graphs_, &GraphsWindow::closed, this, [this] { GraphsAction->setChecked(false); });
    graphs_->ShowScene(drawn_ ? GraphSceneOf(scene_, SystemDecimalSeparator()) : GraphScene{},
                       Zoom());
    QSize size = QSize(kGraphWidth, kGraphHeight) * Zoom() / kZoomNone;
    if (const QScreen* s = screen()) {
      const QRect free = s->availableGeometry();
      size = size.boundedTo(free.size()).expandedTo(graphs_->minimumSize());
      graphs_->resize(size);
      graphs_->move(PlaceBeside(frameGeometry(), size, free));
    }
  }
  graphs_->show();
  graphs_->raise();
}

void TForm1::CreateFormulaActions() {
  FormulaAction = new QAction(QStringLiteral("Формула линзы"), this);
  FormulaAction->setCheckable(true);
  FormulaAction->setShortcut(QKeySequence(Qt::Key_F8));
  FormulaAction->setShortcutContext(Qt::WindowShortcut);
  FormulaAction->setChecked(env_.formulaMemory.load && env_.formulaMemory.load());
  connect(FormulaAction, &QAction::toggled, this, [this](bool shown) {
    if (env_.formulaMemory.save) env_.formulaMemory.save(shown);
    SpeedButton1Click();
  });
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(FormulaAction);
}

void TForm1::DrawFormulaOver(Canvas& canvas, const TScene& scene, const SceneControls& controls,
                             char separator, const RedrawResult& result) const {
  // Only over a complete picture: a red line keeps the last one as it was.
  if (!FormulaAction || !FormulaAction->isChecked() || result.outcome != RedrawOutcome::Drawn)
    return;
  RisFormula(canvas, scene, !controls.SpeedButton4Down, separator);
}

void TForm1::CreateWorksheetActions() {
  WorksheetAction = new QAction(QStringLiteral("Карточки заданий..."), this);
  WorksheetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  WorksheetAction->setShortcutContext(Qt::WindowShortcut);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(WorksheetAction);
  // One dialog for the session, so that it keeps its choices and variant.
  connect(WorksheetAction, &QAction::triggered, this, [this] {
    if (!worksheetDialog_) {
      WorksheetDialogEnv env;
      env.look = [this] { return WorksheetLook{styles_, SystemDecimalSeparator()}; };
      env.randomSeed = RandomWorksheetSeed;
      env.askPdfPath = AskWorksheetPath;
      env.askPrinter = env_.askPrinter;
      env.reporter = env_.reporter;
      worksheetDialog_ = new WorksheetDialog(std::move(env), this);
    }
    worksheetDialog_->exec();
  });
}

void TForm1::Button1Click() {
  // The dialog saves the styles and redraws by itself when confirmed.
  if (settingsDialog_) settingsDialog_->exec();
}

}  // namespace foko
