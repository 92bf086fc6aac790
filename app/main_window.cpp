#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <exception>
#include <utility>

#include "app/drawing_area.h"
#include "app/layout.h"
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

char SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() > 0x20 && point.at(0).unicode() < 0x7F)
    return static_cast<char>(point.at(0).unicode());
  return '.';
}

RedrawResult SceneRedraw(const SceneControls& controls, char decimalSeparator, TScene& scene,
                         const StyleSet& styles, Canvas& canvas) {
  return foko::SpeedButton1Click(controls, decimalSeparator, scene, styles, canvas);
}

QString AskSavePath(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, QStringLiteral("Сохранить рисунок как"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = PictureFilters();
  dialog.setNameFilters(filters);
  const PictureFormat start = FormatOfPath(suggested, PictureFormat::Png);
  dialog.selectNameFilter(filters[static_cast<int>(start)]);
  dialog.setDefaultSuffix(ExtensionOf(start));
  dialog.selectFile(suggested);
  // Choosing another format changes the name's extension with it.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, filters](const QString& filter) {
                     const qsizetype i = filters.indexOf(filter);
                     if (i < 0) return;
                     const QString ext = ExtensionOf(static_cast<PictureFormat>(i));
                     dialog.setDefaultSuffix(ext);
                     const QStringList typed = dialog.selectedFiles();
                     if (!typed.isEmpty() && !QFileInfo(typed.first()).isDir())
                       dialog.selectFile(QFileInfo(typed.first()).completeBaseName() +
                                         QStringLiteral(".") + ext);
                   });
  // The double-size PNG is known by the end of its name, which comes and
  // goes with its filter.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, filters](const QString& filter) {
                     const qsizetype i = filters.indexOf(filter);
                     const QStringList typed = dialog.selectedFiles();
                     if (i < 0 || typed.isEmpty() || QFileInfo(typed.first()).isDir()) return;
                     dialog.selectFile(PictureFileName(QFileInfo(typed.first()).completeBaseName(),
                                                       static_cast<PictureFormat>(i)));
                   });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString path = dialog.selectedFiles().first();
  // A name with some other extension gets the chosen format's as well.
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  const auto format = chosen < 0 ? start : static_cast<PictureFormat>(chosen);
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
      suffix != QLatin1String("pdf"))
    path += QStringLiteral(".") + ExtensionOf(format);
  // The double size is known by its name.
  if (format == PictureFormat::Png2x && FormatOfPath(path, format) == PictureFormat::Png)
    path =
        QFileInfo(path).dir().filePath(PictureFileName(QFileInfo(path).completeBaseName(), format));
  return path;
}

bool AskPrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  return dialog.exec() == QDialog::Accepted;
}

bool HintPause::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && !widget->toolTip().isEmpty()) {
      auto* help = static_cast<QHelpEvent*>(event);
      QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), kHintHidePauseMs);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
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
  SpeedButton1->setChecked(true);
  SpeedButton3->setChecked(true);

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
  TrackBar1 = slider("TrackBar1", Qt::Horizontal, kDistanceMax, 150, d.TrackBar1);
  TrackBar2 = slider("TrackBar2", Qt::Vertical, kHeightMax, 150, d.TrackBar2);
  TrackBar3 = slider("TrackBar3", Qt::Vertical, kHeightMax, 0, d.TrackBar3);

  auto edit = [this](const char* name, const QString& text, const QString& hint,
                     const LayoutRect& r) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    e->setGeometry(ToQRect(r));
    return e;
  };
  Edit1 = edit("Edit1", QStringLiteral("5"), QStringLiteral("Фокусное расстояние линзы"), d.Edit1);
  Edit2 = edit("Edit2", QStringLiteral("10"), QStringLiteral("Коэффициент пропорциональности"),
               d.Edit2);
  Edit3 = edit("Edit3", QStringLiteral("2"), QStringLiteral("Количество знаков после запятой"),
               d.Edit3);

  static const char* const kCheckTexts[10] = {"Л. 1", "Л. 2",  "Л. 3", "Л. 4", "Л. 5",
                                              "Т. O", "Л. AB", "Т. C", "Т. D", "Л. A1B1"};
  for (size_t i = 0; i < CheckBox.size(); ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(kCheckTexts[i]), this);
    c->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    c->setChecked(i < 5);
    c->setGeometry(ToQRect(d.CheckBox[i]));
    CheckBox[i] = c;
  }

  Button1 = new QPushButton(QStringLiteral("Настройки программы..."), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(ToQRect(d.Button1));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kRedrawIntervalMs);

  // Keyboard focus: sliders, edits, check boxes, then the settings button.
  QWidget* order[] = {TrackBar1, TrackBar2, TrackBar3, Edit1, Edit2, Edit3};
  QWidget* previous = nullptr;
  auto chain = [&previous](QWidget* w) {
    if (previous) setTabOrder(previous, w);
    previous = w;
  };
  for (QWidget* w : order) chain(w);
  for (QCheckBox* c : CheckBox) chain(c);
  chain(Button1);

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
  hooks.canGrab = [this](QPoint at) {
    return drawn_ && HitObject(CurrentDragScene(), at.x(), at.y()).Any();
  };
  hooks.grab = [this](QPoint at) {
    if (!drawn_) return false;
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
  setWindowTitle(QString::fromUtf8(kAppTitle));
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
  for (size_t i = 0; i < CheckBox.size(); ++i) CheckBox[i]->setGeometry(ToQRect(l.CheckBox[i]));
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
}

