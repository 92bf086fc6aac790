// The main window's inputs: the lens and object buttons, the three edits,
// the three sliders and the ten check boxes, with the rulers beside the
// sliders, the captions of the edits and the settings button. The panel reads them into one value
// and sets a whole value at once; each change a user makes, and each value
// set, asks for one redraw.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/layout.h"
#include "scene/controls.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStyle;
class QToolButton;
class QWidget;

namespace foko {

class ControlsPanel : public QObject {
  Q_OBJECT
 public:
  // The controls are made on `window`, at their design places, holding the
  // start values; their object names are the names of the window's design
  // (SpeedButton1, TrackBar1, Edit1, CheckBox1, …).
  explicit ControlsPanel(QWidget& window);
  ~ControlsPanel() override;

  // What the controls hold now.
  SceneControls Read() const;
  // Sets every control to the value, as a user would have, with one
  // changed() at the end.
  void Set(const SceneControls& controls);
  // Moves the sliders given (a drag of the object), with one changed().
  void SetSliders(std::optional<int> distance, std::optional<int> height1,
                  std::optional<int> height3);
  // Writes a text into an edit (1: F, 2: k, 3: «знак») as if typed.
  void SetEditText(int edit, const QString& text);

  // Every control and ruler label where the layout puts it.
  void Place(const MainLayout& layout);
  // The inputs that take the keyboard focus, in the design's order.
  std::vector<QWidget*> FocusOrder() const;
  // The lens and object buttons (SpeedButton1 … SpeedButton4), for keys
  // that press them from other windows.
  std::array<QToolButton*, 4> Buttons() const;
  // The labels of the rulers beside the sliders, made once the window has
  // its settings (they lie under the controls).
  void CreateRulers();

 signals:
  // A control changed, or a value was set: the picture is out of date.
  void changed();
  // «Настройки программы...» was pressed.
  void settingsClicked();

 private:
  void CreateControls(QWidget& window);
  // The hints for the object kind and lens now chosen.
  void ApplyHints();
  void Changed();

  std::unique_ptr<QStyle> sliderStyle_;
  std::array<QToolButton*, 4> SpeedButton{};
  QLabel* Label2 = nullptr;
  std::array<QSlider*, 3> TrackBar{};
  std::array<QLineEdit*, 3> Edit{};
  PerCheck<QCheckBox*> CheckBox{};
  QPushButton* Button1 = nullptr;
  std::array<QLabel*, kDistanceRulerLabels> DistanceRuler{};
  std::array<QLabel*, kHeightRulerLabels> HeightRuler{};
  bool setting_ = false;  // a whole value is being set: one changed() at the end
};

}  // namespace foko
