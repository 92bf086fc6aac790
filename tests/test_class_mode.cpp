// «Урок для всего класса» (F10) in the window, through the window driver:
// the session's server on the loopback interface, students played by
// in-process WebSocket pages, the projector's picture looked at as drawn
// (its texts, its dots) and as shown (the QR code read back by zbarimg),
// the results saved through a stand-in for the save dialog.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/modes/class_mode.h"
#include "classroom/class_server.h"
#include "render/qt_program.h"
#include "scene/solve.h"
#include "tests/support/class_page.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::ClassPage;
using testing::WindowDriver;

// A web folder with the students' page, the session on 127.0.0.1 at any
// free port, tasks from a fixed seed, the save dialog answered by `saveAs`
// (empty: cancelled).
class ClassWindow : public ::testing::Test {
 protected:
  MainWindowEnv Env() {
    MainWindowEnv env;
    env.taskSeed = [] { return uint64_t{22}; };
    ClassModeEnv& c = env.classSession;
    c.webFolder = [this] { return FirstWebFolder({web_}); };
    c.network = ClassNetwork{QStringLiteral("127.0.0.1"), 0};
    c.askResultsPath = [this](QWidget*, const QString& suggested) {
      suggested_.push_back(suggested);
      return saveAs_;
    };
    c.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(10, 45)); };
    return env;
  }
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    web_ = folder_.filePath(QStringLiteral("web"));
    std::filesystem::create_directories(web_.toStdString());
    std::ofstream(web_.toStdString() + "/student.html") << "<!doctype html><p>Ученик</p>";
    d_ = std::make_unique<WindowDriver>(Env());
  }
  void TearDown() override { d_.reset(); }

  ClassMode& Mode() const { return *d_->Mode<ClassMode>(); }
  const ClassServer& Server() const { return *Mode().Server(); }
  quint16 Port() const { return Server().Port(); }
  std::string Code() const { return Server().Session().Code(); }

  // The texts of the picture the window drew last, and its solid dots.
  std::vector<std::string> Texts() const {
    RecordingCanvas canvas(d_->area().canvas().Width(), d_->area().canvas().Height());
    DrawLessonPicture(d_->LastPicture(), canvas);
    std::vector<std::string> texts;
    for (const CanvasCall& c : canvas.Of(CanvasCall::kText)) texts.push_back(c.text);
    return texts;
  }
  bool Shows(const std::string& text) const {
    const std::vector<std::string> t = Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // A text drawn that holds this piece.
  bool ShowsPart(const std::string& piece) const {
    const std::vector<std::string> t = Texts();
    return std::any_of(t.begin(), t.end(),
                       [&](const std::string& s) { return s.find(piece) != std::string::npos; });
  }
  int Dots() const {
    RecordingCanvas canvas(d_->area().canvas().Width(), d_->area().canvas().Height());
    DrawLessonPicture(d_->LastPicture(), canvas);
    const std::vector<CanvasCall> e = canvas.Of(CanvasCall::kEllipse);
    return static_cast<int>(
        std::count_if(e.begin(), e.end(), [](const CanvasCall& c) { return c.fill.solid; }));
  }

  QTemporaryDir folder_;
  QString web_;
  QString saveAs_;
  std::vector<QString> suggested_;
  std::unique_ptr<WindowDriver> d_;
};

