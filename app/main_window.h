// The main window TForm1: the host of the picture. Its inputs are the
// controls panel; every change of them, and every mode's change, draws the
// lesson picture anew (DrawLessonPicture) on the drawing area. The lesson's
// tools are modes (app/modes/) behind the mode host; the window keeps the
// picture's own actions (copy, save, print, zoom, «Вписать», positions,
// scene files, worksheets), the layout on every resize and the redraw timer.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/file_dialogs.h"
#include "app/modes/class_mode.h"
#include "app/modes/mode_context.h"
#include "app/modes/predict_mode.h"
#include "app/outer_size.h"
#include "app/zoom_memory.h"
#include "lesson/picture.h"
#include "lesson/scene_file.h"
#include "output/export.h"
#include "scene/scene.h"
#include "util/line_list.h"
#include "util/reporter.h"

class QAction;
class QPrinter;
class QTimer;

namespace foko {

class ControlsPanel;
class DrawingArea;
class ModeHost;
class WindowMode;

// Milliseconds between the redraws that follow the start and every resize.
inline constexpr int kRedrawIntervalMs = 500;
inline constexpr int kRedrawsAfterResize = 3;

// The window font: a sans serif 11 pixels high (8 points at 96 dpi).
QFont WindowFont();

// What draws the window's picture: DrawLessonPicture, or a stand-in.
using RedrawHandler =
    std::function<DrawnPicture(const LessonPicture&, Canvas&, const TScene& from)>;
DrawnPicture SceneRedraw(const LessonPicture& picture, Canvas& canvas, const TScene& from);

// The file and print dialogs (file_dialogs.h), or stand-ins for them.
using AskSavePathFn = std::function<QString(QWidget* parent, const QString& suggested)>;
using AskPrinterFn = std::function<bool(QWidget* parent, QPrinter& printer)>;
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
  // The letters of the formula and the graphs at the start, and where a
  // change is kept; empty: a1, a2, nothing kept.
  NotationMemory notationMemory = {};
  // Whether «Вписывать автоматически» is on at the start, and where a
  // change is kept; empty: off, nothing kept.
  AutoFitMemory autoFitMemory = {};
  // The class session (F10): the web edition's folder, where its server
  // listens, the results' save dialog.
  ClassModeEnv classSession = {};
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(MainWindowEnv env, QWidget* parent = nullptr);
  ~TForm1() override;

  StyleSet& Styles() { return styles_; }
  LineList& SettingsList() { return settingsList_; }
  const std::string& SettingsPath() const { return settingsPath_; }
  // The settings dialog that Button1 opens; created after this window.
  void SetSettingsDialog(QDialog* dialog) { settingsDialog_ = dialog; }

  // The inputs, the drawing area (Label1) and the lesson's modes.
  ControlsPanel& Controls() const { return *controls_; }
  DrawingArea& Area() const { return *Label1; }
  ModeHost& Modes() const { return *modes_; }
  // The scene as the last redraw left it.
  const TScene& Scene() const { return scene_; }

  // The redraw handler behind all 21 inputs.
  void SpeedButton1Click();
  // Timer tick: redraws until RedrawCountdown runs out, then stops the timer.
  void Timer1Timer();

  // The lesson picture the window shows now, as one value.
  LessonPicture CurrentLessonPicture() const;
  // The current picture, for the clipboard, files and the printer.
  Picture CurrentPicture() const;
  // Saves the picture in the format the path's extension names (PNG when
  // none); a failure is reported. True when saved.
  bool SavePictureTo(const QString& path);

  // Redraws the picture at the zoom (per cent, one of kZoomSteps) and
  // remembers it for the next session.
  void SetZoom(int percent);
  int Zoom() const;

  // Scene files: what the controls and the zoom hold, and setting them as
  // if the user had, with one redraw. A failure is reported, and an open
  // that fails changes nothing. True when done.
  SavedScene CurrentScene() const;
  void ApplyScene(const SavedScene& scene);
  bool SaveSceneTo(const QString& path);
  bool OpenSceneFile(const QString& path);
  // The file system's bytes of the name, as the command line gives them.
  bool OpenSceneFile(const std::string& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void FormConstrainedResize();
  RedrawResult Redraw();
  void ReportFault(const std::string& message);
  void FollowFrame();
  // The picture's context menu: its own actions and each mode's.
  void CreateExportActions();
  void CreateZoomActions();
  void UpdateZoomActions();
  void CreateScaleActions();
  void CreateSceneActions();
  void CreateModes();
  void CreateWorksheetActions();
  void CreateHelp();
  // A separator and the actions in the picture's menu.
  void AddToMenu(const QList<QAction*>& actions);
  // What the window lends its modes, and a mode added to the host with its
  // entries in the menu.
  ModeContext Context();
  void AddMode(WindowMode* mode);

  void CopyPicture();
  void SavePictureAs();
  void PrintPicture();
  // Writes into Edit2 the scale at which object and image fit the area, or
  // the scale after this many wheel steps.
  void FitScale();
  void StepScale(int steps);
  void SaveSceneAs();
  void OpenSceneAs();
  void Button1Click();

  MainWindowEnv env_;
  TScene scene_;
  StyleSet styles_ = DefaultStyles;
  LineList settingsList_;
  std::string settingsPath_;
  QPointer<QDialog> settingsDialog_;
  QPointer<QDialog> worksheetDialog_;

  DrawingArea* Label1 = nullptr;
  ControlsPanel* controls_ = nullptr;
  ModeHost* modes_ = nullptr;
  QTimer* Timer1 = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* zoomReset_ = nullptr;

  bool centred_ = false;
  bool frameFollowed_ = false;  // the sizes are outer sizes in the known frame
  // Looks for the frame for a while after the first show: the window manager
  // tells its size by a window property, which raises no event here.
  QTimer* frameWatch_ = nullptr;
  int frameLooks_ = 0;

  // Where the last picture was saved, and as what, for the next suggestion.
  QString saveFolder_;
  PictureFormat saveFormat_ = DefaultPictureFormat();
  // Where the last scene file was saved or opened.
  QString sceneFolder_;
};

}  // namespace foko
