/*
 * Tests for the settings dialog TForm2, which shows six style groups (a colour sample, a width
 * edit and a check box each) and writes them to a CP1251 settings file when OK is pressed. The
 * fixture builds a temporary folder and reads any settings file there into a LineList and a
 * StyleSet through NaborOpen. It then creates the dialog on pointers to that state and replaces
 * the colour chooser. Tests write the file, call Start, work the widgets found by object name, and
 * then compare the file bytes, the styles, the redraw count and the reported message boxes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/settings_dialog.h"
#include "settings/styles_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"
#include "util/cp1251.h"
#include "util/files.h"

namespace foko {
namespace {

namespace fs = std::filesystem;

// The 18 lines OK writes for styles, in key order, as they stand in the file.
std::string KeyLines(const StyleSet& styles) {
  // Because the list starts empty, this is exactly what OK leaves in a file that did not exist
  // before, so tests can compare the whole file with it.
  LineList list;
  WriteStyleKeys(list, styles);
  return list.Text();
}

// Expected file contents are written in the source as UTF-8 but the file holds CP1251 bytes, so
// every literal is converted before a byte-for-byte comparison.
std::string Cp(std::string_view utf8) {
  return Utf8ToCp1251(utf8);
}

// A settings folder in /tmp, the main window's state and the dialog on it.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT_FALSE inside SetUp aborts the test when the folder could not be made, so no test runs
    // against an empty path.
    folder_.emplace("foko_dialog");
    ASSERT_FALSE(folder_->Path().empty());
    dir_ = folder_->Path();
    // Nothing is created at this path here; Start finds a file only when the test has called
    // WriteFile first.
    path_ = dir_ + "/" + std::string(kSettingsFileName);
  }
  void TearDown() override {
    // The dialog is destroyed first, before the folder it saves into is removed.
    dialog_.reset();
    folder_.reset();
  }

  // Starts as the program does: reads the file (if any), loads the styles,
  // then creates the dialog.
  void Start() {
    // The result is ignored, so Start also serves the tests that never write a file.
    LoadTextFile(list_, path_);
    NaborOpen(list_, styles_, reporter_);
    // The environment holds pointers to the fixture's styles, list and reporter, so the tests see
    // what the dialog changes. The callback only counts redraw requests, which should be 1 after
    // OK and 0 after a cancel.
    SettingsEnv env{&styles_, &list_, path_, &reporter_, [this] { ++redraws_; }};
    dialog_ = std::make_unique<TForm2>(env);
    // Instead of opening a real colour dialog, this records each starting colour and returns
    // answer_, so an invalid answer_ acts as a cancel.
    dialog_->SetColorChooser([this](const QColor& initial, QWidget*) {
      offered_.push_back(initial);
      return answer_;
    });
  }

  // A fresh folder and a fresh run of the program.
  void Restart() {
    // Fixture members outlive the iterations of a case loop. The folder is rebuilt so that each
    // case starts without a file, and the boxes and redraw count are cleared by hand.
    TearDown();
    SetUp();
    reporter_.boxes.clear();
    redraws_ = 0;
    Start();
  }

  void WriteFile(std::string_view bytes) const { ASSERT_TRUE(WriteBytes(path_, bytes)); }
  std::string ReadFile() const { return ReadBytes(path_); }

  template <typename T>
  T* Find(const char* name) const {
    // Widgets are looked up by their object names; a missing one is reported with its name.
    T* w = dialog_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* Edit(int n) const { return Find<QLineEdit>(("Edit" + std::to_string(n)).c_str()); }
  QCheckBox* Check(int n) const {
    return Find<QCheckBox>(("CheckBox" + std::to_string(n)).c_str());
  }
  // Colour sample of group n (1 … 6).
  QColor Sample(int n) const {
    // The colour sample of group n is the label numbered 3n − 1, so group 2 reads Label5. Its
    // colour is taken from the Window role of its palette.
    return Find<QLabel>(("Label" + std::to_string(3 * n - 1)).c_str())
        ->palette()
        .color(QPalette::Window);
  }
  void Click(const char* name) const { Find<QPushButton>(name)->click(); }

  std::optional<TempFolder> folder_;
  std::string dir_, path_;
  LineList list_;
  StyleSet styles_{};
  RecordingReporter reporter_;
  int redraws_ = 0;
  QColor answer_;  // what the colour chooser answers; invalid: cancelled
  // Each colour handed to the chooser as its starting value, in call order.
  std::vector<QColor> offered_;
  std::unique_ptr<TForm2> dialog_;
};

TEST_F(SettingsDialogTest, OkWithoutChangesWritesAllKeysIntoANewFile) {
  Start();
  dialog_->show();
  Click("Button7");

  // With no file the six groups are written in a fixed order, with colour, width and style each
  // and CRLF line ends.
  EXPECT_EQ(ReadFile(), Cp("Ось_цвет=0\r\nОсь_толщина=1\r\nОсь_стиль=1\r\n"
                           "Штрихи_цвет=255\r\nШтрихи_толщина=1\r\nШтрихи_стиль=1\r\n"
                           "Линза_цвет=128\r\nЛинза_толщина=1\r\nЛинза_стиль=1\r\n"
                           "Предмет_цвет=16711680\r\nПредмет_толщина=3\r\nПредмет_стиль=1\r\n"
                           "Изображение_цвет=16711680\r\nИзображение_толщина=3\r\n"
                           "Изображение_стиль=0\r\n"
                           "Лучи_цвет=32768\r\nЛучи_толщина=1\r\nЛучи_стиль=1\r\n"));
  EXPECT_EQ(styles_, DefaultStyles);
  EXPECT_EQ(redraws_, 1);
  EXPECT_TRUE(reporter_.boxes.empty());
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(SettingsDialogTest, FormCreateShowsTheStylesInForce) {
  WriteFile(
      Cp("Ось_цвет=197121\r\nОсь_толщина=0\r\nОсь_стиль=0\r\n"
         "Лучи_толщина=15\r\nПредмет_толщина=-4\r\nЛинза_толщина=7\r\n"));
  Start();

  // 197121 = 1 + 2·256 + 3·65536, so the sample shows red 1, green 2, blue 3.
  EXPECT_EQ(Sample(1), QColor(1, 2, 3));
  EXPECT_EQ(Edit(1)->text(), "1") << "0 shows as the lower bound";
  EXPECT_FALSE(Check(1)->isChecked());
  EXPECT_EQ(Sample(2), QColor(255, 0, 0));
  EXPECT_TRUE(Check(2)->isChecked());
  EXPECT_EQ(Edit(3)->text(), "7");
  EXPECT_EQ(Edit(4)->text(), "1");
  EXPECT_FALSE(Check(5)->isChecked());
  EXPECT_EQ(Edit(6)->text(), "10") << "15 shows as the upper bound";
}

TEST_F(SettingsDialogTest, TypedWidthIsLimitedToOneToTen) {
  const struct {
    const char* name;
    const char* typed;
    int32_t width;
    size_t boxes;
  } cases[] = {
      {"within range", "7", 7, 0},
      {"above range", "25", 10, 0},
      {"empty edit", "", 1, 0},
      {"zero", "0", 1, 0},
      {"negative", "-3", 1, 0},
      {"letters only", "abc", 1, 0},
      {"digits among letters", "x4y", 4, 0},
      {"too long for 64 bits", "99999999999999999999", 1, 1},
      // The low 32 bits of the number are limited, not the number itself.
      {"2^31, low bits negative", "2147483648", 1, 0},
      {"2^32 + 1, low bits 1", "4294967297", 1, 0},
      {"-(2^32) + 10, low bits 10", "-4294967286", 10, 0},
      {"2^32 + 7, low bits 7", "4294967303", 7, 0},
  };
  // Worked case: 4294967303 = 2^32 + 7 keeps 7 in its low 32 bits, so the width is 7. The 20-digit
  // value does not fit 64 bits, gets width 1 and raises exactly one message box.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Edit 4 belongs to the fourth group, which is ObjectStyle in the expectations below.
    Edit(4)->setText(QString::fromLatin1(c.typed));
    Click("Button7");

    StyleSet expected = DefaultStyles;
    expected[ObjectStyle].Width = c.width;
    EXPECT_EQ(ReadFile(), KeyLines(expected));
    EXPECT_EQ(styles_[ObjectStyle].Width, c.width);
    EXPECT_EQ(reporter_.boxes.size(), c.boxes);
    EXPECT_EQ(redraws_, 1);
    EXPECT_EQ(Edit(4)->text(), QString::number(c.width)) << "the edit shows the width in force";
  }
}

TEST_F(SettingsDialogTest, DefaultsThenCancelChangeOnlyTheControls) {
  const std::string file =
      Cp("Ось_цвет=255\r\nОсь_толщина=4\r\nОсь_стиль=0\r\n"
         "Изображение_стиль=1\r\nЛучи_цвет=65280\r\n");
  WriteFile(file);
  Start();
  const StyleSet loaded = styles_;
  ASSERT_NE(loaded, DefaultStyles);
  dialog_->show();

  // Button9 resets only the controls, and Button8 then leaves the file, the styles and the redraw
  // count as loaded.
  Click("Button9");
  EXPECT_TRUE(dialog_->isVisible()) << "defaults keep the dialog open";
  Click("Button8");

  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(ReadFile(), file);
  EXPECT_EQ(styles_, loaded);
  EXPECT_EQ(redraws_, 0);
  // Opening again shows the defaults, and OK then saves them.
  EXPECT_EQ(Sample(1), QColor(0, 0, 0));
  EXPECT_EQ(Edit(1)->text(), "1");
  EXPECT_TRUE(Check(1)->isChecked());
  EXPECT_FALSE(Check(5)->isChecked());
  EXPECT_EQ(Sample(6), QColor(0, 128, 0));
  EXPECT_EQ(Edit(4)->text(), "3");
  dialog_->show();
  Click("Button7");
  EXPECT_EQ(styles_, DefaultStyles);
  LineList saved;
  // Reading the saved file back through NaborOpen must give the defaults again.
  ASSERT_TRUE(LoadTextFile(saved, path_));
  StyleSet reloaded{};
  NaborOpen(saved, reloaded, reporter_);
  EXPECT_EQ(reloaded, DefaultStyles);
}

TEST_F(SettingsDialogTest, CloseBoxActsAsCancelAndKeepsTypedText) {
  WriteFile(Cp("Линза_толщина=2\r\n"));
  Start();
  dialog_->show();
  Edit(3)->setText("8");
  Check(3)->setChecked(false);
  // Closing the window leaves the typed width and the cleared check box in the controls, but
  // nothing reaches the styles or the file.
  dialog_->close();

  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(ReadFile(), Cp("Линза_толщина=2\r\n"));
  EXPECT_EQ(styles_[LensStyle].Width, 2);
  EXPECT_EQ(redraws_, 0);
  EXPECT_EQ(Edit(3)->text(), "8");
  EXPECT_FALSE(Check(3)->isChecked());
}

TEST_F(SettingsDialogTest, ColourChoice) {
  Start();
  // Cancelled: the sample keeps its colour.
  answer_ = QColor();
  Click("Button2");
  ASSERT_EQ(offered_.size(), 1u);
  EXPECT_EQ(offered_[0], QColor(255, 0, 0)) << "the chooser starts at the sample's colour";
  EXPECT_EQ(Sample(2), QColor(255, 0, 0));

  // Confirmed: the sample takes it, and OK saves it as R + 256·G + 65536·B.
  answer_ = QColor(10, 20, 30);
  // The default image colour 16711680 is 65536·255, so the chooser starts at pure blue.
  Click("Button5");
  EXPECT_EQ(offered_.back(), QColor(0, 0, 255));
  EXPECT_EQ(Sample(5), QColor(10, 20, 30));
  Click("Button7");

  StyleSet expected = DefaultStyles;
  // 10 + 256·20 + 65536·30 = 1971210, the number checked in the file below.
  expected[ImageStyle].Color = 10 + 256 * 20 + 65536 * 30;
  EXPECT_EQ(ReadFile(), KeyLines(expected));
  EXPECT_NE(ReadFile().find(Cp("Изображение_цвет=1971210\r\n")), std::string::npos);
  EXPECT_EQ(styles_, expected);
}

TEST_F(SettingsDialogTest, UntouchedColourWithHighBitsIsWrittenBackSigned) {
  // As 32 bits, -16777201 is 0xFF00000F: its low byte gives red 15, and the untouched colour is
  // written back as the same signed text.
  WriteFile(Cp("Ось_цвет=-16777201\r\n"));
  Start();
  EXPECT_EQ(Sample(1), QColor(15, 0, 0));
  Click("Button7");
  EXPECT_EQ(ReadFile().rfind(Cp("Ось_цвет=-16777201\r\nОсь_толщина=1\r\n"), 0), 0u);
}

TEST_F(SettingsDialogTest, LinesWithoutKeysStayInPlace) {
  // Lines that are not style keys stay where they are, and style keys already in the file keep
  // their places. Missing keys are appended in key order, and the last line, which has no line
  // end, gets CRLF.
  WriteFile(Cp("; мои цвета\r\nЛучи_цвет=255\r\n\r\nпрочее=да\r\nОсь_стиль=0"));
  Start();
  Click("Button7");

  EXPECT_EQ(ReadFile(), Cp("; мои цвета\r\nЛучи_цвет=255\r\n\r\nпрочее=да\r\nОсь_стиль=0\r\n"
                           "Ось_цвет=0\r\nОсь_толщина=1\r\n"
                           "Штрихи_цвет=255\r\nШтрихи_толщина=1\r\nШтрихи_стиль=1\r\n"
                           "Линза_цвет=128\r\nЛинза_толщина=1\r\nЛинза_стиль=1\r\n"
                           "Предмет_цвет=16711680\r\nПредмет_толщина=3\r\nПредмет_стиль=1\r\n"
                           "Изображение_цвет=16711680\r\nИзображение_толщина=3\r\n"
                           "Изображение_стиль=0\r\n"
                           "Лучи_толщина=1\r\nЛучи_стиль=1\r\n"));
  EXPECT_FALSE(styles_[AxisStyle].Solid);
  EXPECT_EQ(styles_[RayStyle].Color, 255u);
}

TEST_F(SettingsDialogTest, FailedSaveIsReportedOnceAndTheStylesStillHold) {
  Start();
  // A directory at the file's path makes the save fail. The styles are still applied and a redraw
  // still happens.
  fs::create_directory(path_);  // a folder where the file should be
  dialog_->show();
  Edit(1)->setText("5");
  Click("Button7");

  ASSERT_EQ(reporter_.boxes.size(), 1u);
  EXPECT_EQ(reporter_.boxes[0].first, "Фокорама");
  const std::string& text = reporter_.boxes[0].second;
  EXPECT_EQ(text.rfind("Не удалось сохранить настройки в файл «" + path_ + "»", 0), 0u) << text;
  EXPECT_NE(text.find("Новые настройки действуют до закрытия программы."), std::string::npos);
  EXPECT_EQ(styles_[AxisStyle].Width, 5);
  EXPECT_EQ(redraws_, 1);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(SettingsDialogTest, SpinnerStepsTheEditWithinOneToTen) {
  Start();
  const struct {
    const char* name;
    const char* text;
    int step;  // +1 up, -1 down
    bool byKey;
    const char* after;
  } cases[] = {
      {"up from 3", "3", +1, false, "4"},
      {"down from 3", "3", -1, false, "2"},
      {"up at the top stays", "10", +1, false, "10"},
      {"down at the bottom stays", "1", -1, false, "1"},
      {"down from a typed 25", "25", -1, false, "9"},
      {"up from an empty edit", "", +1, false, "2"},
      {"down from a huge number", "99999999999999999999", -1, false, "9"},
      {"Up key in the edit", "5", +1, true, "6"},
      {"Down key in the edit", "5", -1, true, "4"},
  };
  // Stepping treats the text as a width limited to 1…10 first: an empty edit counts as 1 and goes
  // up to 2, and a typed 25 counts as 10 and goes down to 9.
  QLineEdit* edit = Edit(2);
  auto* spinner = Find<TUpDown>("UpDown2");
  // The spinner's arrows are child tool buttons named "up" and "down".
  auto* up = spinner->findChild<QToolButton*>("up");
  auto* down = spinner->findChild<QToolButton*>("down");
  ASSERT_TRUE(up && down);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    edit->setText(QString::fromLatin1(c.text));
    if (c.byKey) {
      QTest::keyClick(edit, c.step > 0 ? Qt::Key_Up : Qt::Key_Down);
    } else {
      (c.step > 0 ? up : down)->click();
    }
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
  }
  EXPECT_TRUE(reporter_.boxes.empty()) << "stepping never shows a message";
  EXPECT_EQ(redraws_, 0);
}

TEST_F(SettingsDialogTest, EnterInAnEditPressesOk) {
  Start();
  dialog_->show();
  Edit(6)->setFocus();
  Edit(6)->setText("6");
  // Return in a width edit accepts the dialog the same way Button7 does.
  QTest::keyClick(Edit(6), Qt::Key_Return);

  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(styles_[RayStyle].Width, 6);
  EXPECT_EQ(redraws_, 1);
}

TEST_F(SettingsDialogTest, FixedSizeAndTabOrder) {
  Start();
  // The minimum size equals the maximum size, so the dialog cannot be resized.
  EXPECT_EQ(dialog_->minimumSize(), QSize(506, 299));
  EXPECT_EQ(dialog_->maximumSize(), QSize(506, 299));
  EXPECT_EQ(dialog_->windowTitle(), "Настройки программы");
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "Цвет:");
  EXPECT_EQ(Find<QPushButton>("Button2")->text(), "Цвет");
  EXPECT_FALSE(Find<QLabel>("Label0")->text().isEmpty());
  EXPECT_FALSE(Find<QLabel>("Label0")->toolTip().isEmpty());

  QStringList order;
  QWidget* first = Find<QPushButton>("Button1");
  QWidget* w = first;
  // Walks the focus chain from Button1 and keeps only the widgets that take Tab focus. The walk
  // stops on returning to Button1, or after 40 names if the chain never closes.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != first && order.size() < 40);
  EXPECT_EQ(order.join(' '),
            "Button1 Edit1 CheckBox1 Button2 Edit2 CheckBox2 Button3 Edit3 CheckBox3 "
            "Button4 Edit4 CheckBox4 Button5 Edit5 CheckBox5 Button6 Edit6 CheckBox6 "
            "Button7 Button8 Button9");
}

}  // namespace
}  // namespace foko
