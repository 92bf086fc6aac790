// The modal dialog "Настройки программы" for the six line styles.
#pragma once

#include <QColor>
#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "scene/scene.h"
#include "util/line_list.h"
#include "util/reporter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace foko {

// What the dialog works on; all owned by the main window and outliving it.
// styles, settingsList and reporter must be set.
struct SettingsEnv {
  StyleSet* styles = nullptr;        // the six style slots in force
  LineList* settingsList = nullptr;  // SettingsList
  std::string settingsPath;          // SettingsPath
  Reporter* reporter = nullptr;
  std::function<void()> redraw;  // the main window's redraw handler
};

// Up/down arrows attached to the right of a number edit. The edit stays free
// text; the arrows (and the Up/Down keys in the edit) step the number it
// shows within [minimum, maximum], without wrapping around.
class TUpDown : public QWidget {
  Q_OBJECT
 public:
  TUpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // The edit's number limited to the range; text without digits counts as 0.
  int Position() const;
  // Shows value, limited to the range, as the edit's text.
  void SetPosition(int value);
  void StepBy(int steps);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* buddy_;
  int minimum_, maximum_;
  QToolButton* up_;
  QToolButton* down_;
};

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  // Asks the user for a colour, starting at initial; an invalid colour means
  // the user cancelled.
  using ColorChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;

  explicit TForm2(SettingsEnv env, QWidget* parent = nullptr);

  // Replaces the standard colour dialog (tests answer without a modal loop).
  void SetColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The seven controls of one element and the colour its sample shows. The
  // colour is kept whole, so a value from a hand-edited file that has bits
  // above blue is written back as it was read.
  struct Group {
    QLabel* title = nullptr;
    QPushButton* button = nullptr;
    QLabel* sample = nullptr;
    QLabel* widthLabel = nullptr;
    QLineEdit* edit = nullptr;
    TUpDown* spinner = nullptr;
    QCheckBox* check = nullptr;
    TColor color = 0;
  };

  void BuildControls();
  void FormCreate();
  void FillControls(const StyleSet& styles);
  void SetSampleColor(Group& group, TColor color);
  // A colour button: the colour chooser for the group's sample.
  void ButtonColor(Group& group);
  // The width the group's edit holds, as a number within the spinner's range.
  int EditText(const Group& group);
  // OK: keeps, saves and applies the styles shown, then redraws.
  void Button7Click();
  // "По умолчанию": shows the default styles (kept only by OK).
  void Button9Click();

  SettingsEnv env_;
  ColorChooser chooseColor_;
  std::array<Group, kStyleCount> groups_;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* defaultsButton_ = nullptr;
  QLabel* credit_ = nullptr;
};

}  // namespace foko
