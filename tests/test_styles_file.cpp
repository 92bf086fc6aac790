#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "settings/styles_file.h"
#include "tests/support/child_process.h"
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
      {"colour and width keep the low 32 bits",
       Cp("Ось_цвет=4294967297\r\nЛучи_цвет=-1\r\nОсь_толщина=-4294967294\r\n"),
       [] {
         StyleSet s = With(AxisStyle, {1, 2, true});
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

TEST(ChooseSettingsPlaces, SavesWhereASaveCanSucceed) {
  const std::string p = "/opt/фокорама", c = "/home/учитель/.config/Фокорама";
  const std::string inP = p + "/" + std::string(kSettingsFileName);
  const std::string inC = c + "/" + std::string(kSettingsFileName);
  const struct {
    const char* name;
    std::string config;
    bool programSavable, configCopy;
    SettingsPlaces places;
  } cases[] = {
      {"program folder takes saves", c, true, true, {inP, inP}},
      {"first save elsewhere starts from the program's file", c, false, false, {inP, inC}},
      {"own copy already made", c, false, true, {inC, inC}},
      {"no configuration folder known", "", false, false, {inP, inP}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(ChooseSettingsPlaces(p, k.config, k.programSavable, k.configCopy), k.places);
  }
}

// A program folder and a home with its configuration folder, under /tmp so
// that the permission user can reach them.
class SettingsPlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = "/tmp/foko_places_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    program_ = root_ + "/программа";
    home_ = root_ + "/дом";
    config_ = home_ + "/.config/Фокорама";
    inProgram_ = program_ + "/" + std::string(kSettingsFileName);
    inConfig_ = config_ + "/" + std::string(kSettingsFileName);
  }
  void TearDown() override {
    // Folders left read-only would stop their removal by an ordinary user.
    std::error_code ignored;
    for (const auto& e : fs::recursive_directory_iterator(root_, ignored)) {
      if (e.is_directory(ignored)) chmod(e.path().c_str(), 0755);
    }
    chmod(root_.c_str(), 0755);
    fs::remove_all(root_, ignored);
  }

  static void Give(const std::string& path, mode_t mode) {
    ASSERT_TRUE(GiveToPermissionUser(path, mode)) << path;
  }

  std::string root_, program_, home_, config_, inProgram_, inConfig_;
};

// Lines a file starts with, so that a load shows where it came from.
const std::string kProgramCopy = "; из папки программы\r\nЛучи_цвет=1\r\n";
const std::string kConfigCopy = "; своя копия\r\nЛучи_цвет=2\r\n";

TEST_F(SettingsPlacesTest, ATeacherWhoCanSaveOnceCanAlwaysSave) {
  enum class File { kNone, kWritable, kReadOnly };
  enum class At { kProgram, kConfig };
  const struct {
    const char* name;
    bool programWritable;  // the program's folder lets the user create files
    File programFile;
    bool configCopy;  // the configuration folder already holds a copy
    bool asRoot;
    At load, save;
  } cases[] = {
      {"writable folder without a file", true, File::kNone, false, false, At::kProgram,
       At::kProgram},
      {"writable folder and file", true, File::kWritable, false, false, At::kProgram, At::kProgram},
      {"shared installation: writable file in a read-only folder", false, File::kWritable, false,
       false, At::kProgram, At::kConfig},
      {"read-only file in a read-only folder", false, File::kReadOnly, false, false, At::kProgram,
       At::kConfig},
      {"read-only file in a writable folder", true, File::kReadOnly, false, false, At::kProgram,
       At::kConfig},
      {"read-only folder without a file", false, File::kNone, false, false, At::kProgram,
       At::kConfig},
      {"copy already in the configuration folder", false, File::kWritable, true, false, At::kConfig,
       At::kConfig},
      {"a copy there does not count while the program folder takes saves", true, File::kWritable,
       true, false, At::kProgram, At::kProgram},
      {"root, file whose mode lets nobody write", true, File::kReadOnly, false, true, At::kProgram,
       At::kConfig},
  };
  const std::string key = Utf8ToCp1251("Лучи_цвет=");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_TRUE(fs::create_directories(program_));
    ASSERT_TRUE(fs::create_directories(home_));
    Give(home_, 0755);
    if (c.programFile != File::kNone) {
      ASSERT_TRUE(WriteBytes(inProgram_, Utf8ToCp1251(kProgramCopy)));
      Give(inProgram_, c.programFile == File::kWritable ? 0644 : 0444);
    }
    if (c.configCopy) {
      ASSERT_TRUE(fs::create_directories(config_));
      ASSERT_TRUE(WriteBytes(inConfig_, Utf8ToCp1251(kConfigCopy)));
      for (const std::string& p : {home_ + "/.config", config_, inConfig_}) Give(p, 0755);
    }
    if (c.programWritable) {
      Give(program_, 0755);
    } else {
      ASSERT_EQ(chmod(program_.c_str(), 0555), 0);
    }

    // Two runs of the program: each finds its places, loads, and saves a
    // change from the dialog. Places show as P (program) and C (config).
    const auto where = [&](const std::string& path) {
      return path == inProgram_ ? "P" : path == inConfig_ ? "C" : path;
    };
    const ChildRun run = RunInChild(
        [&] {
          std::string out;
          for (const char* colour : {"255", "65280"}) {
            const SettingsPlaces places = FindSettingsPlaces(program_, config_);
            LineList list;
            LoadTextFile(list, places.load);
            out += where(places.load) + " " + where(places.save) + " " +
                   ReadKeyValue(list, key, "-") + " " +
                   (list.Count() > 0 && list.Line(0).starts_with(";") ? Cp1251ToUtf8(list.Line(0))
                                                                      : "") +
                   " ";
            WriteKeyValue(list, key, colour);
            out += SaveTextFile(list, places.save) ? "saved\n" : "failed\n";
          }
          return out;
        },
        !c.asRoot);
    ASSERT_TRUE(run.finished) << run.output;

    const std::string load = c.load == At::kProgram ? "P" : "C";
    const std::string save = c.save == At::kProgram ? "P" : "C";
    const bool fromConfig = c.configCopy && c.load == At::kConfig;
    const std::string comment = fromConfig                     ? "; своя копия"
                                : c.programFile != File::kNone ? "; из папки программы"
                                                               : "";
    const std::string colour = fromConfig ? "2" : c.programFile != File::kNone ? "1" : "-";
    // The second run reads what the first saved, from where it saved it.
    EXPECT_EQ(run.output, load + " " + save + " " + colour + " " + comment + " saved\n" + save +
                              " " + save + " 255 " + comment + " saved\n");
    LineList kept;
    EXPECT_TRUE(LoadTextFile(kept, c.save == At::kProgram ? inProgram_ : inConfig_));
    EXPECT_EQ(ReadKeyValue(kept, key, ""), "65280");
    if (c.save == At::kConfig && c.programFile != File::kNone) {
      EXPECT_EQ(ReadBytes(inProgram_), Utf8ToCp1251(kProgramCopy)) << "the program's copy stays";
    }
  }
}

}  // namespace
}  // namespace foko