// What a phone's camera finds in the picture the window shows.
std::string ReadQrCode(const QImage& screen, const QString& path) {
  if (!screen.save(path)) return "not saved";
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
  if (!zbar.waitForFinished(20'000) || zbar.exitCode() != 0) return "no code found";
  return zbar.readAllStandardOutput().trimmed().toStdString();
}

TEST_F(ClassWindow, AWholeLessonFromF10ToTheSavedResults) {
  const SceneControls user = d_->Controls();
  d_->Key(Qt::Key_F10);
  ASSERT_NE(Mode().Server(), nullptr) << d_->reporter.boxes.size();
  const std::string url = "http://127.0.0.1:" + std::to_string(Port()) + "/";
  EXPECT_EQ(Server().Url().toStdString(), url);
  EXPECT_TRUE(Shows(url));
  EXPECT_TRUE(Shows(Code()));
  EXPECT_TRUE(Shows("Вошли в занятие: 0"));
  // The camera gets the code with the address; the written address stays
  // bare, and no text shows the code in a query.
  EXPECT_EQ(ReadQrCode(d_->Screen(), d_->Folder(QStringLiteral("board.png"))),
            url + "?code=" + Code());
  for (const std::string& text : Texts()) EXPECT_EQ(text.find("?code="), std::string::npos) << text;

  // Three students join; the count follows.
  std::vector<std::unique_ptr<ClassPage>> pages;
  for (const char* name : {"Аня", "Борис", "Вера"}) {
    pages.push_back(std::make_unique<ClassPage>());
    ASSERT_TRUE(pages.back()->Open(Port()));
    EXPECT_EQ(pages.back()->Join(Code(), name)["type"], "joined");
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shows("Вошли в занятие: 3"); }, 5000));

  // Enter: the first task, set in the controls and on every page.
  d_->Key(Qt::Key_Return);
  const SceneControls task = d_->Controls();
  EXPECT_FALSE(task == user);
  for (auto& page : pages) EXPECT_EQ(page->Next()["task"].toObject()["number"], 1);
  EXPECT_TRUE(Shows("Задача 1. Ответили 0 из 3."));
  EXPECT_TRUE(d_->window().Modes().HidesImage());

  // One taps the image (or, where there is none, anywhere), one says there
  // is none, one taps far off: one answer is right whatever the task.
  const Solution solved = Solve(task, SystemDecimalSeparator());
  ASSERT_TRUE(solved.solved);
  const std::optional<ScenePoint> image = ImageOfA(solved.solved->scene, task.SpeedButton3Down);
  pages[0]->Send(AnswerMessage{pages[0]->Token(), 1, {image.value_or(ScenePoint{-1, 1})}});
  pages[1]->Send(AnswerMessage{pages[1]->Token(), 1, {}});
  pages[2]->Send(AnswerMessage{pages[2]->Token(), 1, {ScenePoint{-30, 30}}});
  for (auto& page : pages) EXPECT_FALSE(page->Next()["answer"].isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shows("Задача 1. Ответили 3 из 3."); }, 5000));
  EXPECT_EQ(Dots(), 0) << "no tap shows before the reveal";

  // Enter: the construction, the two taps as dots, the tally, and each page
  // its own verdict.
  d_->Key(Qt::Key_Return);
  EXPECT_EQ(Dots(), 2);
  EXPECT_TRUE(ShowsPart("Задача 1. Верно 1 из 3."));
  EXPECT_TRUE(ShowsPart("Ответ «Изображения нет»: 1. Не ответили: 0."));
  EXPECT_FALSE(d_->window().Modes().HidesImage());
  std::vector<std::string> verdicts;
  for (auto& page : pages) {
    const QJsonObject m = page->Next();
    EXPECT_TRUE(m["task"].toObject()["revealed"].toBool());
    verdicts.push_back(m["verdict"].toObject()["right"].toBool() ? "верно" : "неверно");
  }
  EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), "верно"), 1);

  // Enter: the next task; Esc ends the lesson: every page is told, the
  // teacher's scene comes back, the results go where the dialog says.
  d_->Key(Qt::Key_Return);
  EXPECT_TRUE(Shows("Задача 2. Ответили 0 из 3."));
  for (auto& page : pages) EXPECT_EQ(page->Next()["task"].toObject()["number"], 2);
  const quint16 port = Port();
  saveAs_ = d_->Folder(QStringLiteral("итоги"));
  d_->Key(Qt::Key_Escape);
  for (auto& page : pages) {
    EXPECT_EQ(page->Next()["type"], "ended");
    EXPECT_TRUE(page->WaitClosed());
  }
  EXPECT_EQ(Mode().Server(), nullptr);
  EXPECT_TRUE(d_->Controls() == user);
  ASSERT_EQ(suggested_.size(), 1u);
  EXPECT_TRUE(
      suggested_[0].endsWith(QStringLiteral("Фокорама — результаты урока 2024-05-17 10-45.csv")))
      << suggested_[0].toStdString();
  EXPECT_EQ(ReadBytes(saveAs_.toStdString() + ".csv"),
            "\xEF\xBB\xBFИмя;Задача 1;Задача 2\r\nАня;" + verdicts[0] + ";нет ответа\r\nБорис;" +
                verdicts[1] + ";нет ответа\r\nВера;" + verdicts[2] + ";нет ответа\r\n");
  ClassPage late;
  EXPECT_FALSE(late.Open(port)) << "nothing listens once the lesson is over";
}

