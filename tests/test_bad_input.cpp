// Input a teacher can produce by hand: a settings file edited, damaged or
// replaced by anything at all. Whatever it holds, the program starts with a
// window and a picture, reports what it cannot read through the reporter,
// and a save from the settings dialog keeps every line of the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/dialogs/settings_dialog.h"
#include "app/drawing_area.h"
#include "app/main_window.h"
#include "render/qt_style.h"
#include "settings/styles_file.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/window_driver.h"
#include "util/cp1251.h"

namespace foko {
namespace {

using testing::WindowDriver;

std::string Cp(const std::string& utf8) {
  return Utf8ToCp1251(utf8);
}

// The file's lines as a text editor shows them: CR LF, CR and LF each end a
// line, and the text ends at the first NUL byte.
std::vector<std::string> EditorLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

bool HoldsAKey(const std::string& line) {
  for (const std::string_view name : kElementNames)
    for (const char* suffix : {"_цвет=", "_толщина=", "_стиль="})
      if (line.find(Cp(std::string(name) + suffix)) != std::string::npos) return true;
  return false;
}

std::string ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

// n bytes from a fixed seed; withNul false leaves out the NUL byte, which
// would end the text within its first few hundred bytes.
std::string RandomBytes(size_t n, bool withNul) {
  std::mt19937 rng(1251);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(withNul ? rng() % 256 : 1 + rng() % 255);
  return s;
}

std::string ManyLines() {
  std::string s;
  for (int i = 0; i < 10000; ++i) {
    // Every thousandth line sets the rays' colour; the last of them counts.
    s += i % 1000 == 7 ? Cp("Лучи_цвет=") + std::to_string(i) : Cp("строка ") + std::to_string(i);
    s += "\r\n";
  }
  return s;
}

struct SettingsCase {
  const char* name;
  std::string bytes;
  size_t boxes;                           // error boxes at start
  std::function<void(StyleSet&)> change;  // the styles it gives, from the defaults
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

const auto kNoChange = [](StyleSet&) {};

std::vector<SettingsCase> Cases() {
  return {
      {"empty file", "", 0, kNoChange},
      {"1 MiB of random bytes", RandomBytes(1 << 20, true), 0, kNoChange},
      {"1 MiB of random bytes without NUL", RandomBytes(1 << 20, false), 0, kNoChange},
      {"only NUL bytes", std::string(4096, '\0'), 0, kNoChange},
      // The text ends at a NUL byte: what stands behind it is not read.
      {"NUL byte between keys",
       Cp("моя строка\r\nЛучи_цвет=255\r\n") + std::string(1, '\0') + Cp("Ось_цвет=255\r\n"), 0,
       [](StyleSet& s) { s[RayStyle].Color = 255; }},
      {"only CR", std::string(1000, '\r'), 0, kNoChange},
      {"only LF", std::string(1000, '\n'), 0, kNoChange},
      {"10 000 lines", ManyLines(), 0, [](StyleSet& s) { s[RayStyle].Color = 9007; }},
      {"duplicate keys, the later counts",
       Cp("Ось_цвет=255\r\nпромежуток\r\nОсь_цвет=65280\r\nЛучи_стиль=0\nЛучи_стиль=1\n"), 0,
       [](StyleSet& s) { s[AxisStyle].Color = 65280; }},
      {"keys inside other text",
       Cp("Начало Лучи_цвет=255 конец\rсмотри: Ось_толщина=4 пикселя\rЛинза_стиль=1 \r"), 0,
       [](StyleSet& s) {
         s[RayStyle].Color = 255;
         s[AxisStyle].Width = 4;
         s[LensStyle].Solid = false;  // "1 " is not "1"
       }},
      {"20-digit numbers",
       Cp("; ширина в пикселях\r\nОсь_цвет=99999999999999999999\r\n"
          "Лучи_толщина=12345678901234567890 пикс.\r\nЛинза_цвет=255"),
       2,
       [](StyleSet& s) {
         s[AxisStyle].Color = 0;
         s[RayStyle].Width = 0;
         s[LensStyle].Color = 255;
       }},
  };
}

class SettingsFileAtStart : public ::testing::TestWithParam<SettingsCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // The program started on the settings file: its window as it opens.
  std::unique_ptr<WindowDriver> Start() {
    return std::make_unique<WindowDriver>(MainWindowEnv{path.toStdString(), &reporter},
                                          WindowDriver::Options{.size = {}, .activate = false});
  }

  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/settings.ini");
  RecordingReporter reporter;
};

TEST_P(SettingsFileAtStart, StartsDrawsAndSavesWithoutLosingALine) {
  const SettingsCase& c = GetParam();
  WriteFile(path, c.bytes);
  auto form = Start();

  // A window with the picture of the start values, in the styles the file
  // gives.
  StyleSet want = DefaultStyles;
  c.change(want);
  EXPECT_EQ(form->window().Styles(), want);
  EXPECT_EQ(form->Scene().A1, 15);
  const QImage& picture = form->area().canvas().image();
  EXPECT_EQ(QColor(picture.pixel(10, form->Scene().Y0)), ToQColor(want[AxisStyle].Color))
      << "the axis";
  ASSERT_EQ(reporter.boxes.size(), c.boxes);
  for (const auto& [caption, text] : reporter.boxes) {
    EXPECT_EQ(caption, "Error");
    EXPECT_NE(text.find("is not a valid integer value"), std::string::npos) << text;
  }

  // The dialog's OK, without changes.
  reporter.boxes.clear();
  TForm1* window = &form->window();
  auto* dialog =
      new TForm2(SettingsEnv{&window->Styles(), &window->SettingsList(), window->SettingsPath(),
                             &reporter, [window] { window->SpeedButton1Click(); }},
                 window);
  auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Button7"));
  ASSERT_NE(ok, nullptr);
  ok->click();
  EXPECT_TRUE(reporter.boxes.empty());

  const std::string saved = ReadFile(path);
  const std::vector<std::string> before = EditorLines(c.bytes);
  const std::vector<std::string> after = EditorLines(saved);
  std::string crlf;
  for (const std::string& line : after) crlf += line + "\r\n";
  EXPECT_EQ(saved, crlf) << "every line ends with CR LF";
  // Lines that held a key may be replaced; the missing keys are appended.
  ASSERT_GE(after.size(), before.size());
  EXPECT_LE(after.size(), before.size() + 18);
  for (size_t i = 0; i < before.size(); ++i) {
    if (!HoldsAKey(before[i]) && after[i] != before[i]) {
      ADD_FAILURE() << "line " << i + 1 << " changed";
      break;
    }
  }

  // The next start reads back the styles in force, without a box.
  const StyleSet inForce = form->window().Styles();
  form.reset();
  auto next = Start();
  EXPECT_EQ(next->window().Styles(), inForce);
  EXPECT_TRUE(reporter.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(BadInput, SettingsFileAtStart, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
}  // namespace foko
