// Scene files: every control survives a save and an open, also from a
// desktop with a decimal comma to one with a point; a hand-edited file, in
// either format, is read as the controls would take it; a file that is no
// scene, cut short anywhere, says why in one short message and changes
// nothing.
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
  // Starts from the start scene and changes everything. The three edits are chosen so that, saved
  // with a comma, they take different keys: "0,5" is a number written as 0.5, while " 12.5e1 " (a
  // point where the comma is expected, with blanks) and "не число" stay text under their -text
  // keys.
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
  // The boxes alternate, starting at firstBoxTicked, so the two calls give opposite boxes. Each
  // box is then seen both ticked and unticked, and a box read into its neighbour breaks equality.
  bool ticked = firstBoxTicked;
  for (const Check box : kChecks) {
    s.controls.checks[box] = ticked;
    ticked = !ticked;
  }
  s.zoom = 150;
  return s;
}

// Each scene goes from text and back under both separators; equality covers the edits' exact
// texts, the sliders, the buttons, the boxes and the zoom.
TEST(SceneFile, EveryControlRoundTrips) {
  for (const char separator : {'.', ','}) {
    for (const SavedScene& scene :
         {SavedScene{}, EveryControlChanged(true), EveryControlChanged(false)}) {
      // The same separator is used to write and read, as on one desktop; crossing separators is
      // SceneAcrossLocales' job.
      const SceneReadResult read =
          ReadSceneFile(WriteSceneFile(scene, separator).Text(), separator);
      ASSERT_TRUE(read.scene) << read.reason;
      EXPECT_EQ(*read.scene, scene) << separator;
    }
  }
}

// The version 2 start file, with CRLF line ends: a signature line, two comment lines, nineteen
// keys, and the end line as its 23rd line. The edits appear under number keys because 5, 10 and 2
// hold no separator.
const std::string kStartFile2 =
    "fokorama-scene=2\r\n"
    "# Сцена программы Фокорама: ключ=значение, по одному в строке\r\n"
    "# Дробные числа — с точкой: 7.5; последняя строка — end=fokorama-scene\r\n"
    "lens=converging\r\nobject=segment\r\n"
    "focal-length=5\r\nscale=10\r\ndecimals=2\r\n"
    "distance=150\r\nheight-h1=150\r\nheight-h3=0\r\n"
    "rays-1=yes\r\nrays-2=yes\r\nrays-3=yes\r\nrays-4=yes\r\nrays-5=yes\r\n"
    "point-o=no\r\nlabels-ab=no\r\npoints-c=no\r\npoints-d=no\r\nlabels-a1b1=no\r\n"
    "zoom=100\r\n"
    "end=fokorama-scene\r\n";

// The start scene's edits hold no separator, so both desktops write this same text.
TEST(SceneFile, StartSceneIsThisText) {
  EXPECT_EQ(WriteSceneFile(SavedScene{}, '.').Text(), kStartFile2);
  EXPECT_EQ(WriteSceneFile(SavedScene{}, ',').Text(), kStartFile2);
}

// Each key names the control it sets: every value here differs from its
// neighbours'.
TEST(SceneFile, EveryKeyNamesItsControl) {
  // EveryControlChanged(true) saved with a comma. "0,5" becomes focal-length=0.5, and the other
  // two edits keep their texts under -text keys. Boxes read yes/no in turn, and the pressed speed
  // buttons give diverging and point.
  const std::string text =
      "fokorama-scene=2\r\n"
      "# Сцена программы Фокорама: ключ=значение, по одному в строке\r\n"
      "# Дробные числа — с точкой: 7.5; последняя строка — end=fokorama-scene\r\n"
      "lens=diverging\r\nobject=point\r\n"
      "focal-length=0.5\r\nscale-text= 12.5e1 \r\ndecimals-text=не число\r\n"
      "distance=7\r\nheight-h1=199\r\nheight-h3=200\r\n"
      "rays-1=yes\r\nrays-2=no\r\nrays-3=yes\r\nrays-4=no\r\nrays-5=yes\r\n"
      "point-o=no\r\nlabels-ab=yes\r\npoints-c=no\r\npoints-d=yes\r\nlabels-a1b1=no\r\n"
      "zoom=150\r\n"
      "end=fokorama-scene\r\n";
  EXPECT_EQ(WriteSceneFile(EveryControlChanged(true), ',').Text(), text);
  // Reading with the comma turns focal-length=0.5 back into "0,5", so equality also proves the
  // separator goes back the way it came.
  const SceneReadResult read = ReadSceneFile(text, ',');
  ASSERT_TRUE(read.scene) << read.reason;
  EXPECT_EQ(*read.scene, EveryControlChanged(true));
}

