// The main window as a user meets it, for the widget tests: made, shown on
// the offscreen platform at a size, active so that its keys act, its redraw
// timer stopped. Tests set controls, press keys, choose entries of the
// picture's menu, click and drag on the picture and look at the picture
// through the driver, which finds the window's parts by the names of its
// design (SpeedButton1, TrackBar1, Edit1, CheckBox1, Label1, Timer1, …) and
// by the menu's texts, never by the window's members.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/mode_host.h"
#include "render/zoom_canvas.h"
#include "tests/support/recording_reporter.h"

namespace foko::testing {

// How the driver shows the window.
struct WindowOptions {
  // The window's client size once shown (a drawing area of 920 × 420);
  // empty: left at the size it opens at.
  QSize size{1000, 500};
  bool stopTimer = true;  // the redraws after start and resize
  bool activate = true;   // its keys act
};

class WindowDriver {
 public:
  using Options = WindowOptions;

  // env as given, with a settings file that is not there when it names none
  // and a recording reporter when it has none; redraws are counted.
  explicit WindowDriver(MainWindowEnv env = {}, Options options = {}) {
    if (env.settingsPath.empty())
      env.settingsPath = folder_.filePath(QStringLiteral("none.ini")).toStdString();
    if (!env.reporter) env.reporter = &reporter;
    RedrawHandler inner = env.redraw ? env.redraw : SceneRedraw;
    env.redraw = [this, inner](const LessonPicture& p, Canvas& c, const TScene& s) {
      ++redraws_;
      lastPicture_ = p;
      return inner(p, c, s);
    };
    form_ = std::make_unique<TForm1>(std::move(env));
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    if (!options.size.isEmpty()) form_->resize(options.size);
    QApplication::processEvents();
    if (options.stopTimer) Timer()->stop();
    if (options.activate) {
      form_->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    redraws_ = 0;
  }
  // The window goes first: its redraws report to the driver.
  ~WindowDriver() { form_.reset(); }
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  TForm1& window() const { return *form_; }
  DrawingArea& area() const { return form_->Area(); }
  // A folder of the test's own, removed with the driver.
  QString Folder(const QString& name = {}) const {
    return name.isEmpty() ? folder_.path() : folder_.filePath(name);
  }

  // The parts of the window by their design names.
  template <typename W>
  W* Part(const QString& name) const {
    W* w = form_->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QToolButton* Button(int n) const {
    return Part<QToolButton>(QStringLiteral("SpeedButton%1").arg(n));
  }
  QSlider* Slider(int n) const { return Part<QSlider>(QStringLiteral("TrackBar%1").arg(n)); }
  QLineEdit* Edit(int n) const { return Part<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
  QCheckBox* Box(Check box) const {
    return Part<QCheckBox>(QStringLiteral("CheckBox%1").arg(static_cast<int>(box)));
  }
  QPushButton* SettingsButton() const { return Part<QPushButton>(QStringLiteral("Button1")); }
  QTimer* Timer() const { return Part<QTimer>(QStringLiteral("Timer1")); }

  // What the controls hold, as the redraw reads them.
  SceneControls Controls() const;
  // The controls as a user sets them: a click on a button, a slider moved,
  // a box ticked, a text typed over an edit's whole text.
  void Click(int button) const { QTest::mouseClick(Button(button), Qt::LeftButton); }
  void SetSlider(int n, int value) const { Slider(n)->setValue(value); }
  void Tick(Check box, bool on) const { Box(box)->setChecked(on); }
  void Type(int edit, const QString& text) const {
    QLineEdit* e = Edit(edit);
    e->selectAll();
    if (text.isEmpty())
      QTest::keyClick(e, Qt::Key_Delete);
    else
      QTest::keyClicks(e, text);
  }
  // An edit's text set at once, as a paste would.
  void SetText(int edit, const QString& text) const { Edit(edit)->setText(text); }

  // A key with its modifiers, to the window (its shortcuts).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(form_.get(), key, modifiers);
  }
  // A key that types a letter beyond Latin (a Russian layout's Н: the key
  // code 0x041D, the text "н"), as the platform reports it.
  void Letter(int key, const QString& text) const {
    QTest::sendKeyEvent(QTest::Press, form_.get(), static_cast<Qt::Key>(key), text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, form_.get(), static_cast<Qt::Key>(key), text,
                        Qt::NoModifier);
  }
  // Makes a window of the program (this one, the graphs, the help) the
  // active one, so that its keys act. A window made for the main one
  // counts as active while the main one is (qWaitForWindowActive says yes
  // at once), so this waits for the application to say so.
  static void Activate(QWidget& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
  }
  // The events posted so far handled (a fit asked for after a drawing).
  static void Settle() { QApplication::processEvents(); }

  // The entry of the picture's context menu whose text starts with `text`
  // (submenus too); null when there is none.
  QAction* MenuAction(const QString& text) const { return Find(area().actions(), text); }
  // Chooses it; false when there is no such entry, or it is hidden or off.
  bool Choose(const QString& text) const {
    QAction* a = MenuAction(text);
    if (!a || !a->isVisible() || !a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  // The texts of the visible entries of the menu, separators as "-".
  QStringList MenuTexts() const;

  // The picture's device pixels as the area shows them.
  QImage Screen() const {
    QApplication::processEvents();
    return area().canvas().image().copy();
  }
  // A left click at a point of the area (in its own coordinates).
  void ClickPicture(QPoint at) const { QTest::mouseClick(&area(), Qt::LeftButton, {}, at); }
  // The pointer on the area: the left button pressed, a move (with the
  // button held while pressed, else hovering), the button released.
  void Press(QPoint at) const { QTest::mousePress(&area(), Qt::LeftButton, {}, at); }
  void MoveTo(QPoint at) const { QTest::mouseMove(&area(), at); }
  void Release(QPoint at) const { QTest::mouseRelease(&area(), Qt::LeftButton, {}, at); }
  // A drag: pressed at `from`, moved through each point, released at the last.
  void Drag(QPoint from, std::initializer_list<QPoint> through) const {
    Press(from);
    QPoint at = from;
    for (const QPoint p : through) MoveTo(at = p);
    Release(at);
  }
  // The mouse wheel turned over the area by `angle` (120 a notch, up
  // positive), with the keys held.
  void Wheel(int angle, Qt::KeyboardModifiers modifiers = {},
             QPointF at = QPointF(300, 200)) const {
    QWheelEvent e(at, area().mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area(), &e);
  }
  // The scene as the last redraw left it.
  const TScene& Scene() const { return form_->Scene(); }
  // The lesson picture the last redraw drew.
  const LessonPicture& LastPicture() const { return lastPicture_; }
  // Redraws since the window was shown (or since the last ResetRedraws).
  int Redraws() const { return redraws_; }
  void ResetRedraws() { redraws_ = 0; }

  // A mode of the window by its type.
  template <typename M>
  M* Mode() const {
    for (WindowMode* m : form_->Modes().Modes())
      if (auto* mode = dynamic_cast<M*>(m)) return mode;
    return nullptr;
  }

  RecordingReporter reporter;

 private:
  static QAction* Find(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
      if (!a->isSeparator() && a->text().startsWith(text)) return a;
      if (a->menu())
        if (QAction* inner = Find(a->menu()->actions(), text)) return inner;
    }
    return nullptr;
  }

  QTemporaryDir folder_;
  std::unique_ptr<TForm1> form_;
  int redraws_ = 0;
  LessonPicture lastPicture_;
};

inline SceneControls WindowDriver::Controls() const {
  SceneControls c;
  c.Edit1 = Edit(1)->text().toStdString();
  c.Edit2 = Edit(2)->text().toStdString();
  c.Edit3 = Edit(3)->text().toStdString();
  c.TrackBar1 = Slider(1)->value();
  c.TrackBar2 = Slider(2)->value();
  c.TrackBar3 = Slider(3)->value();
  c.SpeedButton2Down = Button(2)->isChecked();
  c.SpeedButton3Down = Button(3)->isChecked();
  c.SpeedButton4Down = Button(4)->isChecked();
  for (const Check box : kChecks) c.checks[box] = Box(box)->isChecked();
  return c;
}

inline QStringList WindowDriver::MenuTexts() const {
  QStringList texts;
  for (QAction* a : area().actions()) {
    if (a->isSeparator())
      texts << QStringLiteral("-");
    else if (a->isVisible())
      texts << a->text();
  }
  return texts;
}

}  // namespace foko::testing
