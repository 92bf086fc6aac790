#include "app/main_window.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMoveEvent>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <utility>
#include <vector>

#include "app/controls_panel.h"
#include "app/dialogs/worksheet_dialog.h"
#include "app/drawing_area.h"
#include "app/layout.h"
#include "app/mode_host.h"
#include "app/modes/auto_fit_mode.h"
#include "app/modes/drag_mode.h"
#include "app/modes/formula_mode.h"
#include "app/modes/graphs_link.h"
#include "app/modes/help_mode.h"
#include "app/modes/notation_mode.h"
#include "app/modes/steps_mode.h"
#include "app/wheel_steps.h"
#include "app/windows.h"
#include "lesson/hints.h"
#include "lesson/scale_fit.h"
#include "lesson/zoom.h"
#include "output/worksheet_document.h"
#include "render/qt_program.h"
#include "scene/info_panel.h"
#include "scene/positions.h"
#include "scene/solve.h"
#include "settings/styles_file.h"
#include "util/files.h"

namespace foko {
namespace {

QRect ToQRect(const LayoutRect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

const QString kSceneSuffix = QString::fromUtf8(kSceneFileExtension.data(),
                                               static_cast<qsizetype>(kSceneFileExtension.size()));

// "В двойном фокусе" from "в двойном фокусе".
QString Capitalised(const char* utf8) {
  QString text = QString::fromUtf8(utf8);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// An action of the picture: its keys act anywhere in the window.
QAction* WindowAction(QWidget* window, const QString& text, QList<QKeySequence> keys = {}) {
  auto* a = new QAction(text, window);
  a->setShortcuts(keys);
  // An edit with the focus keeps its own Ctrl+C, because it claims the
  // standard editing keys before shortcuts see them.
  a->setShortcutContext(Qt::WindowShortcut);
  return a;
}

}  // namespace

QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  return font;
}

DrawnPicture SceneRedraw(const LessonPicture& picture, Canvas& canvas, const TScene& from) {
  return DrawLessonPicture(picture, canvas, from);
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

  Label1 = new DrawingArea(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(ToQRect(DesignLayout().Label1));
  Label1->setToolTip(QString::fromUtf8(kPictureHint));
  Label1->setToolTipDuration(kPictureHintMs);
  controls_ = new ControlsPanel(*this);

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
  ChainTabOrder(controls_->FocusOrder());

  // All 21 inputs redraw the whole scene: the panel's 20 and a click on the
  // picture.
  connect(Label1, &DrawingArea::clicked, this, &TForm1::SpeedButton1Click);
  connect(controls_, &ControlsPanel::changed, this, &TForm1::SpeedButton1Click);
  connect(controls_, &ControlsPanel::settingsClicked, this, &TForm1::Button1Click);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();

  // The picture's menu: the picture out of the window, its size and scale,
  // the scene, then the lesson's tools in the order of their keys F6 … F10,
  // the worksheets and last the help.
  Label1->setContextMenuPolicy(Qt::ActionsContextMenu);
  modes_ = new ModeHost(this);
  CreateExportActions();
  CreateZoomActions();
  CreateScaleActions();
  CreateSceneActions();
  CreateModes();
  CreateWorksheetActions();
  CreateHelp();

  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::AddToMenu(const QList<QAction*>& actions) {
  if (actions.isEmpty()) return;
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  for (QAction* a : actions) Label1->addAction(a);
}

ModeContext TForm1::Context() {
  ModeContext context;
  context.window = this;
  context.controls = controls_;
  context.area = Label1;
  context.reporter = env_.reporter;
  context.zoomActions = {zoomIn_, zoomOut_, zoomReset_};
  return context;
}

void TForm1::AddMode(WindowMode* mode) {
  modes_->Add(mode);
  AddToMenu(mode->MenuActions());
}

void TForm1::CreateModes() {
  const ModeContext context = Context();

  GraphsWindowEnv graphs;
  graphs.askSavePath = env_.askSavePath;
  graphs.report = [this](const std::string& message) { ReportFault(message); };

  // The letters of the formula and the graphs, chosen in a submenu after
  // them.
  auto* notation = new NotationMode(context, env_.notationMemory);
  auto letters = [notation] { return notation->Current(); };

  // The lesson's tools: a new one is a file in app/modes/ and a line here.
  AddMode(new StepsMode(context));
  AddMode(new PredictMode(context, env_.taskSeed));
  AddMode(new FormulaMode(context, env_.formulaMemory, letters));
  GraphsQueries queries;
  queries.hidesImage = [this] { return modes_->HidesImage(); };
  queries.keepsScene = [this] { return modes_->KeepsScene(); };
  queries.notation = letters;
  AddMode(new GraphsLink(context, std::move(graphs), std::move(queries)));
  AddMode(notation);
  AddMode(new ClassMode(context, env_.classSession, env_.taskSeed));
  AddMode(new DragMode(context, [this] { return modes_->LetsDrag(); }));

  connect(modes_, &ModeHost::redraw, this, &TForm1::SpeedButton1Click);
  // A click on the picture is first offered to the modes (a task's answer),
  // then redraws as every input does.
  connect(Label1, &DrawingArea::pictureClicked, modes_, &ModeHost::Click);
}

void TForm1::CreateScaleActions() {
  QAction* fit =
      WindowAction(this, QStringLiteral("Вписать"), {QKeySequence(Qt::CTRL | Qt::Key_F)});
  connect(fit, &QAction::triggered, this, &TForm1::FitScale);
  // «Вписывать автоматически» beside it: a mode, which watches what is
  // drawn, with its entry in this part of the menu.
  auto* autoFit = new AutoFitMode(
      Context(), env_.autoFitMemory, [this] { FitScale(); },
      [this] { return modes_->KeepsScene(); });
  modes_->Add(autoFit);
  AddToMenu(QList<QAction*>{fit} + autoFit->MenuActions());
  // The plain wheel over the picture changes the scale; Ctrl+wheel is the
  // area's own.
  Label1->installEventFilter(new WheelSteps(this, [this](int steps) { StepScale(steps); }));
  // A click on the picture takes the focus from an edit, so that Ctrl+C, S
  // and P act on the picture; Tab still passes the picture by.
  Label1->setFocusPolicy(Qt::ClickFocus);
}

void TForm1::StepScale(int steps) {
  const char separator = SystemDecimalSeparator();
  const std::optional<double> k = TextToFloat(controls_->Read().Edit2, separator);
  if (!k) return;  // the red line already names the field
  if (const auto text = ScaleStepText(*k, steps, separator))
    controls_->SetEditText(2, QString::fromStdString(*text));
}

void TForm1::FitScale() {
  // Where the image lies does not depend on the scale: the scene solved
  // at k = 1 finds it also when the scale in force cannot be drawn.
  const char separator = SystemDecimalSeparator();
  SceneControls controls = controls_->Read();
  controls.Edit2.assign(1, '1');
  const Solution solution = Solve(controls, separator);
  if (!solution.solved) return;  // the red line already names the field
  const int width = Label1->canvas().Width(), height = Label1->canvas().Height();
  if (const auto text =
          FitScaleText(solution.solved->scene, controls.SpeedButton4Down, width, height, separator))
    controls_->SetEditText(2, QString::fromStdString(*text));
}

void TForm1::CreateExportActions() {
  QAction* copy = WindowAction(this, QStringLiteral("Копировать рисунок"),
                               {QKeySequence(Qt::CTRL | Qt::Key_C)});
  connect(copy, &QAction::triggered, this, &TForm1::CopyPicture);
  QAction* save = WindowAction(this, QStringLiteral("Сохранить рисунок как..."),
                               {QKeySequence(Qt::CTRL | Qt::Key_S)});
  connect(save, &QAction::triggered, this, &TForm1::SavePictureAs);
  QAction* print =
      WindowAction(this, QStringLiteral("Печать..."), {QKeySequence(Qt::CTRL | Qt::Key_P)});
  connect(print, &QAction::triggered, this, &TForm1::PrintPicture);
  // The right button opens them as the drawing area's menu.
  Label1->addAction(copy);
  Label1->addAction(save);
  AddToMenu({print});
}

void TForm1::FormCreate() {
  setWindowTitle(AppTitle());
  struct Silent : Reporter {
    void Error(std::string_view, std::string_view) override {}
  } silent;
  styles_ = LoadStyles(settingsPath_, settingsList_, env_.reporter ? *env_.reporter : silent);
  controls_->CreateRulers();
  Label1->lower();

  SpeedButton1Click();
  scene_.RedrawCountdown = kRedrawsAfterResize;
}

void TForm1::FormResize() {
  const MainLayout l = foko::FormResize(width(), height());
  Label1->setGeometry(ToQRect(l.Label1));
  controls_->Place(l);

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

LessonPicture TForm1::CurrentLessonPicture() const {
  LessonPicture picture;
  picture.controls = controls_->Read();
  picture.decimalSeparator = SystemDecimalSeparator();
  picture.styles = styles_;
  picture.zoom = Zoom();
  return modes_ ? modes_->Compose(std::move(picture)) : picture;
}

RedrawResult TForm1::Redraw() {
  AreaCanvas& canvas = Label1->StartDrawing();
  const LessonPicture picture = CurrentLessonPicture();
  DrawnPicture drawn;
  try {
    drawn = env_.redraw(picture, canvas, scene_);
  } catch (const std::exception& e) {
    // Nothing may escape into the event loop; whatever the drawing could
    // not finish is a fault of this redraw.
    drawn.scene = scene_;
    drawn.result = {RedrawOutcome::Fault, FaultLine(e, scene_)};
  }
  // The countdown is the window's, not the drawing's.
  const int32_t countdown = scene_.RedrawCountdown;
  scene_ = drawn.scene;
  scene_.RedrawCountdown = countdown;
  if (drawn.result.outcome == RedrawOutcome::Fault) {
    // Reported like a bad input, in the picture: a box would take the
    // next keystroke of someone typing a value such as "0,5" or "1e309".
    // The half-drawn picture goes; the last complete one stays under the line.
    Label1->RestoreComplete();
    ShowInputError(canvas, drawn.result.message);
  }
  Label1->Present(drawn.result.outcome == RedrawOutcome::Drawn);
  if (modes_) modes_->Drawn(picture, drawn);
  return drawn.result;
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

Picture TForm1::CurrentPicture() const {
  const AreaCanvas& area = Label1->canvas();
  Picture picture =
      PictureOf(CurrentLessonPicture(), area.PictureSize(), area.Scale(), scene_, env_.redraw);
  // The state the area's canvas is in; a drawing may rely on it.
  picture.pen = area.pen;
  picture.fill = area.fill;
  picture.font = area.font;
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
  const SceneControls c = controls_->Read();
  const QString suggested = QDir(folder).filePath(
      DefaultPictureName(QString::fromStdString(SceneTitle(c.SpeedButton2Down, !c.SpeedButton4Down,
                                                           scene_.A1, scene_.F)),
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
    QAction* a = WindowAction(this, text, std::move(keys));
    connect(a, &QAction::triggered, this,
            [this, steps] { SetZoom(steps == 0 ? kZoomSteps[0] : StepZoom(Zoom(), steps)); });
    return a;
  };
  zoomIn_ =
      action(QStringLiteral("Увеличить рисунок"),
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 1);
  zoomOut_ =
      action(QStringLiteral("Уменьшить рисунок"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1);
  zoomReset_ = action(QStringLiteral("Обычный размер"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0);
  AddToMenu({zoomIn_, zoomOut_, zoomReset_});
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
  zoomIn_->setEnabled(z < kZoomSteps.back());
  zoomOut_->setEnabled(z > kZoomSteps.front());
  zoomReset_->setEnabled(z != kZoomSteps.front());
  zoomReset_->setText(z == kZoomSteps.front()
                          ? QStringLiteral("Обычный размер")
                          : QStringLiteral("Обычный размер (сейчас %1\u00A0%)").arg(z));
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

void TForm1::CreateSceneActions() {
  // «Положение предмета» ▸ the five classic positions, Ctrl+1 … Ctrl+5.
  auto* positions = new QMenu(QStringLiteral("Положение предмета"), this);
  for (size_t i = 0; i < kClassicPositions.size(); ++i) {
    const ClassicPosition& p = kClassicPositions[i];
    QAction* a = WindowAction(
        this, Capitalised(p.words),
        {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i)))});
    connect(a, &QAction::triggered, this, [this, distance = p.distance] {
      controls_->SetSliders(distance, std::nullopt, std::nullopt);
    });
    positions->addAction(a);
    // The window holds them too, so that the keys work while the menu is shut.
    addAction(a);
  }
  QAction* open =
      WindowAction(this, QStringLiteral("Открыть сцену…"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
  connect(open, &QAction::triggered, this, &TForm1::OpenSceneAs);
  QAction* save = WindowAction(this, QStringLiteral("Сохранить сцену…"),
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  connect(save, &QAction::triggered, this, &TForm1::SaveSceneAs);
  AddToMenu({positions->menuAction(), open, save});
}

SavedScene TForm1::CurrentScene() const {
  return SavedScene{controls_->Read(), Zoom()};
}

void TForm1::ApplyScene(const SavedScene& scene) {
  // The zoom first, without a picture of its own: the controls' change
  // draws the scene once. It is the scene's, shown as long as the scene is;
  // the zoom the window opens at next time stays the user's own choice.
  const int zoom = KnownZoom(scene.zoom);
  if (zoom != Zoom()) {
    Label1->SetZoom(zoom);
    UpdateZoomActions();
  }
  controls_->Set(scene.controls);
}

void TForm1::SaveSceneAs() {
  QString folder = sceneFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const SceneControls c = controls_->Read();
  const QString title = QString::fromStdString(
      SceneTitle(c.SpeedButton2Down, !c.SpeedButton4Down, scene_.A1, scene_.F));
  const QString suggested = QDir(folder).filePath(AppTitle() + QStringLiteral(" — ") + title +
                                                  QStringLiteral(".") + kSceneSuffix);
  QString path =
      env_.askScenePath ? env_.askScenePath(this, SceneDialog::Save, suggested) : QString();
  if (path.isEmpty()) return;
  // The file manager knows a scene by its extension.
  if (QFileInfo(path).suffix().compare(kSceneSuffix, Qt::CaseInsensitive) != 0)
    path += QStringLiteral(".") + kSceneSuffix;
  SaveSceneTo(path);
}

void TForm1::OpenSceneAs() {
  QString folder = sceneFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path =
      env_.askScenePath ? env_.askScenePath(this, SceneDialog::Open, folder) : QString();
  if (!path.isEmpty()) OpenSceneFile(path);
}

bool TForm1::SaveSceneTo(const QString& path) {
  const SceneFileResult r =
      SaveSceneFile(CurrentScene(), SystemDecimalSeparator(), LocalPath(path));
  if (!r.ok) {
    ReportFault(r.message);
    return false;
  }
  sceneFolder_ = QFileInfo(path).absolutePath();
  return true;
}

bool TForm1::OpenSceneFile(const QString& path) {
  return OpenSceneFile(LocalPath(path));
}

bool TForm1::OpenSceneFile(const std::string& path) {
  SavedScene scene;
  const SceneFileResult r = LoadSceneFile(path, SystemDecimalSeparator(), scene);
  if (!r.ok) {
    ReportFault(r.message);
    return false;
  }
  // Only where the scene dialog opens next: a folder whose name is no
  // UTF-8 is shown as near as text allows.
  sceneFolder_ = QFileInfo(QFile::decodeName(path.c_str())).absolutePath();
  ApplyScene(scene);
  return true;
}

void TForm1::CreateWorksheetActions() {
  QAction* worksheet = WindowAction(this, QStringLiteral("Карточки заданий..."),
                                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
  AddToMenu({worksheet});
  // One dialog for the session, so that it keeps its choices and variant.
  connect(worksheet, &QAction::triggered, this, [this] {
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

void TForm1::CreateHelp() {
  // The keys of the mode on come first in the help: its visible entries,
  // its switch first.
  AddMode(new HelpMode(Context(), [this] {
    QList<QAction*> entries;
    for (const WindowMode* mode : modes_->Modes())
      if (mode->Active() && mode->Exclusive())
        for (QAction* a : mode->MenuActions())
          if (a->isVisible()) entries << a;
    return entries;
  }));
}

void TForm1::Button1Click() {
  // The dialog saves the styles and redraws by itself when confirmed.
  if (settingsDialog_) settingsDialog_->exec();
}

}  // namespace foko
