// The window's classic positions and scene files: the keys and the menu,
// a saved scene opening as it was, and a bad file changing nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "lesson/scene_file.h"
#include "scene/positions.h"
#include "tests/support/file_bytes.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

class SceneWindow : public ::testing::Test {
 protected:
  // A window at the size it opens at, active.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    MainWindowEnv env;
    env.settingsPath = Path("Настройки программы.ini");
    env.reporter = &reporter;
    env.askScenePath = [this](QWidget*, SceneDialog kind, const QString& suggested) {
      asked.push_back({kind, suggested});
      return answer;
    };
    d = std::make_unique<WindowDriver>(std::move(env), WindowDriver::Options{.size = {}});
  }

  std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
  QImage Screen() const { return d->area().canvas().image().copy(); }
  TForm1& Form() const { return d->window(); }

  QTemporaryDir dir;
  RecordingReporter reporter;
  struct Asked {
    SceneDialog kind;
    QString suggested;
  };
  std::vector<Asked> asked;
  QString answer;  // what the file dialog answers
  std::unique_ptr<WindowDriver> d;
};

TEST_F(SceneWindow, CtrlDigitPutsTheObjectAtEachClassicPosition) {
  QAction* positions = d->MenuAction(QStringLiteral("Положение предмета"));
  ASSERT_TRUE(positions && positions->menu());
  ASSERT_EQ(static_cast<size_t>(positions->menu()->actions().size()), kClassicPositions.size());
  // From the nearest back to the farthest, so that every key moves the slider.
  for (size_t i = kClassicPositions.size(); i-- > 0;) {
    const ClassicPosition& p = kClassicPositions[i];
    SCOPED_TRACE(p.words);
    d->Edit(1)->setFocus();  // the keys work from an edit too
    QTest::keyClick(d->Edit(1), static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i)),
                    Qt::ControlModifier);
    EXPECT_EQ(d->Slider(1)->value(), p.distance);
    // The panel's class follows from the redraw the slider made.
    EXPECT_EQ(PlaceOf(d->Scene().A1, d->Scene().F), p.place);
  }
  EXPECT_EQ(d->Edit(1)->text(), QStringLiteral("5"));
}

TEST_F(SceneWindow, PictureMenuShowsPositionsAndSceneFilesWithTheirKeys) {
  QStringList texts, positions;
  for (QAction* a : d->area().actions()) {
    if (a->isSeparator()) continue;
    texts << a->text() + QStringLiteral(" ") + a->shortcut().toString();
    if (a->menu() && a->text() == QStringLiteral("Положение предмета"))
      for (QAction* p : a->menu()->actions())
        positions << p->text() + QStringLiteral(" ") + p->shortcut().toString();
  }
  const QStringList sceneEntries{QStringLiteral("Положение предмета "),
                                 QStringLiteral("Открыть сцену… Ctrl+O"),
                                 QStringLiteral("Сохранить сцену… Ctrl+Shift+S")};
  // Together, in this order, wherever the menu puts them.
  const qsizetype at = texts.indexOf(sceneEntries.front());
  ASSERT_GE(at, 0) << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(texts.mid(at, sceneEntries.size()), sceneEntries)
      << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(positions,
            (QStringList{QStringLiteral("За двойным фокусом Ctrl+1"),
                         QStringLiteral("В двойном фокусе Ctrl+2"),
                         QStringLiteral("Между F и 2F Ctrl+3"), QStringLiteral("В фокусе Ctrl+4"),
                         QStringLiteral("Между фокусом и линзой Ctrl+5")}));
}

// Every control away from its start value, the zoom too.
void ChangeEveryControl(const WindowDriver& d) {
  d.Button(2)->click();
  d.Button(4)->click();
  d.Edit(1)->setText(QStringLiteral("4"));
  d.Edit(2)->setText(QStringLiteral("12.5"));
  d.Edit(3)->setText(QStringLiteral("3"));
  d.Slider(1)->setValue(60);
  d.Slider(2)->setValue(90);
  d.Slider(3)->setValue(40);
  for (const Check box : kChecks) d.Box(box)->setChecked(!kStartChecks[box]);
  d.window().SetZoom(150);
}

