#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "settings/styles_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"
#include "util/cp1251.h"
#include "util/files.h"

namespace foko {
namespace {

namespace fs = std::filesystem;

class StylesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("foko_styles");
    ASSERT_FALSE(folder_->Path().empty());
    dir_ = folder_->Path();
    path_ = dir_ + "/" + std::string(kSettingsFileName);
  }
  void TearDown() override { folder_.reset(); }

  void WriteFile(std::string_view bytes) const { ASSERT_TRUE(WriteBytes(path_, bytes)); }
  std::string ReadFile() const { return ReadBytes(path_); }
  // Loads the file as the program does at start and fills the slots.
  StyleSet Load(RecordingReporter& reporter) const {
    LineList list;
    LoadTextFile(list, path_);
    StyleSet slots{};
    NaborOpen(list, slots, reporter);
    return slots;
  }

  std::optional<TempFolder> folder_;
  std::string dir_, path_;
};

// The defaults with one slot replaced.
StyleSet With(StyleSlot slot, TLineStyle style) {
  StyleSet s = DefaultStyles;
  s[slot] = style;
  return s;
}

// Text as it stands in the file, from UTF-8 source text.
std::string Cp(std::string_view utf8) {
  return Utf8ToCp1251(utf8);
}

std::string RandomBytes(size_t n) {
  std::mt19937 rng(7);
  std::string bytes;
  for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(rng() % 256));
  return bytes;
}

TEST_F(StylesFileTest, FileContentsGiveTheExpectedSlots) {
  using namespace std::string_view_literals;
  const StyleSet& d = DefaultStyles;
  const struct {
    const char* name;
    std::string bytes;
    StyleSet slots;
    size_t boxes;
  } cases[] = {
      {"empty file", "", d, 0},
      {"random bytes", RandomBytes(4096), d, 0},
      {"only CR", "\r\r\r", d, 0},
      {"only LF", "\n\n\n", d, 0},
      {"NUL in front of a key", std::string("\0", 1) + Cp("Ось_цвет=255\r\n"), d, 0},
      {"key before a NUL, another behind it",
       Cp("Ось_цвет=255\r\n") + std::string("\0", 1) + Cp("Ось_цвет=1\r\n"),
       With(AxisStyle, {255, 1, true}), 0},
      {"only the rays' colour", Cp("Лучи_цвет=255\r\n"), With(RayStyle, {255, 1, true}), 0},
      {"empty values", Cp("Ось_толщина=\r\nОсь_стиль=\r\n"), With(AxisStyle, {0, 0, false}), 0},
      {"solid with a trailing blank is dotted", Cp("Ось_стиль=1 \r\n"),
       With(AxisStyle, {0, 1, false}), 0},
      {"solid exactly", Cp("Изображение_стиль=1\n"), With(ImageStyle, {16711680, 3, true}), 0},
      {"blanks and letters around the digits", Cp("Линза_цвет= 12a3 \r\n"),
       With(LensStyle, {123, 1, true}), 0},
      {"decimal point dropped", Cp("Линза_толщина=1.5\r\n"), With(LensStyle, {128, 15, true}), 0},
      {"hexadecimal colour reads as 0", Cp("Предмет_цвет=$FF0000\r\n"),
       With(ObjectStyle, {0, 3, true}), 0},
      {"later line wins", Cp("Штрихи_цвет=1\r\nШтрихи_цвет=2\r\n"), With(TickStyle, {2, 1, true}),
       0},
      {"key inside other text", Cp("; было Лучи_толщина=5 пикс.\r\n"),
       With(RayStyle, {32768, 5, true}), 0},
      {"lower case and a blank before = not recognised",
       Cp("ось_цвет=255\r\nОсь_цвет =255\r\nОСЬ_цвет=255\r\n"), d, 0},
      {"colour keeps the low 32 bits", Cp("Ось_цвет=4294967297\r\nЛучи_цвет=-1\r\n"),
       [] {
         StyleSet s = With(AxisStyle, {1, 1, true});
         s[RayStyle] = {0xFFFFFFFF, 1, true};
         return s;
       }(),
       0},
      {"width passed on unchecked", Cp("Предмет_толщина=-7\r\n"),
       With(ObjectStyle, {16711680, -7, true}), 0},
      {"20-digit colour: one box, 0", Cp("Ось_цвет=99999999999999999999\r\n"), d, 1},
      {"two 20-digit values: two boxes",
       Cp("Ось_толщина=99999999999999999999\r\nЛучи_цвет=-99999999999999999999\r\n"),
       [] {
         StyleSet s = With(AxisStyle, {0, 0, true});
         s[RayStyle] = {0, 1, true};
         return s;
       }(),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.bytes);
    RecordingReporter reporter;
    EXPECT_EQ(Load(reporter), c.slots);
    EXPECT_EQ(reporter.boxes.size(), c.boxes);
  }
}