// A student who joins during a task gets it; the way in shows again over
// the task from the menu and Enter goes back to the task, not past it.
TEST_F(ClassWindow, TheWayInAgainDuringATask) {
  d_->Key(Qt::Key_F10);
  d_->Key(Qt::Key_Return);
  EXPECT_TRUE(Shows("Задача 1. Ответили 0 из 0."));
  ASSERT_TRUE(d_->Choose(QStringLiteral("Адрес и код занятия")));
  EXPECT_TRUE(Shows(Code()));
  EXPECT_TRUE(Shows("Enter — вернуться к задаче, Esc — закончить занятие."));
  EXPECT_TRUE(d_->window().Modes().HidesImage()) << "the task is still open";
  ClassPage late;
  ASSERT_TRUE(late.Open(Port()));
  EXPECT_EQ(late.Join(Code(), "Гоша")["task"].toObject()["number"], 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shows("Вошли в занятие: 1"); }, 5000));
  d_->Key(Qt::Key_Return);
  EXPECT_TRUE(Shows("Задача 1. Ответили 0 из 1."));
  EXPECT_EQ(Server().Session().Tasks().size(), 1u);
}

// Pages that are not the program's — a request that never ends, a name
// of 100 KB, broken JSON, a made-up token — neither stop the lesson nor
// reach the projector: the student beside them is counted, and Enter goes
// on as ever.
TEST_F(ClassWindow, BadPagesDoNotHoldUpTheLesson) {
  d_->Key(Qt::Key_F10);
  QTcpSocket halfOpen;
  halfOpen.connectToHost(QHostAddress::LocalHost, Port());
  ASSERT_TRUE(halfOpen.waitForConnected(5000));
  halfOpen.write("GET /student.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Wait: ");
  ClassPage huge, broken, good;
  ASSERT_TRUE(huge.Open(Port()));
  ASSERT_TRUE(broken.Open(Port()));
  huge.Send(JoinMessage{Code(), std::string(100'000, 'a')});
  broken.SendText("{\"type\": \"join\", \"code\": ");
  broken.SendText("{\"type\": \"answer\", \"token\": \"" + std::string(32, 'f') +
                  "\", \"task\": 1, \"none\": true}");
  ASSERT_TRUE(good.Open(Port()));
  EXPECT_EQ(good.Join(Code(), "Аня")["type"], "joined");
  EXPECT_TRUE(huge.WaitClosed());
  EXPECT_EQ(broken.Next()["status"], "bad-json");
  EXPECT_EQ(broken.Next()["status"], "unknown-token");
  d_->Key(Qt::Key_Return);
  EXPECT_EQ(good.Next()["task"].toObject()["number"], 1);
  good.Send(AnswerMessage{good.Token(), 1, {}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shows("Задача 1. Ответили 1 из 1."); }, 5000));
  d_->Key(Qt::Key_Return);
  EXPECT_TRUE(ShowsPart("Ответ «Изображения нет»: 1. Не ответили: 0."));
  EXPECT_EQ(Server().Session().Students().size(), 1u);
}

// The task's scene is what the students were sent: «Вписывать
// автоматически» leaves it alone while the window changes size.
TEST_F(ClassWindow, FittingTheScaleLeavesTheTaskAlone) {
  MainWindowEnv env = Env();
  env.autoFitMemory.load = [] { return true; };
  d_ = std::make_unique<WindowDriver>(env);
  d_->Key(Qt::Key_F10);
  d_->Key(Qt::Key_Return);
  WindowDriver::Settle();
  d_->window().resize(1100, 600);
  WindowDriver::Settle();
  ASSERT_EQ(Server().Session().Tasks().size(), 1u);
  EXPECT_EQ(d_->Controls().Edit2, Server().Session().Tasks().back().task.controls.Edit2);
}

// Closing the window ends the lesson first: every page hears it, and the
// results are offered; cancelled, nothing is written.
TEST_F(ClassWindow, ClosingTheProgramEndsEveryPage) {
  d_->Key(Qt::Key_F10);
  ClassPage page;
  ASSERT_TRUE(page.Open(Port()));
  page.Join(Code(), "Аня");
  d_->Key(Qt::Key_Return);
  page.Next();
  d_->window().close();
  EXPECT_EQ(page.Next()["type"], "ended");
  EXPECT_TRUE(page.WaitClosed());
  EXPECT_EQ(suggested_.size(), 1u);
  EXPECT_EQ(QDir(d_->Folder()).entryList(QDir::Files), QStringList{}) << "cancelled: nothing kept";
}

// A lesson without a task, or without a student, has no results to offer.
TEST_F(ClassWindow, NothingToSaveNothingAsked) {
  d_->Key(Qt::Key_F10);
  d_->Key(Qt::Key_Return);
  d_->Key(Qt::Key_Escape);
  EXPECT_EQ(Mode().Server(), nullptr);
  EXPECT_TRUE(suggested_.empty());
}

// Why a lesson cannot start, in one box, with nothing left listening.
TEST_F(ClassWindow, ALessonThatCannotStartSaysWhy) {
  web_ = d_->Folder(QStringLiteral("nothing-here"));
  d_->Key(Qt::Key_F10);
  EXPECT_EQ(Mode().Server(), nullptr);
  EXPECT_FALSE(Mode().Active());
  ASSERT_EQ(d_->reporter.boxes.size(), 1u);
  EXPECT_NE(d_->reporter.boxes[0].second.find("не найдена папка веб-версии"), std::string::npos);
  EXPECT_FALSE(d_->MenuAction(QStringLiteral("Урок для всего класса"))->isChecked());
}

// The port in the preferences taken by another program: any free one.
TEST(ClassWindowPort, ATakenPortGivesWayToAFreeOne) {
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  QTemporaryDir web;
  std::ofstream(web.filePath(QStringLiteral("student.html")).toStdString()) << "ученик";
  MainWindowEnv env;
  env.classSession.webFolder = [&] { return web.path(); };
  env.classSession.network = ClassNetwork{QStringLiteral("127.0.0.1"), other.serverPort()};
  WindowDriver d(env);
  d.Key(Qt::Key_F10);
  const ClassServer* server = d.Mode<ClassMode>()->Server();
  ASSERT_NE(server, nullptr);
  EXPECT_NE(server->Port(), other.serverPort());
  EXPECT_NE(server->Port(), 0);
}

// Where the program looks for the web edition's folder.
TEST(WebFolder, PlacesInOrderAndTheFirstWithTheStudentsPage) {
  const QStringList data{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
  struct Row {
    const char* name;
    QString program;
    QStringList want;
  };
  const Row rows[] = {
      {"installed",
       QStringLiteral("/usr/bin"),
       {QStringLiteral("/usr/bin/web"), QStringLiteral("/usr/share/fokorama/web"),
        QStringLiteral("/usr/local/share/fokorama/web")}},
      {"in its build tree",
       QStringLiteral("/src/build/app"),
       {QStringLiteral("/src/build/app/web"), QStringLiteral("/src/build/share/fokorama/web"),
        QStringLiteral("/usr/local/share/fokorama/web"), QStringLiteral("/usr/share/fokorama/web"),
        QStringLiteral("/src/build-web/site")}},
      {"beside a build tree of the same name's start",
       QStringLiteral("/src/build2/app"),
       {QStringLiteral("/src/build2/app/web"), QStringLiteral("/src/build2/share/fokorama/web"),
        QStringLiteral("/usr/local/share/fokorama/web"),
        QStringLiteral("/usr/share/fokorama/web")}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(WebFolderPlaces(row.program, data, QStringLiteral("/src/build"),
                              QStringLiteral("/src/build-web/site")),
              row.want)
        << row.name;

  QTemporaryDir temp;
  const QString empty = temp.filePath(QStringLiteral("empty")),
                full = temp.filePath(QStringLiteral("full"));
  QDir().mkpath(empty);
  QDir().mkpath(full + QStringLiteral("/student.html"));  // a folder of that name is no page
  QDir().mkpath(temp.filePath(QStringLiteral("page")));
  std::ofstream(temp.filePath(QStringLiteral("page/student.html")).toStdString()) << "x";
  const QString page = temp.filePath(QStringLiteral("page"));
  EXPECT_EQ(FirstWebFolder({empty, full, page}), page);
  EXPECT_EQ(FirstWebFolder({empty, full}), QString());
}

}  // namespace
}  // namespace foko