// Version 1, as the first programs wrote it: still opens, under any locale.
const std::string kStartFile =
    "fokorama-scene=1\r\n"
    "# Сцена программы Фокорама: ключ=значение, по одному в строке\r\n"
    "lens=converging\r\nobject=segment\r\n"
    "Edit1=5\r\nEdit2=10\r\nEdit3=2\r\n"
    "TrackBar1=150\r\nTrackBar2=150\r\nTrackBar3=0\r\n"
    "CheckBox1=1\r\nCheckBox2=1\r\nCheckBox3=1\r\nCheckBox4=1\r\nCheckBox5=1\r\n"
    "CheckBox6=0\r\nCheckBox7=0\r\nCheckBox8=0\r\nCheckBox9=0\r\nCheckBox10=0\r\n"
    "zoom=100\r\n";

// Version 1 has no number keys: Edit1..Edit3 hold the text as typed. "0,5" therefore opens as
// "0,5" even where the desktop uses a point.
TEST(SceneFile, Version1FilesOpenWithTheirTextsAsTyped) {
  const std::string everyControlChanged =
      "fokorama-scene=1\r\n"
      "lens=diverging\r\nobject=point\r\n"
      "Edit1=0,5\r\nEdit2= 12.5e1 \r\nEdit3=не число\r\n"
      "TrackBar1=7\r\nTrackBar2=199\r\nTrackBar3=200\r\n"
      "CheckBox1=1\r\nCheckBox2=0\r\nCheckBox3=1\r\nCheckBox4=0\r\nCheckBox5=1\r\n"
      "CheckBox6=0\r\nCheckBox7=1\r\nCheckBox8=0\r\nCheckBox9=1\r\nCheckBox10=0\r\n"
      "zoom=150\r\n";
  // Both separators must give the same scene, since nothing in a version 1 file depends on them.
  for (const char separator : {'.', ','}) {
    for (const auto& [text, scene] : {std::pair{kStartFile, SavedScene{}},
                                      std::pair{everyControlChanged, EveryControlChanged(true)}}) {
      const SceneReadResult read = ReadSceneFile(text, separator);
      ASSERT_TRUE(read.scene) << read.reason;
      EXPECT_EQ(*read.scene, scene) << separator;
    }
  }
}

// The version 1 start file with the line of line's key (up to its '=')
// replaced by it.
std::string StartFileWith(const std::string& line) {
  // LineList splits kStartFile into lines and joins them back with Text() once one line is
  // swapped.
  LineList list;
  list.SetText(kStartFile);
  // The key keeps its '=' so that "CheckBox1=" does not match the line "CheckBox10=0", which also
  // starts with "CheckBox1".
  const std::string key = line.substr(0, line.find('=') + 1);
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Line(i).starts_with(key)) {
      list.SetLine(i, line);
      return list.Text();
    }
  }
  // A key that is not in the file fails the case without stopping the run; the empty text then
  // fails the read as well.
  ADD_FAILURE() << "no line " << key;
  return {};
}