TEST_F(StylesFileTest, NoFileGivesTheDefaults) {
  RecordingReporter reporter;
  const StyleSet slots = Load(reporter);
  EXPECT_EQ(slots[AxisStyle], (TLineStyle{0, 1, true}));
  EXPECT_EQ(slots[TickStyle], (TLineStyle{255, 1, true}));
  EXPECT_EQ(slots[LensStyle], (TLineStyle{128, 1, true}));
  EXPECT_EQ(slots[ObjectStyle], (TLineStyle{16711680, 3, true}));
  EXPECT_EQ(slots[ImageStyle], (TLineStyle{16711680, 3, false}));
  EXPECT_EQ(slots[RayStyle], (TLineStyle{32768, 1, true}));
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(StylesFileTest, TenThousandLinesWithRepeatedKeys) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) {
    bytes += i % 1000 == 999 ? Cp("Лучи_толщина=") + std::to_string(i / 1000 + 1)
                             : Cp("строка ") + std::to_string(i);
    bytes += "\r\n";
  }
  WriteFile(bytes);
  RecordingReporter reporter;
  EXPECT_EQ(Load(reporter), With(RayStyle, {32768, 10, true}));
}

constexpr std::string_view kAllKeys =
    "Ось_цвет=0\r\nОсь_толщина=1\r\nОсь_стиль=1\r\n"
    "Штрихи_цвет=255\r\nШтрихи_толщина=1\r\nШтрихи_стиль=1\r\n"
    "Линза_цвет=128\r\nЛинза_толщина=1\r\nЛинза_стиль=1\r\n"
    "Предмет_цвет=16711680\r\nПредмет_толщина=3\r\nПредмет_стиль=1\r\n"
    "Изображение_цвет=16711680\r\nИзображение_толщина=3\r\nИзображение_стиль=0\r\n"
    "Лучи_цвет=32768\r\nЛучи_толщина=1\r\nЛучи_стиль=1\r\n";

TEST_F(StylesFileTest, DefaultsSaveAsEighteenLinesInKeyOrder) {
  LineList list;
  WriteStyleKeys(list, DefaultStyles);
  ASSERT_TRUE(SaveTextFile(list, path_));
  EXPECT_EQ(ReadFile(), Cp(kAllKeys));
}

TEST_F(StylesFileTest, SaveKeepsOtherLinesInPlaceAndReadsBack) {
  WriteFile(Cp("; мои настройки\r\nЛучи_цвет=1\r\nпросто текст\r\nОсь_цвет=7 старое\r\n"));
  LineList list;
  ASSERT_TRUE(LoadTextFile(list, path_));
  StyleSet styles = DefaultStyles;
  styles[AxisStyle] = {0xFFFFFFFF, 10, false};
  WriteStyleKeys(list, styles);
  ASSERT_TRUE(SaveTextFile(list, path_));

  EXPECT_EQ(ReadFile(), Cp("; мои настройки\r\n"
                           "Лучи_цвет=32768\r\n"
                           "просто текст\r\n"
                           "Ось_цвет=-1\r\n"
                           "Ось_толщина=10\r\nОсь_стиль=0\r\n"
                           "Штрихи_цвет=255\r\nШтрихи_толщина=1\r\nШтрихи_стиль=1\r\n"
                           "Линза_цвет=128\r\nЛинза_толщина=1\r\nЛинза_стиль=1\r\n"
                           "Предмет_цвет=16711680\r\nПредмет_толщина=3\r\nПредмет_стиль=1\r\n"
                           "Изображение_цвет=16711680\r\nИзображение_толщина=3\r\n"
                           "Изображение_стиль=0\r\n"
                           "Лучи_толщина=1\r\nЛучи_стиль=1\r\n"));

  RecordingReporter reporter;
  EXPECT_EQ(Load(reporter), styles);
}

TEST_F(StylesFileTest, SettingsPathPrefersTheProgramFolder) {
  const std::string program = dir_ + "/программа";
  const std::string config = dir_ + "/конфиг/фокорама";
  fs::create_directory(program);
  const std::string inProgram = program + "/" + std::string(kSettingsFileName);
  const std::string inConfig = config + "/" + std::string(kSettingsFileName);

  EXPECT_EQ(SettingsPathFor(program, config), inProgram);
  EXPECT_FALSE(fs::exists(config));

  std::ofstream(inProgram) << "x";
  EXPECT_EQ(SettingsPathFor(program, config), inProgram);

  EXPECT_EQ(SettingsPathFor(dir_ + "/нет", config), inConfig);
  EXPECT_TRUE(fs::is_directory(config));
}

}  // namespace
}  // namespace foko