void TForm1::showEvent(QShowEvent* event) {
  if (!centred_ && !event->spontaneous()) {
    centred_ = true;
    if (QScreen* s = screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(s->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QWidget::showEvent(event);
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
  for (size_t i = 0; i < CheckBox.size(); ++i) c.checks[i] = CheckBox[i]->isChecked();
  return c;
}

RedrawResult TForm1::Redraw() {
  RedrawResult result;
  Canvas& canvas = Label1->canvas();
  try {
    result = env_.redraw(ReadControls(), SystemDecimalSeparator(), scene_, styles_, canvas);
  } catch (const std::exception& e) {
    // Nothing may escape into the event loop; whatever the drawing could
    // not finish is a fault of this redraw.
    result = {RedrawOutcome::Fault, e.what()};
  }
  Label1->Present();
  drawn_ = result.outcome == RedrawOutcome::Drawn;
  drawnKind_ = SpeedButton4->isChecked() ? DragObjectKind::Point : DragObjectKind::Segment;
  return result;
}

void TForm1::ReportFault(const std::string& message) {
  if (env_.reporter) env_.reporter->Error(kAppTitle, message);
}

void TForm1::SpeedButton1Click() {
  const RedrawResult result = Redraw();
  if (result.outcome == RedrawOutcome::Fault) ReportFault(result.message);
}

void TForm1::Timer1Timer() {
  const RedrawResult result = Redraw();
  if (result.outcome == RedrawOutcome::Fault) {
    // The count stays; the timer stops so the same fault is not reported
    // every half second. The next resize starts it again.
    Timer1->stop();
    ReportFault(result.message);
    return;
  }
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
  picture.draw = [this, controls = ReadControls(), separator = SystemDecimalSeparator(),
                  scene = scene_](Canvas& canvas) {
    TScene copy = scene;
    try {
      return env_.redraw(controls, separator, copy, styles_, canvas);
    } catch (const std::exception& e) {
      return RedrawResult{RedrawOutcome::Fault, e.what()};
    }
  };
  return picture;
}

void TForm1::CopyPicture() {
  const Picture picture = CurrentPicture();
  QImage image;
  if (const ExportResult r = RenderImage(picture, image); !r.ok) {
    ReportFault(r.message);
    return;
  }
  auto* data = new QMimeData;
  data->setImageData(image);
  // Programs that take vectors get lines and text rather than pixels.
  QByteArray svg;
  if (RenderSvg(picture, svg).ok) data->setData(QStringLiteral("image/svg+xml"), svg);
  QGuiApplication::clipboard()->setMimeData(data);
}

void TForm1::SavePictureAs() {
  QString folder = saveFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString suggested =
      QDir(folder).filePath(DefaultPictureName(SpeedButton2->isChecked(), saveFormat_));
  const QString path = env_.askSavePath ? env_.askSavePath(this, suggested) : QString();
  if (!path.isEmpty()) SavePictureTo(path);
}

bool TForm1::SavePictureTo(const QString& path) {
  const PictureFormat format = FormatOfPath(path, PictureFormat::Png);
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
  printer.setDocName(QString::fromUtf8(kAppTitle));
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

void TForm1::Button1Click() {
  // The dialog saves the styles and redraws by itself when confirmed.
  if (settingsDialog_) settingsDialog_->exec();
}

}  // namespace foko
