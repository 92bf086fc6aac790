// Scene files: every control survives a save and an open; a hand-edited
// file is read as the controls would take it; a file that is no scene says
// why in one message and changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lesson/scene_file.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace foko {
namespace {

using namespace std::string_literals;

// Every value differs from its start value, and the check boxes from each
// other's neighbours, so a key written or read into the wrong control shows.
SavedScene EveryControlChanged(bool firstBoxTicked) {
  SavedScene s;
  s.controls.Edit1 = "0,5";
  s.controls.Edit2 = " 12.5e1 ";
  s.controls.Edit3 = "не число";
  s.controls.TrackBar1 = 7;
  s.controls.TrackBar2 = 199;
  s.controls.TrackBar3 = 200;
  s.controls.SpeedButton2Down = true;
  s.controls.SpeedButton3Down = false;
  s.controls.SpeedButton4Down = true;
  bool ticked = firstBoxTicked;
  for (const Check box : kChecks) {
    s.controls.checks[box] = ticked;
    ticked = !ticked;
  }
  s.zoom = 150;
  return s;
}

TEST(SceneFile, EveryControlRoundTrips) {
  for (const SavedScene& scene :
       {SavedScene{}, EveryControlChanged(true), EveryControlChanged(false)}) {
    const SceneReadResult read = ReadSceneFile(WriteSceneFile(scene).Text());
    ASSERT_TRUE(read.scene) << read.reason;
    EXPECT_EQ(*read.scene, scene);
  }
}

TEST(SceneFile, StartSceneIsThisText) {
  EXPECT_EQ(WriteSceneFile(SavedScene{}).Text(),
            "fokorama-scene=1\r\n"
            "# Сцена программы Фокорама: ключ=значение, по одному в строке\r\n"
            "lens=converging\r\nobject=segment\r\n"
            "Edit1=5\r\nEdit2=10\r\nEdit3=2\r\n"
            "TrackBar1=150\r\nTrackBar2=150\r\nTrackBar3=0\r\n"
            "CheckBox1=1\r\nCheckBox2=1\r\nCheckBox3=1\r\nCheckBox4=1\r\nCheckBox5=1\r\n"
            "CheckBox6=0\r\nCheckBox7=0\r\nCheckBox8=0\r\nCheckBox9=0\r\nCheckBox10=0\r\n"
            "zoom=100\r\n");
}

// The start scene's file with the line of line's key (up to its '=')
// replaced by it.
std::string StartFileWith(const std::string& line) {
  LineList list = WriteSceneFile(SavedScene{});
  const std::string key = line.substr(0, line.find('=') + 1);
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Line(i).starts_with(key)) {
      list.SetLine(i, line);
      return list.Text();
    }
  }
  ADD_FAILURE() << "no line " << key;
  return {};
}

// The start scene's file with its lines but the first in reverse order.
std::string StartFileReversed() {
  const LineList list = WriteSceneFile(SavedScene{});
  std::string text = list.Line(0) + "\n";
  for (int i = list.Count() - 1; i > 0; --i) text += list.Line(i) + "\n";
  return text;
}

std::string StartFileWithLine(const std::string& key, const std::string& lines) {
  std::string text = WriteSceneFile(SavedScene{}).Text();
  const size_t at = text.find(key);
  return text.replace(at, text.find('\n', at) + 1 - at, lines);
}

struct EditedCase {
  const char* name;
  std::string text;
  SavedScene expected;
};

SavedScene With(void (*change)(SavedScene&)) {
  SavedScene s;
  change(s);
  return s;
}

class HandEditedFile : public testing::TestWithParam<EditedCase> {};

TEST_P(HandEditedFile, IsReadAsTheControlsWouldTakeIt) {
  const SceneReadResult read = ReadSceneFile(GetParam().text);
  ASSERT_TRUE(read.scene) << read.reason;
  EXPECT_EQ(*read.scene, GetParam().expected);
}

const std::string kStartFile = WriteSceneFile(SavedScene{}).Text();

