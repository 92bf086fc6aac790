// The main window TForm1: the controls, their wiring to the one redraw
// handler, the layout on every resize and the redraw timer.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/drag.h"
#include "app/export.h"
#include "app/outer_size.h"
#include "app/zoom.h"
#include "scene/redraw.h"
#include "scene/scene.h"
#include "settings/windows.h"
#include "util/line_list.h"
#include "util/reporter.h"

class QAction;
class QApplication;
class QCheckBox;
class QPrinter;

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStyle;
class QTimer;
class QToolButton;

namespace foko {

class DrawingArea;

// Milliseconds between the redraws that follow the start and every resize.
inline constexpr int kRedrawIntervalMs = 500;
inline constexpr int kRedrawsAfterResize = 3;

// The window font: a sans serif 11 pixels high (8 points at 96 dpi).
QFont WindowFont();

// Decimal separator of the user's locale, as one character ('.' when the
// locale's is not plain ASCII).
char SystemDecimalSeparator();

using RedrawHandler = std::function<RedrawResult(const SceneControls&, char decimalSeparator,
                                                 TScene&, const StyleSet&, Canvas&)>;

// The scene's own redraw handler.
RedrawResult SceneRedraw(const SceneControls& controls, char decimalSeparator, TScene& scene,
                         const StyleSet& styles, Canvas& canvas);

// The file and print dialogs (AskSavePath and AskPrinter, export.h), or
// stand-ins for them.
using AskSavePathFn = std::function<QString(QWidget* parent, const QString& suggested)>;
using AskPrinterFn = std::function<bool(QWidget* parent, QPrinter& printer)>;

// The frame the window manager has put around a shown window; none while it
// is not known.
using FrameMarginsFn = std::function<FrameMargins(const QWidget& window)>;
FrameMargins FrameMarginsOf(const QWidget& window);

struct MainWindowEnv {
  std::string settingsPath;      // SettingsPath: read once at creation
  Reporter* reporter = nullptr;  // failures of the settings file and of exports
  RedrawHandler redraw = SceneRedraw;
  AskSavePathFn askSavePath = AskSavePath;
  AskPrinterFn askPrinter = AskPrinter;
  FrameMarginsFn frameMargins = FrameMarginsOf;
  ZoomMemory zoomMemory = {};  // the zoom to open at and to keep; empty: 100 %
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(MainWindowEnv env, QWidget* parent = nullptr);
  ~TForm1() override;

  // Controls, named as in the window's design.
  DrawingArea* Label1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QLabel* Label2 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QSlider* TrackBar2 = nullptr;
  QSlider* TrackBar3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  PerCheck<QCheckBox*> CheckBox{};
  QPushButton* Button1 = nullptr;
  QTimer* Timer1 = nullptr;
  std::array<QLabel*, 11> DistanceRuler{};
  std::array<QLabel*, 5> HeightRuler{};

  // The picture's context menu and window shortcuts (Ctrl+C, Ctrl+S, Ctrl+P).
  QAction* CopyAction = nullptr;
  QAction* SaveAction = nullptr;
  QAction* PrintAction = nullptr;
  // "Вписать" (Ctrl+F, and in the picture's menu): the scale that fits.
  QAction* FitAction = nullptr;
  // The presentation zoom: Ctrl+Plus (and Ctrl+=), Ctrl+Minus, Ctrl+0, also
  // in the picture's context menu.
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QAction* ZoomResetAction = nullptr;
  // «Карточки заданий...» in the picture's menu: the worksheet dialog.
  QAction* WorksheetAction = nullptr;

  TScene& Scene() { return scene_; }
  StyleSet& Styles() { return styles_; }
  LineList& SettingsList() { return settingsList_; }
  const std::string& SettingsPath() const { return settingsPath_; }

  // The settings dialog that Button1 opens; created after this window.
  void SetSettingsDialog(QDialog* dialog) { settingsDialog_ = dialog; }

  // What the controls hold now.
  SceneControls ReadControls() const;

  // The redraw handler behind all 21 inputs.
  void SpeedButton1Click();
  // Timer tick: redraws until RedrawCountdown runs out, then stops the timer.
  void Timer1Timer();
  // Opens the settings dialog.
  void Button1Click();

  // The current picture, drawn anew by the redraw handler on any canvas.
  Picture CurrentPicture();
  // The picture as PNG and SVG on the clipboard.
  void CopyPicture();
  // Asks for a file and saves the picture there.
  void SavePictureAs();
  // Saves the picture in the format the path's extension names (PNG when
  // none); a failure is reported. True when saved.
  bool SavePictureTo(const QString& path);
  void PrintPicture();

  // Writes into Edit2 the scale at which object and image fit the area.
  void FitScale();
  // Writes into Edit2 the scale after this many wheel steps.
  void StepScale(int steps);
  // Redraws the picture at the zoom (per cent, one of kZoomSteps) and
  // remembers it for the next session.
  void SetZoom(int percent);
  int Zoom() const;

  // What the picture on the area was drawn from, for grabbing its object.
  DragScene CurrentDragScene() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void FormCreate();
  void FormResize();
  void FormConstrainedResize();
  RedrawResult Redraw();
  void ReportFault(const std::string& message);
  void CreateExportActions();
  void CreateDragHooks();
  void FollowFrame();
  void CreateScaleControls();
  void CreateHints();
  // The hints of the controls for the object kind and lens now chosen.
  void ApplyHints();
  void CreateZoomActions();
  void UpdateZoomActions();
  void CreateWorksheetActions();

  MainWindowEnv env_;
  TScene scene_;
  StyleSet styles_ = DefaultStyles;
  LineList settingsList_;
  std::string settingsPath_;
  QPointer<QDialog> settingsDialog_;
  QPointer<QDialog> worksheetDialog_;
  std::unique_ptr<QStyle> sliderStyle_;
  bool centred_ = false;
  bool frameFollowed_ = false;  // the sizes are outer sizes in the known frame
  // Looks for the frame for a while after the first show: the window manager
  // tells its size by a window property, which raises no event here.
  QTimer* frameWatch_ = nullptr;
  int frameLooks_ = 0;

  // The area shows a completed drawing of the scene's values (not a red
  // line over an older one): only then can its object be grabbed.
  bool drawn_ = false;
  DragObjectKind drawnKind_ = DragObjectKind::Segment;
  // The hold on the object: the scene at the press, what was grabbed, where.
  DragScene heldScene_;
  DragGrip grip_;
  QPoint pressAt_;

  // Where the last picture was saved, and as what, for the next suggestion.
  QString saveFolder_;
  PictureFormat saveFormat_ = DefaultPictureFormat();
};

}  // namespace foko
