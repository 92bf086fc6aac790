// A class session from the teacher's window to three students' browsers:
// the window in this process with its server on 127.0.0.1, serving the built
// web edition, and three headless Chromium pages (tests/web/class.js: two
// computers and a phone with touch) that join, answer and read their
// verdicts, while the test presses the teacher's keys; then the window
// closes and every page says the lesson is over. Skips when the web
// edition, Chromium or puppeteer-core is missing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <algorithm>
#include <string>
#include <vector>

#include "app/modes/class_mode.h"
#include "classroom/class_server.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// The browser's side: its lines as they come, each wait bounded.
class Browser {
 public:
  explicit Browser(const QStringList& args) {
    QObject::connect(&node_, &QProcess::readyReadStandardOutput, [this] {
      out_ += node_.readAllStandardOutput();
      for (qsizetype end = out_.indexOf('\n'); end >= 0; end = out_.indexOf('\n')) {
        lines_.push_back(QString::fromUtf8(out_.left(end)));
        out_.remove(0, end + 1);
      }
    });
    node_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node_.start(QStringLiteral(NODE_EXECUTABLE), args);
  }
  ~Browser() {
    if (node_.state() != QProcess::NotRunning) {
      node_.kill();
      node_.waitForFinished(10'000);
    }
  }
  // The first line that starts with `start`, once there; empty when the
  // browser ended or the time ran out first.
  QString Line(const QString& start, int ms = 120'000) {
    QString found;
    static_cast<void>(QTest::qWaitFor(
        [&] {
          for (const QString& line : lines_)
            if (line.startsWith(start)) found = line;
          return !found.isEmpty() || node_.state() == QProcess::NotRunning;
        },
        ms));
    return found;
  }
  bool Skipped() {
    return node_.state() == QProcess::NotRunning && node_.exitStatus() == QProcess::NormalExit &&
           node_.exitCode() == 77;
  }
  int Finish() {
    static_cast<void>(
        QTest::qWaitFor([&] { return node_.state() == QProcess::NotRunning; }, 60'000));
    return node_.state() == QProcess::NotRunning ? node_.exitCode() : -1;
  }
  QString Said() const { return lines_.join(QStringLiteral(" | ")); }

 private:
  QProcess node_;
  QByteArray out_;
  QStringList lines_;
};

TEST(ClassBrowser, ThreePagesJoinAnswerReadTheirVerdictsAndHearTheEnd) {
  const QString site = QStringLiteral(FOKORAMA_WEB_SITE);
  if (!QFileInfo(site + QStringLiteral("/student.html")).isFile())
    GTEST_SKIP() << "the web edition is not built (scripts/web.sh)";
  MainWindowEnv env;
  env.taskSeed = [] { return uint64_t{7}; };
  env.classSession.webFolder = [site] { return site; };
  env.classSession.network = ClassNetwork{QStringLiteral("127.0.0.1"), 0};
  env.classSession.askResultsPath = [](QWidget*, const QString&) { return QString(); };
  WindowDriver d(env);
  d.Key(Qt::Key_F10);
  const ClassMode& mode = *d.Mode<ClassMode>();
  ASSERT_NE(mode.Server(), nullptr);
  const ClassServer& server = *mode.Server();

  QStringList args{QStringLiteral(CLASS_JS), server.Url(),
                   QString::fromStdString(server.Session().Code())};
  if (const QByteArray shots = qgetenv("FOKORAMA_CLASS_SHOTS"); !shots.isEmpty())
    args << QString::fromLocal8Bit(shots);
  Browser browser(args);

  const QString joined = browser.Line(QStringLiteral("joined"));
  if (browser.Skipped()) GTEST_SKIP() << browser.Said().toStdString();
  ASSERT_FALSE(joined.isEmpty()) << browser.Said().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return mode.Board().joined == 3; }, 10'000));
  d.Key(Qt::Key_Return);
  ASSERT_FALSE(browser.Line(QStringLiteral("answered")).isEmpty()) << browser.Said().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return mode.Board().answered == 3; }, 10'000));
  d.Key(Qt::Key_Return);
  ASSERT_FALSE(browser.Line(QStringLiteral("verdicts")).isEmpty()) << browser.Said().toStdString();

  // Each page shows the verdict the session judged for its own student.
  const ClassTask& task = server.Session().Tasks().back();
  const char* names[] = {"Аня", "Борис", "Вера"};
  for (int i = 0; i < 3; ++i) {
    const QString line = browser.Line(QStringLiteral("verdict %1 ").arg(i));
    const QJsonArray shown =
        QJsonDocument::fromJson(line.section(QLatin1Char(' '), 2).toUtf8()).array();
    const auto& students = server.Session().Students();
    const auto student = std::find_if(students.begin(), students.end(),
                                      [&](const auto& s) { return s.name == names[i]; });
    ASSERT_NE(student, students.end()) << names[i];
    const std::optional<Verdict> verdict = server.Session().VerdictOf(*student, task);
    ASSERT_TRUE(verdict) << names[i];
    QJsonArray want;
    for (const std::string& l : VerdictLines(*verdict, task.segment, task.digits, ','))
      want.append(QString::fromStdString(l));
    EXPECT_EQ(shown, want) << names[i];
  }

  // The program closes: every page says the lesson is over.
  d.window().close();
  EXPECT_FALSE(browser.Line(QStringLiteral("ended")).isEmpty()) << browser.Said().toStdString();
  EXPECT_EQ(browser.Finish(), 0) << browser.Said().toStdString();
  EXPECT_FALSE(browser.Line(QStringLiteral("ok")).isEmpty()) << browser.Said().toStdString();
}

}  // namespace
}  // namespace foko
