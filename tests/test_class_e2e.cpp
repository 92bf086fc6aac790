// A class session of the real program: the built program under an X server
// of the test's own, its settings file naming 127.0.0.1 and any free port,
// F10 pressed with xdotool; the QR code read by zbarimg off a screenshot of
// its window, and three headless Chromium pages (tests/web/class.js: two
// computers and a phone with touch) opening the address it holds, the code
// already filled in. The test presses Enter for the task and for the
// construction, the pages answer and read their own verdicts, Esc ends the
// lesson and every page says so; the program offers to save the results.
// Skips when Xvfb, xdotool, import, zbarimg, the web edition, Chromium or
// puppeteer-core is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/browser_script.h"
#include "tests/support/x_display.h"

namespace foko {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Browser;
using testing::Child;
using testing::FindWindow;
using testing::Shell;
using testing::StartXvfb;
using testing::VisibleWindows;

// The text of the QR code on a screenshot of the window, once zbarimg finds
// one that `wanted` accepts; polled for up to ten seconds (the board comes
// with the redraws after F10 and the resize). Empty when none came.
std::string ReadQrCode(const std::string& window, const std::string& shot,
                       const std::function<bool(const std::string&)>& wanted) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::this_thread::sleep_for(250ms);
    if (!Shell("import -window " + window + " " + shot)) continue;
    const std::optional<std::string> text = Shell("zbarimg --raw -q " + shot);
    if (!text) continue;
    const std::string line = text->substr(0, text->find('\n'));
    if (wanted(line)) return line;
  }
  return {};
}

// The work folder (the program's home, the screenshot) goes unless the test
// failed.
class ClassLessonOfTheProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work);
  }
  const fs::path work =
      fs::temp_directory_path() / ("fokorama-class-e2e-" + std::to_string(getpid()));
};

TEST_F(ClassLessonOfTheProgram, ThreePagesJoinByTheQrCodeAnswerAndHearTheEnd) {
  if (!fs::is_regular_file(fs::path(FOKORAMA_WEB_SITE) / "student.html"))
    GTEST_SKIP() << "the web edition is not built (scripts/web.sh)";
  for (const char* tool : {"Xvfb", "xdotool", "import", "zbarimg"})
    if (!Shell(std::string("command -v ") + tool + " >/dev/null"))
      GTEST_SKIP() << tool << " is not installed (scripts/setup.sh)";

  // A home of its own, whose settings keep the session on the loopback
  // interface at a port the system picks.
  fs::remove_all(work);
  const fs::path config = work / "home" / ".config";
  fs::create_directories(config / "Фокорама");
  std::ofstream(config / "Фокорама" / "Фокорама.conf") << "[class]\naddress=127.0.0.1\nport=0\n";

  Child xvfb;
  const std::optional<int> display = StartXvfb(xvfb);
  ASSERT_TRUE(display) << "Xvfb did not start";
  setenv("DISPLAY", (":" + std::to_string(*display)).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("HOME", (work / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  // The program in its build tree, where it finds the web edition built
  // beside it.
  Child app;
  ASSERT_TRUE(app.Start({FOKORAMA_EXE}));
  const std::string window = FindWindow("Фокорама");
  ASSERT_FALSE(window.empty()) << "no window titled Фокорама";
  ASSERT_TRUE(Shell("xdotool windowsize --sync " + window + " 1000 700"));
  auto key = [&](const std::string& name) {
    return Shell("xdotool windowfocus --sync " + window + " key " + name).has_value();
  };
  ASSERT_TRUE(key("F10"));

  // The QR code: the address with the code, on the loopback interface.
  const std::string shot = (work / "board.png").string();
  const std::string qr = ReadQrCode(window, shot, [](const std::string& text) {
    return text.rfind("http://127.0.0.1:", 0) == 0;
  });
  ASSERT_FALSE(qr.empty()) << "no QR code of the session (the last screenshot: " << shot << ")";
  const QUrl url(QString::fromStdString(qr));
  const QString code = QUrlQuery(url).queryItemValue(QStringLiteral("code"));
  EXPECT_GT(url.port(), 0) << qr;
  EXPECT_EQ(url.path(), QStringLiteral("/")) << qr;
  ASSERT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{4}$")).match(code).hasMatch()) << qr;

  QStringList args{QStringLiteral(CLASS_JS), QString::fromStdString(qr), code};
  // The pages' screenshots, and the projector's beside them.
  if (const QByteArray shots = qgetenv("FOKORAMA_CLASS_SHOTS"); !shots.isEmpty()) {
    args << QString::fromLocal8Bit(shots);
    fs::create_directories(shots.toStdString());
    fs::copy_file(shot, fs::path(shots.toStdString()) / "projector.png",
                  fs::copy_options::overwrite_existing);
  }
  Browser browser(args);
  const QString joined = browser.Line(QStringLiteral("joined"));
  if (browser.Skipped()) GTEST_SKIP() << browser.Said().toStdString();
  ASSERT_FALSE(joined.isEmpty()) << browser.Said().toStdString();

  // Every page waits for the first task: the program has all three.
  ASSERT_TRUE(key("Return"));
  ASSERT_FALSE(browser.Line(QStringLiteral("answered")).isEmpty()) << browser.Said().toStdString();
  ASSERT_TRUE(key("Return"));
  ASSERT_FALSE(browser.Line(QStringLiteral("verdicts")).isEmpty()) << browser.Said().toStdString();
  // Each page's verdict (class.js checks it is the one its own student was
  // sent) in the words of «Проверь себя».
  for (int i = 0; i < 3; ++i) {
    const QString line = browser.Line(QStringLiteral("verdict %1 ").arg(i));
    EXPECT_TRUE(line.contains(QStringLiteral("[\"Верно")) ||
                line.contains(QStringLiteral("[\"Неверно")))
        << line.toStdString();
  }

  // Esc ends the lesson: every page says so, and the program offers to
  // save the results (cancelled here).
  ASSERT_TRUE(key("Escape"));
  EXPECT_FALSE(browser.Line(QStringLiteral("ended")).isEmpty()) << browser.Said().toStdString();
  EXPECT_EQ(browser.Finish(), 0) << browser.Said().toStdString();
  EXPECT_FALSE(browser.Line(QStringLiteral("ok")).isEmpty()) << browser.Said().toStdString();
  const std::string dialog = FindWindow("Сохранить результаты урока");
  ASSERT_FALSE(dialog.empty()) << "no offer to save the results";
  EXPECT_TRUE(Shell("xdotool windowfocus --sync " + dialog + " key Escape"));
  bool closed = false;
  for (int attempt = 0; attempt < 40 && !closed; ++attempt) {
    std::this_thread::sleep_for(250ms);
    closed = VisibleWindows(app.Pid()).size() == 1;
  }
  EXPECT_TRUE(closed) << "the save dialog stays";

  // The program is still there, and ends when told to.
  ASSERT_TRUE(app.Running()) << "the program ended by itself";
  kill(app.Pid(), SIGTERM);
  EXPECT_TRUE(app.Wait(10s));
}

}  // namespace
}  // namespace foko
