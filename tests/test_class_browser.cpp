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
#include <algorithm>
#include <string>
#include <vector>

#include "app/modes/class_mode.h"
#include "classroom/class_server.h"
#include "tests/support/browser_script.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::Browser;
using testing::WindowDriver;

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