// The version 1 start file with its lines but the first in reverse order.
std::string StartFileReversed() {
  // The signature stays first, because a file whose first line is not the signature is refused
  // (SignatureNotFirst); every other line is reversed and joined with LF.
  LineList list;
  list.SetText(kStartFile);
  std::string text = list.Line(0) + "\n";
  for (int i = list.Count() - 1; i > 0; --i) text += list.Line(i) + "\n";
  return text;
}

// Replaces the whole line that holds key, its line break included, with lines, so lines must bring
// their own breaks and may stand for several lines.
std::string StartFileWithLine(const std::string& key, const std::string& lines) {
  std::string text = kStartFile;
  const size_t at = text.find(key);
  // The length runs past the '\n', so the replaced line's "\r\n" goes too, and the text in lines
  // decides every line end around it.
  return text.replace(at, text.find('\n', at) + 1 - at, lines);
}

// One hand-edited file: name becomes the gtest case name, so it must be a valid identifier;
// expected is the whole scene it should open as.
struct EditedCase {
  const char* name;
  std::string text;
  SavedScene expected;
};

// The expected scene is the start scene with only the lambda's changes, so each case states just
// what its edit should alter.
SavedScene With(void (*change)(SavedScene&)) {
  SavedScene s;
  change(s);
  return s;
}

class HandEditedFile : public testing::TestWithParam<EditedCase> {};

// Version 1 edits hold their texts as typed, whatever the separator.
TEST_P(HandEditedFile, IsReadAsTheControlsWouldTakeIt) {
  // Version 1 ignores the separator, so each case must read the same under both.
  for (const char separator : {'.', ','}) {
    const SceneReadResult read = ReadSceneFile(GetParam().text, separator);
    ASSERT_TRUE(read.scene) << read.reason;
    EXPECT_EQ(*read.scene, GetParam().expected) << separator;
  }
}

// Removing every '\r' turns CRLF line ends into LF-only ones.
std::string LfOnly(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The BOM case packs a blank line, an indented comment, a blank of a tab, an unknown key and "
// Edit1 = 8". The key's blanks are trimmed, but the value keeps the blank after '=', giving " 8".
// Sliders clamp: 9999 stops at kDistanceMax, " -5 " at 0, and a long signed number with leading
// zeros at kHeightMax, with no overflow. The zoom is not clamped.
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
                     // kEditMaxLength - 1 digits plus one "ё" is exactly the limit, so the second
                     // "ё" is cut. The next case's emoji takes two units, and with it the text
                     // would be one over, so the emoji goes whole rather than split.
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
                     // object=point presses the point button and releases the segment one; the two
                     // are never down together.
                     s.controls.SpeedButton3Down = false;
                     s.controls.SpeedButton4Down = true;
                   })}),
    [](const testing::TestParamInfo<EditedCase>& info) { return std::string(info.param.name); });

// One file that must be refused; reason only has to be found inside the message, not match it
// whole.
struct BadCase {
  const char* name;
  std::string bytes;
  const char* reason;  // a part of the reason given
};

class BadSceneFile : public testing::TestWithParam<BadCase> {};

