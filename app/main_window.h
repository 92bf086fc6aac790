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
#include <optional>
#include <string>

#include "app/dialogs/file_dialogs.h"
#include "app/graphs_window.h"
#include "app/modes/predict_mode.h"
#include "app/outer_size.h"
#include "app/windows.h"
#include "app/zoom_memory.h"
#include "lesson/drag.h"
#include "lesson/scene_file.h"
#include "lesson/steps.h"
#include "lesson/zoom.h"
#include "output/export.h"
#include "scene/redraw.h"
#include "scene/scene.h"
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

using RedrawHandler = std::function<RedrawResult(const SceneControls&, char decimalSeparator,
                                                 TScene&, const StyleSet&, Canvas&)>;

// The scene's own redraw handler.
RedrawResult SceneRedraw(const SceneControls& controls, char decimalSeparator, TScene& scene,
                         const StyleSet& styles, Canvas& canvas);

// The file and print dialogs (AskSavePath and AskPrinter, export.h), or
// stand-ins for them.
using AskSavePathFn = std::function<QString(QWidget* parent, const QString& suggested)>;
using AskPrinterFn = std::function<bool(QWidget* parent, QPrinter& printer)>;
// The scene file dialog (AskScenePath) or a stand-in for it.
using AskScenePathFn =
    std::function<QString(QWidget* parent, SceneDialog kind, const QString& suggested)>;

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
  AskScenePathFn askScenePath = AskScenePath;
  FrameMarginsFn frameMargins = FrameMarginsOf;
  ZoomMemory zoomMemory = {};            // the zoom to open at and to keep; empty: 100 %
  TaskSeedFn taskSeed = RandomTaskSeed;  // the tasks of «Проверь себя»
  // Whether the lens formula is shown at the start, and where a change is
  // kept; empty: off, nothing kept.
  FormulaMemory formulaMemory = {};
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
  // «Графики» (F9, also in the picture's menu): shows or hides the graphs
  // window; checked while it is shown.
  QAction* GraphsAction = nullptr;
  // The graphs window, made when first shown.
  GraphsWindow* Graphs() const { return graphs_; }
  // «По шагам» (F6, checked in the mode) and the mode's keys: next (Right,
  // Space), previous (Left), first (Home), all (End), leave (Esc); the four
  // and leaving are in the picture's menu while the mode is on.
  QAction* StepsAction = nullptr;
  QAction* StepNextAction = nullptr;
  QAction* StepPreviousAction = nullptr;
  QAction* StepFirstAction = nullptr;
  QAction* StepLastAction = nullptr;
  QAction* StepLeaveAction = nullptr;
  // «Проверь себя» (F7): its actions and the session.
  PredictMode* Predict = nullptr;
  // The five classic positions of the object (Ctrl+1 … Ctrl+5, in the
  // picture's menu under «Положение предмета»), in kClassicPositions order.
  std::array<QAction*, 5> PositionActions{};
  // Scene files: «Сохранить сцену…» (Ctrl+Shift+S), «Открыть сцену…» (Ctrl+O).
  QAction* SaveSceneAction = nullptr;
  QAction* OpenSceneAction = nullptr;
  // «Формула линзы» (F8, checkable, in the picture's menu): the lens formula
  // with the scene's numbers in the picture's lower-right corner.
  QAction* FormulaAction = nullptr;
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

  // Scene files (scene_actions.cpp). What the controls and the zoom hold;
  // setting them as if the user had, with one redraw at the end.
  SavedScene CurrentScene() const;
  void ApplyScene(const SavedScene& scene);
  // Asks for a file and saves or opens the scene there.
  void SaveSceneAs();
  void OpenSceneAs();
  // A failure is reported, and an open that fails changes nothing. True when
  // done.
  bool SaveSceneTo(const QString& path);
  bool OpenSceneFile(const QString& path);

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
  void CreateGraphsActions();
  void ShowGraphs(bool shown);
  void CreateStepActions();
  // Enters or leaves the step-by-step mode, or moves to another step.
  void SetStepMode(bool on);
  void GoToStep(StepKey key);
  void UpdateStepActions();
  void CreateSceneActions();
  void CreateFormulaActions();
  // Draws the formula over a picture just drawn of the scene, when it is on.
  void DrawFormulaOver(Canvas& canvas, const TScene& scene, const SceneControls& controls,
                       char separator, const RedrawResult& result) const;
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

  QPointer<GraphsWindow> graphs_;
  // The step shown in the step-by-step mode; none while it is off.
  std::optional<StepView> steps_;
  // Where the last scene file was saved or opened.
  QString sceneFolder_;
};

}  // namespace foko