TEST_F(SceneWindow, SavedSceneOpensAsItWasInAnotherWindow) {
  ChangeEveryControl(*d);
  const SavedScene changed = Form().CurrentScene();
  const QImage picture = Screen();

  // A name typed without the extension gets it.
  answer = QDir(dir.path()).filePath(QStringLiteral("урок 5"));
  d->Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, SceneDialog::Save);
  EXPECT_EQ(QFileInfo(asked[0].suggested).fileName().toStdString(),
            "Фокорама — рассеивающая линза, светящаяся точка между F и 2F.fokorama");
  const std::string saved = Path("урок 5.fokorama");
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(saved)));
  // The scene file is the only file written: the settings file stays away.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  d.reset();
  SetUp();
  ASSERT_NE(Form().CurrentScene(), changed);
  answer = QString::fromStdString(saved);
  d->Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(asked.back().kind, SceneDialog::Open);
  EXPECT_EQ(Form().CurrentScene(), changed);
  EXPECT_EQ(Screen(), picture);
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(SceneWindow, BadFileGivesOneMessageAndLeavesTheScene) {
  ChangeEveryControl(*d);
  const SavedScene before = Form().CurrentScene();
  const QImage picture = Screen();
  SavedScene other;
  other.controls.TrackBar1 = 7;
  std::string text = WriteSceneFile(other, '.').Text();
  ASSERT_TRUE(text.ends_with("zoom=100\r\nend=fokorama-scene\r\n"));
  text.resize(text.size() - 23);  // cut short inside the zoom, "zoom=10"
  ASSERT_TRUE(WriteBytes(Path("обрыв.fokorama"), text));

  EXPECT_FALSE(Form().OpenSceneFile(QString::fromStdString(Path("обрыв.fokorama"))));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].first, "Фокорама");
  EXPECT_EQ(reporter.boxes[0].second, "Не удалось открыть сцену «" + Path("обрыв.fokorama") +
                                          "»: файл обрывается, сцена в нём не целиком: нет "
                                          "последней строки «end=fokorama-scene».");
  EXPECT_EQ(Form().CurrentScene(), before);
  EXPECT_EQ(Screen(), picture);
}

TEST_F(SceneWindow, OutOfRangeValuesAreTakenAsTheControlsWould) {
  SavedScene s;
  s.controls.Edit1 = "abc";
  s.zoom = 170;  // not a zoom step: the plain picture
  LineList list = WriteSceneFile(s, '.');
  for (int i = 0; i < list.Count(); ++i)
    if (list.Line(i).starts_with("height-h1=")) list.SetLine(i, "height-h1=900");
  ASSERT_TRUE(WriteBytes(Path("a.fokorama"), list.Text()));
  Form().SetZoom(200);
  ASSERT_TRUE(Form().OpenSceneFile(QString::fromStdString(Path("a.fokorama"))));
  EXPECT_EQ(d->Slider(2)->value(), kHeightMax);
  EXPECT_EQ(Form().Zoom(), 100);
  // A text that is no number shows as typed: the red line, no box.
  EXPECT_EQ(d->Edit(1)->text(), QStringLiteral("abc"));
  EXPECT_TRUE(reporter.boxes.empty());
  // The edits hold what the file reader lets through.
  EXPECT_EQ(d->Edit(1)->maxLength(), kEditMaxLength);
}

// A scene's zoom is shown with the scene; the zoom the window opens at next
// time stays the user's own, changed only by the user's zoom actions.
TEST_F(SceneWindow, AScenesZoomIsShownButNotRemembered) {
  SavedScene zoomed;
  zoomed.zoom = 300;
  ASSERT_TRUE(SaveSceneFile(zoomed, '.', Path("300.fokorama")).ok);
  std::vector<int> remembered;
  MainWindowEnv env;
  env.settingsPath = Path("Настройки программы.ini");
  env.reporter = &reporter;
  env.zoomMemory.load = [] { return 100; };
  env.zoomMemory.save = [&remembered](int percent) { remembered.push_back(percent); };
  d = std::make_unique<WindowDriver>(std::move(env), WindowDriver::Options{.size = {}});
  ASSERT_TRUE(Form().OpenSceneFile(QString::fromStdString(Path("300.fokorama"))));
  EXPECT_EQ(Form().Zoom(), 300);
  EXPECT_TRUE(remembered.empty());
  d->Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(remembered, std::vector<int>{200});
}

// A scene whose name is no UTF-8, given by the file manager on the command
// line, opens by its bytes; a long line in a file is quoted short.
TEST_F(SceneWindow, OpensANameThatIsNoUtf8AndQuotesALongLineShort) {
  SavedScene a, b;
  a.controls.TrackBar1 = 40;
  b.controls.TrackBar1 = 400;
  const std::string first = Path("урок") + "\xFF.fokorama", second = Path("урок") + "\xFE.fokorama";
  ASSERT_TRUE(SaveSceneFile(a, '.', first).ok);
  ASSERT_TRUE(SaveSceneFile(b, '.', second).ok);
  ASSERT_TRUE(Form().OpenSceneFile(first));
  EXPECT_EQ(Form().CurrentScene().controls.TrackBar1, 40);
  ASSERT_TRUE(Form().OpenSceneFile(second));
  EXPECT_EQ(Form().CurrentScene().controls.TrackBar1, 400);
  EXPECT_TRUE(reporter.boxes.empty());

  ASSERT_TRUE(WriteBytes(
      Path("длинная.fokorama"),
      "fokorama-scene=2\n" + std::string((1 << 20) - 100, 'x') + "\nend=fokorama-scene\n"));
  EXPECT_FALSE(Form().OpenSceneFile(QString::fromStdString(Path("длинная.fokorama"))));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_LT(reporter.boxes[0].second.size(), 400u) << reporter.boxes[0].second.substr(0, 400);
  EXPECT_EQ(reporter.boxes[0].second.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace foko