// These cases are read with a point; the file formats checked here make the separator irrelevant.
TEST_P(BadSceneFile, IsNoSceneAndSaysWhy) {
  const SceneReadResult read = ReadSceneFile(GetParam().bytes, '.');
  EXPECT_FALSE(read.scene);
  EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

// The "s" suffix and the length of 8 keep the NUL bytes inside the literals. Line counts follow
// kStartFile's 21 lines: an appended line is the 22nd, and TrackBar1 is the 8th. CutInsideALine
// ends inside "Edit3", the 7th line, before its '='. CutAtALineBreak ends cleanly before
// CheckBox4, so the message names the missing key. Huge adds kSceneFileMaxBytes bytes, so it is
// over the limit whatever the rest holds.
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
        BadCase{"NewerFormat", "fokorama-scene=3\n" + kStartFile.substr(kStartFile.find("lens")),
                "в формате «3»"},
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

// text with the line of key replaced by line.
std::string Replacing(std::string text, const std::string& key, const std::string& line) {
  // Searching "\n" + key + "=" finds the key only at a line start and never matches a longer key.
  // When nothing is found, npos + 1 wraps to 0.
  const size_t at = text.find("\n" + key + "=") + 1;
  if (at == 0) ADD_FAILURE() << "no line " << key;
  // Only the text up to the '\r' is replaced, so the line keeps its CRLF; this works only on CRLF
  // text.
  return text.replace(at, text.find('\r', at) - at, line);
}

// The version 2 start file with the line of line's key (up to its '=')
// replaced by it.
std::string Start2With(const std::string& line) {
  // The key is cut before the '=', because Replacing adds its own '='.
  return Replacing(kStartFile2, line.substr(0, line.find('=')), line);
}

// The version 2 start file with line added before its end line.
std::string Start2Adding(const std::string& line) {
  std::string text = kStartFile2;
  // The new line goes in just after the line break before "end=", so it becomes the file's 23rd
  // line and the end line moves to the 24th. The expected line numbers in BadVersion2 rely on
  // this.
  return text.insert(text.find("\nend=") + 1, line + "\r\n");
}

// Removes key's whole line, CRLF included, so the lines after it move up one.
std::string Start2Without(const std::string& key) {
  std::string text = kStartFile2;
  const size_t at = text.find("\n" + key + "=") + 1;
  return text.erase(at, text.find('\n', at) + 1 - at);
}

class HandEditedVersion2 : public testing::TestWithParam<EditedCase> {};

TEST_P(HandEditedVersion2, IsReadAsTheControlsWouldTakeIt) {
  // A comma is used here so that a number written with a point visibly comes back with the
  // desktop's comma.
  const SceneReadResult read = ReadSceneFile(GetParam().text, ',');
  ASSERT_TRUE(read.scene) << read.reason;
  EXPECT_EQ(*read.scene, GetParam().expected);
}

// Removing every '\n' leaves CR-only line ends, which must still split lines.
std::string CrOnly(std::string text) {
  std::erase(text, '\n');
  return text;
}

// BlanksAroundKeysAndTheEnd shows that both the key and "end" are trimmed, while the value keeps
// the blank after '='. A -text key keeps "2.5" as text even under a comma, while a number key
// converts "-1.5E+2" to "-1,5E+2".
INSTANTIATE_TEST_SUITE_P(
    SceneFile, HandEditedVersion2,
    testing::Values(EditedCase{"LineFeedsOnly", LfOnly(kStartFile2), SavedScene{}},
                    EditedCase{"CarriageReturnsOnly", CrOnly(kStartFile2), SavedScene{}},
                    EditedCase{"CommentsAndBlankLinesAfterTheEnd",
                               kStartFile2 + "\r\n# урок 5\r\n \t", SavedScene{}},
                    EditedCase{
                        "BlanksAroundKeysAndTheEnd",
                        Replacing(Replacing(kStartFile2, "focal-length", " focal-length = 8"),
                                  "end", " end = fokorama-scene "),
                        With([](SavedScene& s) { s.controls.Edit1 = " 8"; })},
                    EditedCase{"NumberWithAPointOpensWithAComma", Start2With("scale=-1.5E+2"),
                               With([](SavedScene& s) { s.controls.Edit2 = "-1,5E+2"; })},
                    EditedCase{"TextKeyKeepsItsTextEvenIfANumber",
                               Replacing(kStartFile2, "decimals", "decimals-text=2.5"),
                               With([](SavedScene& s) { s.controls.Edit3 = "2.5"; })},
                    EditedCase{"UnknownKeyIgnored", Start2Adding("colour=red"), SavedScene{}},
                    EditedCase{"SlidersClampedAsInVersion1", Start2With("height-h3=900"),
                               With([](SavedScene& s) { s.controls.TrackBar3 = kHeightMax; })}),
    [](const testing::TestParamInfo<EditedCase>& info) { return std::string(info.param.name); });

class BadVersion2 : public testing::TestWithParam<BadCase> {};

TEST_P(BadVersion2, IsNoSceneAndSaysWhy) {
  // Read with a comma, so "7,5" under a number key is refused even though it matches the desktop:
  // version 2 numbers are always written with a point.
  const SceneReadResult read = ReadSceneFile(GetParam().bytes, ',');
  EXPECT_FALSE(read.scene);
  EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

// Added lines are the 23rd and keys sit at fixed lines: focal-length is the 6th, height-h1 the
// 10th. Anything after the end line, even a second whole scene, is reported as the 24th line.
// NoLineBreakAfterTheEnd drops only the final "\r\n".
INSTANTIATE_TEST_SUITE_P(
    SceneFile, BadVersion2,
    testing::Values(
        BadCase{"NumberWithAComma", Start2With("focal-length=7,5"),
                "в строке 6 focal-length — число, записанное с точкой, а не «7,5»; текст, который "
                "не число, пишут под ключом focal-length-text"},
        BadCase{"NumberKeyWithText", Start2With("scale=десять"),
                "scale — число, записанное с точкой, а не «десять»"},
        BadCase{"BothKeysOfAnEdit", Start2Adding("focal-length-text=5"),
                "ключи «focal-length» и «focal-length-text» задают одно и то же поле, а записаны "
                "оба: в строках 6 и 23"},
        BadCase{"NeitherKeyOfAnEdit", Start2Without("decimals"), "в файле нет строки «decimals=…»"},
        BadCase{"KeyTwice", Start2Adding("height-h1=20"),
                "ключ «height-h1» записан дважды: в строках 10 и 23"},
        BadCase{"BoxWithOne", Start2With("points-d=1"),
                "points-d может быть только yes (отмечен) или no, а не «1»"},
        BadCase{"SliderNotANumber", Start2With("distance=1.5"), "distance — целое число"},
        BadCase{"EndWithAnotherValue", Start2Adding("end=урока"),
                "в строке 23 end может быть только fokorama-scene, а не «урока»"},
        BadCase{"KeyAfterTheEnd", kStartFile2 + "zoom=50\r\n",
                "строка 24 «zoom=50» стоит после конца сцены, строки «end=fokorama-scene»"},
        BadCase{"TwoScenesOneAfterTheOther", kStartFile2 + kStartFile2,
                "строка 24 «fokorama-scene=2» стоит после конца сцены"},
        BadCase{"EndLineDeleted", Start2Without("end"),
                "файл обрывается, сцена в нём не целиком: нет последней строки "
                "«end=fokorama-scene»"},
        BadCase{"NoLineBreakAfterTheEnd", kStartFile2.substr(0, kStartFile2.size() - 2),
                "файл обрывается, сцена в нём не целиком: после строки «end=fokorama-scene» нет "
                "перевода строки"},
        BadCase{"CutInsideACyrillicLetter", kStartFile2.substr(0, kStartFile2.find("Сцена") + 3),
                "файл обрывается посреди символа UTF-8, сцена в нём не целиком"},
        // A start no character has is bad UTF-8 even at the very end.
        BadCase{"SurrogateStartAtTheEnd", kStartFile2 + "# \xED\xA0",
                "текст файла не в кодировке UTF-8"},
        BadCase{"ImpossibleByteAtTheEnd", kStartFile2 + "# \xC0",
                "текст файла не в кодировке UTF-8"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Whatever byte a copy or a download stops at, the file is refused as cut
// short: never opened with the value it stopped in, never called something
// else. The empty file is "файл пуст" (BadSceneFile).
TEST(SceneFile, EveryCutOfAWrittenFileIsCutShort) {
  // A comma-saved scene holds a number key, two text keys and two-byte letters, so the cuts fall
  // inside keys, values and characters.
  const std::string crlf = WriteSceneFile(EveryControlChanged(true), ',').Text();
  ASSERT_NE(crlf.find("не число"), std::string::npos) << "a text with two-byte letters";
  // Both CRLF and LF files are cut, so a cut between '\r' and '\n' is also covered.
  for (const std::string& whole : {crlf, LfOnly(crlf)}) {
    ASSERT_TRUE(ReadSceneFile(whole, ',').scene);
    // Length 0 is left out: the empty file is reported as empty, not as cut short.
    for (size_t length = 1; length < whole.size(); ++length) {
      const SceneReadResult read = ReadSceneFile(whole.substr(0, length), ',');
      EXPECT_FALSE(read.scene) << length;
      // Both phrases must appear. A cut such as "zoom=15" reads like a whole line with a plausible
      // value, and only the missing end line tells it apart.
      EXPECT_TRUE(read.reason.starts_with("файл обрывается") &&
                  read.reason.find("сцена в нём не целиком") != std::string::npos)
          << length << ": " << read.reason;
    }
  }
}

// typed is the text put in all three edits and savedWith the desktop's separator on saving. line
// is what must follow each edit's key: "=…" for a number key or "-text=…" for text. opened is the
// text expected when read back with openedWith.
struct LocaleCase {
  const char* name;
  std::string typed;
  char savedWith;
  std::string line;  // what follows each edit's key in the file
  char openedWith;
  std::string opened;
};

class SceneAcrossLocales : public testing::TestWithParam<LocaleCase> {};

// The same text in all three edits: each is written and opened alike.
TEST_P(SceneAcrossLocales, NumbersTakeTheOpeningSeparatorAndTextStaysAsTyped) {
  const LocaleCase& c = GetParam();
  SavedScene scene;
  // All three edits hold the same text, so a rule that differs between them shows as one key that
  // differs.
  scene.controls.Edit1 = scene.controls.Edit2 = scene.controls.Edit3 = c.typed;
  const std::string file = WriteSceneFile(scene, c.savedWith).Text();
  // The value must sit between the key's line start and "\r\n", so the whole written value is
  // checked, blanks included.
  for (const char* key : {"focal-length", "scale", "decimals"})
    EXPECT_NE(file.find("\n" + std::string(key) + c.line + "\r\n"), std::string::npos)
        << key << c.line << " not in\n"
        << file;
  const SceneReadResult read = ReadSceneFile(file, c.openedWith);
  ASSERT_TRUE(read.scene) << read.reason;
  EXPECT_EQ(read.scene->controls.Edit1, c.opened);
  EXPECT_EQ(read.scene->controls.Edit2, c.opened);
  EXPECT_EQ(read.scene->controls.Edit3, c.opened);
}

// Only text that is a number with the saving desktop's separator goes under the number key, with a
// point. "7,3" saved with a comma is written 7.3 and opens with a point as "7.3". "7.3" saved with
// a comma is text and comes back as typed. Sign, exponent, zeros and blanks are kept as typed.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneAcrossLocales,
    testing::Values(LocaleCase{"CommaToPoint", "7,3", ',', "=7.3", '.', "7.3"},
                    LocaleCase{"PointToComma", "7.3", '.', "=7.3", ',', "7,3"},
                    LocaleCase{"CommaToComma", "7,3", ',', "=7.3", ',', "7,3"},
                    LocaleCase{"NegativeNumber", "-0,25", ',', "=-0.25", '.', "-0.25"},
                    LocaleCase{"SeparatorFirst", "+,5", ',', "=+.5", '.', "+.5"},
                    LocaleCase{"ExponentKeptAsTyped", "1,5E-3", ',', "=1.5E-3", '.', "1.5E-3"},
                    LocaleCase{"ExponentWithoutSeparator", "1e3", '.', "=1e3", ',', "1e3"},
                    LocaleCase{"ZerosKeptAsTyped", "5,00", ',', "=5.00", '.', "5.00"},
                    LocaleCase{"BlanksKept", " \t7,3 ", ',', "= \t7.3 ", '.', " \t7.3 "},
                    LocaleCase{"Empty", "", ',', "-text=", '.', ""},
                    LocaleCase{"OnlyBlanks", "  ", '.', "-text=  ", ',', "  "},
                    LocaleCase{"Words", "семь", ',', "-text=семь", '.', "семь"},
                    LocaleCase{"PointUnderACommaIsText", "7.3", ',', "-text=7.3", '.', "7.3"},
                    LocaleCase{"CommaUnderAPointIsText", "7,3", '.', "-text=7,3", ',', "7,3"},
                    LocaleCase{"TwoSeparators", "1,2,3", ',', "-text=1,2,3", '.', "1,2,3"},
                    LocaleCase{"NumberWithAUnit", "7,3 см", ',', "-text=7,3 см", '.', "7,3 см"},
                    LocaleCase{"SignOnly", "-", ',', "-text=-", '.', "-"},
                    LocaleCase{"LooksLikeAKeyOrAComment", "#a=1", ',', "-text=#a=1", '.', "#a=1"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// A refused file whose message must quote part of it; reason is looked for inside the message.
struct QuoteCase {
  const char* name;
  std::string bytes;
  std::string reason;  // a part of the reason given
};

class QuotedFromTheFile : public testing::TestWithParam<QuoteCase> {};

// A message quotes a short excerpt on one line, whatever the file holds.
TEST_P(QuotedFromTheFile, IsShortAndOnOneLine) {
  const SceneReadResult read = ReadSceneFile(GetParam().bytes, '.');
  ASSERT_FALSE(read.scene);
  EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
  // Under 400 bytes of UTF-8, however long the quoted line or value is.
  EXPECT_LT(read.reason.size(), 400u) << read.reason;
  // char may be signed, so the cast keeps bytes of Cyrillic letters, 0x80 and above, from counting
  // as control characters.
  for (const char c : read.reason)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << read.reason;
}

// A line of about 1 MB: the file just fits under the size limit.
const std::string kLongLetters = [] {
  // Each "ж" takes two bytes. The loop stops with the start file plus 100 bytes still under
  // kSceneFileMaxBytes, leaving room for the key and line break each case adds.
  std::string text;
  while (text.size() + kStartFile2.size() + 100 < kSceneFileMaxBytes) text += "ж";
  return text;
}();
// Sixty letters of two bytes each: the longest quote that is still shown whole.
const std::string kSixtyLetters = [] {
  std::string text;
  for (int i = 0; i < 6; ++i) text += "абвгдежзий";
  return text;
}();

// The first 120 bytes of kLongLetters are 60 letters, so a quote holds at most 60 characters and
// ends in "…" when cut. Sixty letters stay whole; sixty-one are cut. Tab, U+2028, U+0085 and
// U+202E are shown as escapes.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, QuotedFromTheFile,
    testing::Values(
        QuoteCase{"LineOfAMegabyte", Start2Adding(kLongLetters),
                  "строка 23 «" + std::string(kLongLetters, 0, 120) + "…» не вида ключ=значение"},
        QuoteCase{"ValueOfAMegabyte", Start2With("lens=" + kLongLetters),
                  "а не «" + std::string(kLongLetters, 0, 120) + "…»"},
        QuoteCase{"Version1LastLineOfAMegabyteCutShort", kStartFile + kLongLetters,
                  "файл обрывается на строке 22 «" + std::string(kLongLetters, 0, 120) +
                      "…»; возможно, файл записан не до конца"},
        QuoteCase{"SixtyCharactersWhole", Start2With("object=" + kSixtyLetters),
                  "а не «" + kSixtyLetters + "»"},
        QuoteCase{"SixtyOneCharactersCut", Start2With("object=" + kSixtyLetters + "я"),
                  "а не «" + kSixtyLetters + "…»"},
        QuoteCase{"ControlCharactersEscaped",
                  Start2With("lens=соби\tрающая\u2028линза\u0085\u202Eабв"),
                  "а не «соби\\tрающая\\u2028линза\\u0085\\u202Eабв»"},
        QuoteCase{"KeyOfALineAfterTheEnd", kStartFile2 + "ключ\t" + kLongLetters + "=1\r\n",
                  "строка 24 «ключ\\t" + std::string(kLongLetters, 0, 108) + "…» стоит после"},
        QuoteCase{"NewerFormat", "fokorama-scene=" + kLongLetters + "\r\n",
                  "в формате «" + std::string(kLongLetters, 0, 120) + "…»"}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

// The scene goes to disk and is loaded back with the same comma, as when a user saves and opens on
// one desktop.
TEST(SceneFileOnDisk, SavedSceneOpensAgain) {
  TempFolder folder("scene_file");
  const std::string path = folder.Path() + "/урок.fokorama";
  ASSERT_TRUE(SaveSceneFile(EveryControlChanged(true), ',', path).ok);
  SavedScene opened;
  const SceneFileResult r = LoadSceneFile(path, ',', opened);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(opened, EveryControlChanged(true));
}

// The scene starts filled with EveryControlChanged(false) so that any change made by a failed load
// shows.
TEST(SceneFileOnDisk, FileThatCannotBeOpenedLeavesTheSceneAndSaysWhy) {
  TempFolder folder("scene_file");
  const std::string dir = folder.Path();
  ASSERT_TRUE(WriteBytes(dir + "/damaged.fokorama", StartFileWith("TrackBar1=x")));
  ASSERT_TRUE(WriteBytes(dir + "/huge.fokorama", kStartFile));
  // The file grows to one byte over the limit, padded with zero bytes. The message must be the
  // size one, not the binary-data one, so size is checked before the contents are read.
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
  // Only the end of each message is checked; for the last two the part naming the path is not
  // checked.
  for (const auto& c : cases) {
    SavedScene scene = EveryControlChanged(false);
    const SceneFileResult r = LoadSceneFile(c.path, '.', scene);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_TRUE(r.message.ends_with(c.message)) << r.message;
    // A failed load leaves the caller's scene exactly as it was.
    EXPECT_EQ(scene, EveryControlChanged(false)) << c.path;
  }
}

// The kernel decides: the file belongs to the test user, who may not read it.
TEST(SceneFileOnDisk, FileTheUserMayNotReadSaysSo) {
  TempFolder folder("scene_file");
  const std::string path = folder.Path() + "/чужой.fokorama";
  ASSERT_TRUE(WriteBytes(path, kStartFile));
  // The folder must be open to others so that its owner's permissions do not cause the refusal;
  // only the file's mode does.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  // Mode 0200 gives the file's new owner writing only, so reading is refused.
  ASSERT_TRUE(GiveToPermissionUser(path, 0200));
  const ChildRun run = RunInChild(
      [&] {
        SavedScene scene;
        return LoadSceneFile(path, '.', scene).message;
      },
      true);
  // The child must end normally, or its output is not the message.
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.output, "Не удалось открыть сцену «" + path + "»: нет прав на чтение файла.");
}

TEST(SceneFileOnDisk, SaveIntoAMissingFolderSaysWhere) {
  TempFolder folder("scene_file");
  const std::string path = folder.Path() + "/нет/урок.fokorama";
  const SceneFileResult r = SaveSceneFile(SavedScene{}, '.', path);
  EXPECT_FALSE(r.ok);
  // rfind from 0 returning 0 means the message starts with this prefix, which names the path; the
  // reason after it is not checked.
  EXPECT_EQ(r.message.rfind("Не удалось сохранить сцену в файл «" + path + "»: ", 0), 0u)
      << r.message;
}

}  // namespace
}  // namespace foko