std::string LfOnly(std::string text) {
  std::erase(text, '\r');
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    SceneFile, HandEditedFile,
    testing::Values(
        EditedCase{"LineFeedsOnly", LfOnly(kStartFile), SavedScene{}},
        EditedCase{"ByteOrderMarkCommentsBlanksUnknownKeys",
                   "\xEF\xBB\xBF" +
                       StartFileWithLine("Edit1=", "\n  # урок 5\n\t\ncolour=red\n Edit1 = 8\n"),
                   With([](SavedScene& s) { s.controls.Edit1 = " 8"; })},
        EditedCase{"OrderDoesNotMatter", StartFileReversed(), SavedScene{}},
        EditedCase{"EditTakenAsTypedEvenWithEqualsSign", StartFileWith("Edit2=1=2"),
                   With([](SavedScene& s) { s.controls.Edit2 = "1=2"; })},
        EditedCase{"EditCutWhereTypingStops",
                   StartFileWith("Edit3=" + std::string(kEditMaxLength - 1, '7') + "ёё"),
                   With([](SavedScene& s) {
                     s.controls.Edit3 = std::string(kEditMaxLength - 1, '7') + "ё";
                   })},
        EditedCase{
            "EditCutBeforeACharacterOfTwoUnits",
            StartFileWith("Edit1=" + std::string(kEditMaxLength - 1, '1') + "😀"),
            With([](SavedScene& s) { s.controls.Edit1 = std::string(kEditMaxLength - 1, '1'); })},
        EditedCase{"DistanceBeyondTheSliderStopsAtItsEnd", StartFileWith("TrackBar1=9999"),
                   With([](SavedScene& s) { s.controls.TrackBar1 = kDistanceMax; })},
        EditedCase{"HeightBelowZeroStopsAtZero", StartFileWith("TrackBar2= -5 "),
                   With([](SavedScene& s) { s.controls.TrackBar2 = 0; })},
        EditedCase{"ManyDigitsStopAtTheEnd",
                   StartFileWith("TrackBar3=+000000000000000000000000099999999999999999999"),
                   With([](SavedScene& s) { s.controls.TrackBar3 = kHeightMax; })},
        EditedCase{"ZoomKeptAsWritten", StartFileWith("zoom=-7"),
                   With([](SavedScene& s) { s.zoom = -7; })},
        EditedCase{"PointObjectReleasesTheSegmentButton", StartFileWith("object=point"),
                   With([](SavedScene& s) {
                     s.controls.SpeedButton3Down = false;
                     s.controls.SpeedButton4Down = true;
                   })}),
    [](const testing::TestParamInfo<EditedCase>& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string bytes;
  const char* reason;  // a part of the reason given
};

class BadSceneFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadSceneFile, IsNoSceneAndSaysWhy) {
  const SceneReadResult read = ReadSceneFile(GetParam().bytes);
  EXPECT_FALSE(read.scene);
  EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

INSTANTIATE_TEST_SUITE_P(
    SceneFile, BadSceneFile,
    testing::Values(
        BadCase{"Empty", "", "файл пуст"}, BadCase{"OnlyBlankLines", " \r\n\t\n", "файл пуст"},
        BadCase{"Picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "двоичные данные"},
        BadCase{"NulInsideText", StartFileWith(std::string("Edit1=5\0", 8)), "двоичные данные"},
        BadCase{"Windows1251Text", StartFileWith("Edit1=\xF7\xE8\xF1\xEB\xEE"),
                "не в кодировке UTF-8"},
        BadCase{"OverlongUtf8", StartFileWith("Edit1=\xC0\xAF"), "не в кодировке UTF-8"},
        BadCase{"Utf8Surrogate", StartFileWith("Edit1=\xED\xA0\x80"), "не в кодировке UTF-8"},
        BadCase{"CutInsideACharacter", kStartFile + "# ё" + std::string("\xD1"), "UTF-8"},
        BadCase{"CutInsideALine", kStartFile.substr(0, kStartFile.find("=2\r\n")),
                "файл обрывается на строке 7 «Edit3»; возможно, файл записан не до конца"},
        BadCase{"CutAtALineBreak", kStartFile.substr(0, kStartFile.find("CheckBox4")),
                "в файле нет строки «CheckBox4=…»; возможно, файл записан не до конца"},
        BadCase{"SomeOtherText", "Дорогие ученики!\nlens=converging\n",
                "первая строка не «fokorama-scene=1»"},
        BadCase{"SignatureNotFirst", "# сцена\n" + kStartFile, "первая строка"},
        BadCase{"NewerFormat", "fokorama-scene=2\n" + kStartFile.substr(kStartFile.find("lens")),
                "в формате «2»"},
        BadCase{"LineWithoutEquals", kStartFile + "линза собирающая\r\n",
                "строка 22 «линза собирающая» не вида ключ=значение"},
        BadCase{"KeyTwice", kStartFile + "TrackBar1=20\n",
                "ключ «TrackBar1» записан дважды: в строках 8 и 22"},
        BadCase{"UnknownLens", StartFileWith("lens=собирающая"),
                "lens может быть только converging или diverging, а не «собирающая»"},
        BadCase{"UnknownObject", StartFileWith("object=Point"),
                "object может быть только segment или point"},
        BadCase{"SliderNotANumber", StartFileWith("TrackBar1=1.5"),
                "TrackBar1 — целое число, а не «1.5»"},
        BadCase{"SliderEmpty", StartFileWith("TrackBar2="), "TrackBar2 — целое число"},
        BadCase{"ZoomNotANumber", StartFileWith("zoom=150%"), "zoom — целое число"},
        BadCase{"CheckBoxNeitherNorOne", StartFileWith("CheckBox10=2"),
                "CheckBox10 может быть только 1"},
        BadCase{"Huge", kStartFile + std::string(kSceneFileMaxBytes, '#'), "больше 1 МБ"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(SceneFileOnDisk, SavedSceneOpensAgain) {
  TempFolder folder("scene_file");
  const std::string path = folder.Path() + "/урок.fokorama";
  ASSERT_TRUE(SaveSceneFile(EveryControlChanged(true), path).ok);
  SavedScene opened;
  const SceneFileResult r = LoadSceneFile(path, opened);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(opened, EveryControlChanged(true));
}

TEST(SceneFileOnDisk, FileThatCannotBeOpenedLeavesTheSceneAndSaysWhy) {
  TempFolder folder("scene_file");
  const std::string dir = folder.Path();
  ASSERT_TRUE(WriteBytes(dir + "/damaged.fokorama", StartFileWith("TrackBar1=x")));
  ASSERT_TRUE(WriteBytes(dir + "/huge.fokorama", kStartFile));
  std::filesystem::resize_file(dir + "/huge.fokorama", kSceneFileMaxBytes + 1);
  const struct {
    std::string path, message;
  } cases[] = {
      {dir + "/нет.fokorama",
       "Не удалось открыть сцену «" + dir + "/нет.fokorama»: такого файла нет."},
      {dir, "Не удалось открыть сцену «" + dir + "»: это не файл, а папка или устройство."},
      {dir + "/huge.fokorama", "файл больше 1 МБ, сцена так велика не бывает."},
      {dir + "/damaged.fokorama", "в строке 8 TrackBar1 — целое число, а не «x»."},
  };
  for (const auto& c : cases) {
    SavedScene scene = EveryControlChanged(false);
    const SceneFileResult r = LoadSceneFile(c.path, scene);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_TRUE(r.message.ends_with(c.message)) << r.message;
    EXPECT_EQ(scene, EveryControlChanged(false)) << c.path;
  }
}

// The kernel decides: the file belongs to the test user, who may not read it.
TEST(SceneFileOnDisk, FileTheUserMayNotReadSaysSo) {
  TempFolder folder("scene_file");
  const std::string path = folder.Path() + "/чужой.fokorama";
  ASSERT_TRUE(WriteBytes(path, kStartFile));
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  ASSERT_TRUE(GiveToPermissionUser(path, 0200));
  const ChildRun run = RunInChild(
      [&] {
        SavedScene scene;
        return LoadSceneFile(path, scene).message;
      },
      true);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.output, "Не удалось открыть сцену «" + path + "»: нет прав на чтение файла.");
}

TEST(SceneFileOnDisk, SaveIntoAMissingFolderSaysWhere) {
  TempFolder folder("scene_file");
  const std::string path = folder.Path() + "/нет/урок.fokorama";
  const SceneFileResult r = SaveSceneFile(SavedScene{}, path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.rfind("Не удалось сохранить сцену в файл «" + path + "»: ", 0), 0u)
      << r.message;
}

}  // namespace
}  // namespace foko
