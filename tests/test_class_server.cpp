// The class session's server over the loopback interface: in-process pages
// (QWebSocket) and raw HTTP clients, each wait bounded, the clock moved by
// hand for the timeouts.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "classroom/class_server.h"
#include "classroom/message.h"
#include "tests/support/class_fixture.h"
#include "tests/support/class_page.h"
#include "tests/support/temp_folder.h"

namespace foko {
namespace {

namespace fs = std::filesystem;
using testing::FixedRandom;
using testing::FocusTask;
using testing::kAreaHeight;
using testing::kAreaWidth;
using testing::kStartImage;
using testing::ManualClock;
using testing::StartTask;

// Bound on every wait in this file. A wait that runs out gives an empty or false result instead of
// blocking.
constexpr int kWaitMs = 5000;

// A student's page: its WebSocket and every message it got.
class Page {
 public:
  // Every text frame is parsed and kept in arrival order. Text that is not a JSON object becomes
  // an empty object.
  Page() {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
      got_.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    // A disconnect ends every pending wait early, since each wait also checks closed_.
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed_ = true; });
  }
  // Returns true only when the socket actually connected. A refused upgrade closes the socket,
  // which ends the wait at once with false.
  bool Open(quint16 port) {
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(kSessionPath)));
    return QTest::qWaitFor([this] { return Connected() || closed_; }, kWaitMs) && Connected();
  }
  bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  bool WaitClosed() {
    return QTest::qWaitFor([this] { return closed_; }, kWaitMs);
  }
  void Send(const std::string& json) { socket_.sendTextMessage(QString::fromStdString(json)); }
  void Send(const ClientMessage& m) { Send(ClientMessageJson(m)); }
  // The next message not read yet; an empty object when none came in time.
  QJsonObject Next() {
    // Waits until an unread message exists or the socket closed. The wait's own result is dropped,
    // because the check below decides.
    static_cast<void>(QTest::qWaitFor([this] { return read_ < got_.size() || closed_; }, kWaitMs));
    // read_ only moves forward and got_ only grows, so Unread is their difference.
    return read_ < got_.size() ? got_[read_++] : QJsonObject{};
  }
  // The token is read from whatever message comes next. If that is a refusal, it has no token and
  // token_ becomes an empty string.
  std::string Join(const std::string& code, const std::string& name) {
    Send(JoinMessage{code, name});
    const QJsonObject joined = Next();
    token_ = joined["token"].toString().toStdString();
    return token_;
  }
  const std::string& Token() const { return token_; }
  QWebSocket& Socket() { return socket_; }
  std::size_t Unread() const { return got_.size() - read_; }

 private:
  QWebSocket socket_;
  std::vector<QJsonObject> got_;
  std::size_t read_ = 0;
  bool closed_ = false;
  std::string token_;
};

// The raw bytes of one HTTP response, and whether the server closed the connection.
struct Reply {
  bool closed = false;
  QByteArray bytes;
  // Reads the three digits after "HTTP/1.1 ", so "HTTP/1.1 404 Not Found" gives 404. An empty or
  // non-HTTP reply gives 0, which the table below uses for closed-without-answer.
  int Status() const { return bytes.startsWith("HTTP/1.1 ") ? bytes.mid(9, 3).toInt() : 0; }
  QByteArray Header(const QByteArray& name) const {
    // Only the header block is scanned. Names match without regard to case, and trimmed() removes
    // the '\r' left by splitting on '\n'.
    for (const QByteArray& line : bytes.left(bytes.indexOf("\r\n\r\n")).split('\n'))
      if (line.toLower().startsWith(name.toLower() + ":"))
        return line.mid(name.size() + 1).trimmed();
    return {};
  }
  QByteArray Body() const { return bytes.mid(bytes.indexOf("\r\n\r\n") + 4); }
};

// A response counts as whole once the blank line has arrived and at least Content-Length body
// bytes follow it. Without the header the length is 0.
bool Whole(const QByteArray& bytes) {
  const qsizetype end = bytes.indexOf("\r\n\r\n");
  if (end < 0) return false;
  const QByteArray head = bytes.left(end).toLower();
  const qsizetype at = head.indexOf("content-length:");
  // 15 is the length of "content-length:". For "Content-Length: 8\r\n", the slice up to '\r' is "
  // 8", which trims to 8.
  const qsizetype length =
      at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
  return bytes.size() - end - 4 >= length;
}

// Sends request as it is and reads one answer (or the connection closing).
Reply Fetch(quint16 port, const QByteArray& request) {
  // Waits until the server closes or a whole response has arrived, then reads any bytes that came
  // in after the last look.
  QTcpSocket socket;
  Reply reply;
  QObject::connect(&socket, &QTcpSocket::disconnected, [&] { reply.closed = true; });
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(kWaitMs)) return reply;
  socket.write(request);
  static_cast<void>(QTest::qWaitFor(
      [&] {
        reply.bytes += socket.readAll();
        return reply.closed || Whole(reply.bytes);
      },
      kWaitMs));
  reply.bytes += socket.readAll();
  return reply;
}

// Each header in `more` must end with "\r\n". The final "\r\n" closes the header block.
QByteArray Get(const QByteArray& target, const QByteArray& more = {}) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

class ClassServerTest : public ::testing::Test {
 protected:
  // Builds web/index.html, web/js/app.js and a secret file outside web, with a symlink to that
  // file inside web. The path table below checks that none of its text is ever served.
  void SetUp() override {
    const fs::path base = temp_.Path();
    fs::create_directories(base / "web" / "js");
    std::ofstream(base / "web" / "index.html") << "<!doctype html><p>Фокорама</p>";
    std::ofstream(base / "web" / "js" / "app.js") << "start();";
    std::ofstream(base / "secret.txt") << "SECRET-OUTSIDE";
    fs::create_symlink(base / "secret.txt", base / "web" / "out.txt");
    // The per-address cap would otherwise count all of this file's clients as one address.
    limits_.maxConnectionsPerAddress = 100;  // every client here is 127.0.0.1
  }
  // The manual clock moves only through Advance, so timeouts fire only when a test moves it. Tests
  // that change limits_ do so before calling Start.
  void Start() {
    ClassServerOptions options;
    options.address = QHostAddress::LocalHost;
    options.webFolder = QString::fromStdString(temp_.Path() + "/web");
    options.limits = limits_;
    options.clock = &clock_;
    options.random = FixedRandom();
    server_ = std::make_unique<ClassServer>(options);
    ASSERT_TRUE(server_->Start()) << server_->ErrorText().toStdString();
  }
  quint16 Port() const { return server_->Port(); }
  std::string Code() const { return server_->Session().Code(); }
  // Any code other than the session's. It picks "0001" only when the real code happens to be
  // "0000".
  std::string WrongCode() const { return Code() == "0000" ? "0001" : "0000"; }
  // Closing is asynchronous on the server's side, so the connection count is polled until it
  // reaches n.
  bool ConnectionsBecome(int n) {
    return QTest::qWaitFor([&] { return server_->Connections() == n; }, kWaitMs);
  }

  TempFolder temp_{"class_server"};
  ClassLimits limits_;
  ManualClock clock_;
  std::unique_ptr<ClassServer> server_;
};

TEST_F(ClassServerTest, JoinAnswerRevealEnd) {
  Start();
  EXPECT_EQ(server_->Url().toStdString(), "http://127.0.0.1:" + std::to_string(Port()) + "/");
  // Each emission carries (joined, answered), as the {1, 0} and {1, 1} checks below show.
  QSignalSpy counts(server_.get(), &ClassServer::countsChanged);
  Page page;
  ASSERT_TRUE(page.Open(Port()));

  // A join with a wrong code is refused with a status, and no student is added.
  page.Send(JoinMessage{WrongCode(), "Маша"});
  QJsonObject m = page.Next();
  EXPECT_EQ(m["type"], "refused");
  EXPECT_EQ(m["status"], "wrong-code");

  const std::string token = page.Join(Code(), "Маша");
  // Tokens are 32 characters, the same length used for the made-up tokens in later tests.
  EXPECT_EQ(token.size(), 32u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return counts.size() == 1; }, kWaitMs));
  EXPECT_EQ(counts.takeFirst(), (QList<QVariant>{1, 0}));

  ASSERT_TRUE(server_->OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  m = page.Next();
  EXPECT_EQ(m["type"], "state");
  EXPECT_EQ(m["task"].toObject()["number"], 1);
  // Before the reveal, the task sent to a page carries no image.
  EXPECT_FALSE(m["task"].toObject().contains("image"));

  // A tap near the start task's image at (7.5, −7.5), which is judged right once revealed.
  page.Send(AnswerMessage{token, 1, {ScenePoint{7.3, -7.4}}});
  m = page.Next();
  // The page's answer is echoed back to it.
  EXPECT_EQ(m["answer"].toObject()["x"].toDouble(), 7.3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return counts.size() >= 2; }, kWaitMs));
  EXPECT_EQ(counts.last(), (QList<QVariant>{1, 1}));

  // The reveal returns the tally and one dot per tap. Only Маша tapped, so there is one dot.
  const std::optional<RevealResult> revealed = server_->Reveal();
  ASSERT_TRUE(revealed);
  EXPECT_EQ(revealed->tally, (Tally{1, 1, 1, 0, 0}));
  ASSERT_EQ(revealed->dots.size(), 1u);
  m = page.Next();
  EXPECT_TRUE(m["verdict"].toObject()["right"].toBool());
  EXPECT_EQ(m["task"].toObject()["image"].toObject()["x"].toDouble(), 7.5);

  server_->End();
  m = page.Next();
  EXPECT_EQ(m["type"], "ended");
  EXPECT_EQ(m["message"], "Занятие окончено.");
  ASSERT_TRUE(page.WaitClosed());
  // End closes each page with the going-away code, after the "ended" message.
  EXPECT_EQ(page.Socket().closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
  EXPECT_TRUE(ConnectionsBecome(0));
  EXPECT_EQ(ResultsCsv(server_->Session()), "\xEF\xBB\xBFИмя;Задача 1\r\nМаша;верно\r\n");
}

// A phone that locks, a page that reloads, a student who comes late.
TEST_F(ClassServerTest, ResumeWithTheTokenAndLateJoin) {
  Start();
  // Held by pointer so reset() can drop the socket mid-lesson, as a locked phone or reloaded page
  // would.
  auto first = std::make_unique<Page>();
  ASSERT_TRUE(first->Open(Port()));
  const std::string token = first->Join(Code(), "Маша");
  ASSERT_TRUE(server_->OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  first->Next();
  first->Send(AnswerMessage{token, 1, {}});
  EXPECT_TRUE(first->Next()["answer"].toObject()["none"].toBool());
  first.reset();  // the page is gone

  Page again;
  ASSERT_TRUE(again.Open(Port()));
  // A new socket resumes the student with the old token, and gets back the name, the open task and
  // the answer already given.
  again.Send(ResumeMessage{token});
  QJsonObject m = again.Next();
  EXPECT_EQ(m["type"], "state");
  EXPECT_EQ(m["name"], "Маша");
  EXPECT_EQ(m["task"].toObject()["number"], 1);
  EXPECT_TRUE(m["answer"].toObject()["none"].toBool()) << "its own answer is kept";
  // The verdict stays null until the reveal.
  EXPECT_TRUE(m["verdict"].isNull());

  Page late;
  ASSERT_TRUE(late.Open(Port()));
  late.Send(JoinMessage{Code(), "Петя"});
  m = late.Next();
  EXPECT_EQ(m["type"], "joined");
  EXPECT_EQ(m["task"].toObject()["number"], 1) << "a late student gets the open task";
  // The join reply for a late student holds the open task and no one else's answers.
  EXPECT_FALSE(m.contains("answers")) << "and nothing of anyone else";

  server_->Reveal();
  m = again.Next();
  // Маша answered that there is no image for a task whose image exists, and the verdict kind names
  // that case.
  EXPECT_EQ(m["verdict"].toObject()["kind"], "image-missed");
  m = late.Next();
  // A student who never answered gets no verdict at the reveal.
  EXPECT_TRUE(m["verdict"].isNull());

  Page stranger;
  ASSERT_TRUE(stranger.Open(Port()));
  stranger.Send(ResumeMessage{std::string(32, 'f')});
  EXPECT_EQ(stranger.Next()["status"], "unknown-token");
}

TEST_F(ClassServerTest, ReplaysAndStrangersAreRefused) {
  Start();
  Page masha, petya;
  ASSERT_TRUE(masha.Open(Port()));
  ASSERT_TRUE(petya.Open(Port()));
  const std::string m = masha.Join(Code(), "Маша");
  const std::string p = petya.Join(Code(), "Петя");
  ASSERT_TRUE(server_->OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  masha.Next();
  petya.Next();
  // Each step sends raw JSON from one page and names the expected reply.
  struct Step {
    const char* name;
    Page* page;
    std::string json;
    const char* reply;  // the reply's type, or the refusal's status
  };
  const ScenePoint tap{1, 1};
  // Builds an answer for any token and task number, so a step can pair one page with another's
  // token.
  auto answer = [&](const std::string& token, int task) {
    return ClientMessageJson(AnswerMessage{token, task, {tap}});
  };
  // Order matters: "the same answer again" is only refused as "answered" because the step before
  // it was accepted.
  const Step before[] = {
      {"an answer with another student's token", &petya, answer(m, 1), "unknown-token"},
      {"a task not open", &masha, answer(m, 2), "wrong-task"},
      {"the answer", &masha, answer(m, 1), "state"},
      {"the same answer again", &masha, answer(m, 1), "answered"},
      {"bad JSON", &masha, "{\"type\":", "bad-json"},
      {"a type the server does not know", &masha, R"({"type":"reveal"})", "unknown-type"},
  };
  // A refusal is compared by its status, and any other reply by its type.
  auto run = [](const Step& step) {
    step.page->Send(step.json);
    const QJsonObject reply = step.page->Next();
    const QString got =
        reply["type"] == "refused" ? reply["status"].toString() : reply["type"].toString();
    EXPECT_EQ(got.toStdString(), step.reply) << step.name;
  };
  for (const Step& step : before) run(step);
  // After the reveal, an answer to the same task is refused as "revealed". Each page's reveal
  // message is read first so it does not count as the reply.
  server_->Reveal();
  masha.Next();
  petya.Next();
  const Step after[] = {
      {"a stale answer after the reveal", &petya, answer(p, 1), "revealed"},
  };
  for (const Step& step : after) run(step);
  // Opening task 2 makes task 1 a past task, and answers to it are then refused as "wrong-task".
  ASSERT_TRUE(server_->OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  masha.Next();
  petya.Next();
  const Step next[] = {
      {"an answer for a past task", &petya, answer(p, 1), "wrong-task"},
  };
  for (const Step& step : next) run(step);
  // No refused answer counted toward task 2.
  EXPECT_EQ(server_->Session().CurrentTally().answered, 0);
}

TEST_F(ClassServerTest, OversizedMessageClosesTheConnection) {
  Start();
  Page page;
  ASSERT_TRUE(page.Open(Port()));
  // A name one byte over maxMessageBytes makes the frame too large. The server closes with the
  // too-much-data code before any join is counted.
  page.Send(JoinMessage{Code(), std::string(limits_.maxMessageBytes + 1, 'a')});
  ASSERT_TRUE(page.WaitClosed());
  EXPECT_EQ(page.Socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
  EXPECT_EQ(server_->Session().Joined(), 0);
}

TEST_F(ClassServerTest, FloodIsRefusedThenClosed) {
  // With a burst of 5 and the clock held still, 5 of the 12 resumes get their status and 3 more
  // are refused as rate-limited. Then the connection is closed as a policy violation, and the rest
  // get no reply.
  limits_.messageBurst = 5;
  limits_.maxRefusalsInARow = 3;
  Start();
  Page page;
  ASSERT_TRUE(page.Open(Port()));
  // The clock stands still: no token comes back during the flood.
  for (int i = 0; i < 12; ++i) page.Send(ResumeMessage{std::string(32, 'a')});
  std::map<QString, int> statuses;
  // The loop ends on the empty object Next gives once the socket has closed and nothing is left
  // unread.
  for (QJsonObject m = page.Next(); !m.isEmpty(); m = page.Next())
    ++statuses[m["status"].toString()];
  EXPECT_EQ(statuses["unknown-token"], 5);
  EXPECT_EQ(statuses["rate-limited"], 3);
  ASSERT_TRUE(page.WaitClosed());
  EXPECT_EQ(page.Socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
}

TEST_F(ClassServerTest, WrongCodesFromOneAddressAreSlowedDown) {
  // Three wrong codes use up the burst for this address.
  limits_.wrongCodeBurst = 3;
  Start();
  Page page;
  ASSERT_TRUE(page.Open(Port()));
  for (int i = 0; i < 3; ++i) {
    page.Send(JoinMessage{WrongCode(), "Маша"});
    EXPECT_EQ(page.Next()["status"], "wrong-code") << i;
  }
  // Even the right code waits now: guessing learns nothing from the answer.
  page.Send(JoinMessage{Code(), "Маша"});
  EXPECT_EQ(page.Next()["status"], "rate-limited");
  // Moving the clock by one interval (60 000 / wrongCodesPerMinute ms, e.g. 10 000 ms at 6 a
  // minute) lets one more join through.
  clock_.Advance(Millis{60'000 / limits_.wrongCodesPerMinute});
  page.Send(JoinMessage{Code(), "Маша"});
  EXPECT_EQ(page.Next()["type"], "joined");
}

TEST_F(ClassServerTest, TooManyConnectionsAreRefused) {
  // With 3 places taken, a fourth WebSocket is not accepted, and a plain HTTP request gets 503.
  limits_.maxConnections = 3;
  Start();
  QSignalSpy errors(server_.get(), &ClassServer::connectionError);
  std::vector<std::unique_ptr<Page>> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(std::make_unique<Page>());
    ASSERT_TRUE(pages.back()->Open(Port())) << i;
  }
  Page fourth;
  EXPECT_FALSE(fourth.Open(Port()));
  Reply http = Fetch(Port(), Get("/"));
  EXPECT_EQ(http.Status(), 503);
  // Sweep reports the refusals through one connectionError, whose text holds the count: the
  // refused WebSocket and the refused HTTP request make 2.
  server_->Sweep();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0][0].toString().contains("2")) << "two refused";

  // Dropping a page closes its socket. The server's count is awaited before the place is tried
  // again.
  pages.pop_back();
  ASSERT_TRUE(ConnectionsBecome(2));
  Page fifth;
  EXPECT_TRUE(fifth.Open(Port())) << "a place freed is a place again";
}

TEST_F(ClassServerTest, SlowAndSilentConnectionsTimeOut) {
  Start();
  // Three kinds of connection: a request whose header block never ends, a session that never
  // joins, and a joined student.
  QTcpSocket slow;
  slow.connectToHost(QHostAddress::LocalHost, Port());
  ASSERT_TRUE(slow.waitForConnected(kWaitMs));
  slow.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");  // never ends
  Page silent;                                          // opens the session and never joins
  ASSERT_TRUE(silent.Open(Port()));
  Page student;
  ASSERT_TRUE(student.Open(Port()));
  student.Join(Code(), "Маша");
  ASSERT_TRUE(ConnectionsBecome(3));

  // One millisecond short of requestTimeout, Sweep closes nothing. Its return value is the number
  // closed.
  clock_.Advance(limits_.requestTimeout - Millis{1});
  EXPECT_EQ(server_->Sweep(), 0) << "nothing closes before its time";
  clock_.Advance(Millis{1});
  EXPECT_EQ(server_->Sweep(), 1) << "a request that does not end in time";
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return slow.state() == QAbstractSocket::UnconnectedState; }, kWaitMs));
  // Brings the total elapsed time to bindTimeout, at which the page that never joined or resumed
  // is closed.
  clock_.Advance(limits_.bindTimeout - limits_.requestTimeout);
  EXPECT_EQ(server_->Sweep(), 1) << "a page that neither joins nor resumes";
  EXPECT_TRUE(silent.WaitClosed());
  EXPECT_TRUE(ConnectionsBecome(1));
  EXPECT_TRUE(student.Connected());
  // A phone silent for longer than the pings allow is gone; its student is
  // not: the page resumes with its token.
  clock_.Advance(limits_.silenceTimeout);
  // Only the student's socket is left, and silence past silenceTimeout closes it.
  EXPECT_EQ(server_->Sweep(), 1);
  EXPECT_TRUE(student.WaitClosed());
  Page woken;
  ASSERT_TRUE(woken.Open(Port()));
  // The student record outlives the socket, so a new page resumes with the same token.
  woken.Send(ResumeMessage{student.Token()});
  EXPECT_EQ(woken.Next()["name"], "Маша");
}

TEST_F(ClassServerTest, ServesTheWebFolderAndNothingElse) {
  Start();
  const Reply index = Fetch(Port(), Get("/"));
  EXPECT_EQ(index.Status(), 200);
  // Each file is served with its type, no-cache, and nosniff.
  EXPECT_EQ(index.Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(index.Header("Cache-Control"), "no-cache");
  EXPECT_EQ(index.Header("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(index.Body(), "<!doctype html><p>Фокорама</p>");
  const QByteArray etag = index.Header("ETag");
  ASSERT_FALSE(etag.isEmpty());
  // A request with the ETag just received gets 304.
  EXPECT_EQ(Fetch(Port(), Get("/", "If-None-Match: " + etag + "\r\n")).Status(), 304);
  const Reply script = Fetch(Port(), Get("/js/app.js"));
  EXPECT_EQ(script.Header("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(script.Body(), "start();");

  struct Row {
    const char* name;
    QByteArray request;
    int status;  // 0: closed without an answer
  };
  // A single 20 000-byte header exceeds the header limit, so the connection is closed without an
  // answer.
  const QByteArray longHeader = "X-Long: " + QByteArray(20'000, 'a') + "\r\n";
  // Each row must give the stated status, or a close with none. No reply may carry the secret
  // file's text, whether reached by "..", by encodings of it, by backslashes, by an absolute path
  // or by the symlink.
  const Row rows[] = {
      {"dot-dot", Get("/../secret.txt"), 404},
      {"dot-dot inside", Get("/js/../../secret.txt"), 404},
      {"encoded dot-dot", Get("/%2e%2e/secret.txt"), 404},
      {"double encoded", Get("/%252e%252e/secret.txt"), 404},
      {"backslashes", Get("/..\\..\\secret.txt"), 404},
      {"encoded backslashes", Get("/..%5c..%5csecret.txt"), 404},
      {"absolute path", Get("//etc/passwd"), 404},
      {"absolute URI", Get("http://127.0.0.1/etc/passwd"), 404},
      {"link out of the folder", Get("/out.txt"), 404},
      {"NUL", Get("/index.html%00.txt"), 404},
      {"very long path", Get("/" + QByteArray(3000, 'a')), 404},
      {"a folder", Get("/js"), 404},
      {"missing", Get("/none.html"), 404},
      {"POST", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab", 405},
      {"a GET with a body", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab", 400},
      {"the session without an upgrade", Get(kSessionPath), 404},
      {"headers beyond the limit", Get("/", longHeader), 0},
      {"a body beyond the limit",
       "PUT / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + QByteArray(100'000, 'a'), 0},
      {"not HTTP", "HELLO\r\n\r\n", 0},
  };
  for (const Row& row : rows) {
    const Reply reply = Fetch(Port(), row.request);
    EXPECT_EQ(reply.Status(), row.status) << row.name;
    EXPECT_FALSE(reply.bytes.contains("SECRET")) << row.name;
    // For rows with status 0, the server must actually have closed the connection; a reply that
    // merely ran out of time does not pass.
    if (row.status == 0) {
      EXPECT_TRUE(reply.closed) << row.name;
    }
  }
  // Every connection the table opened is gone afterward.
  EXPECT_TRUE(ConnectionsBecome(0)) << "every refused connection is closed";
}

TEST_F(ClassServerTest, CrossSiteUpgradeIsRefused) {
  Start();
  // A complete WebSocket handshake whose Origin is another site is refused with 403.
  const Reply reply = Fetch(Port(), Get(kSessionPath,
                                        "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                        "Sec-WebSocket-Version: 13\r\n"
                                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                        "Origin: http://evil.example\r\n"));
  EXPECT_EQ(reply.Status(), 403);
}

TEST_F(ClassServerTest, EndClosesEveryPageAndTheServer) {
  Start();
  QSignalSpy ended(server_.get(), &ClassServer::ended);
  std::vector<std::unique_ptr<Page>> pages;
  // Three pages join and one stays unjoined, to show End reaches both kinds.
  for (int i = 0; i < 4; ++i) {
    pages.push_back(std::make_unique<Page>());
    ASSERT_TRUE(pages.back()->Open(Port()));
    if (i < 3) pages.back()->Join(Code(), "Ученик");
  }
  const quint16 port = Port();
  server_->End();
  EXPECT_EQ(ended.size(), 1);
  for (auto& page : pages) {
    EXPECT_EQ(page->Next()["type"], "ended") << "joined or not, every page is told";
    EXPECT_TRUE(page->WaitClosed());
  }
  EXPECT_TRUE(ConnectionsBecome(0));
  Page after;
  // After End the port no longer accepts connections, and OpenTask fails.
  EXPECT_FALSE(after.Open(port)) << "no session, no server";
  EXPECT_FALSE(server_->OpenTask(StartTask(), kAreaWidth, kAreaHeight));
}

// Forty students answer in the same second. Reports how long each answer
// took from its send to the teacher's count; asserts only that every answer
// is counted.
TEST_F(ClassServerTest, FortyStudentsAnswerInTheSameSecond) {
  constexpr int kStudents = 40;
  Start();
  std::vector<std::unique_ptr<Page>> pages;
  for (int i = 0; i < kStudents; ++i) {
    pages.push_back(std::make_unique<Page>());
    ASSERT_TRUE(pages.back()->Open(Port())) << i;
    ASSERT_EQ(pages.back()->Join(Code(), "Ученик " + std::to_string(i + 1)).size(), 32u) << i;
  }
  ASSERT_TRUE(server_->OpenTask(FocusTask(), kAreaWidth, kAreaHeight));
  for (auto& page : pages) ASSERT_EQ(page->Next()["type"], "state");

  using Steady = std::chrono::steady_clock;
  std::map<std::string, Steady::time_point> sent;
  std::map<std::string, double> latencyMs;
  // Stamps each student's first counted answer with the time of the countsChanged that included
  // it. The latency is the time since that student's own send.
  QObject::connect(server_.get(), &ClassServer::countsChanged, [&](int, int) {
    const Steady::time_point now = Steady::now();
    for (const ClassSession::Student& s : server_->Session().Students())
      if (s.answers.count(1) && !latencyMs.count(s.token) && sent.count(s.token))
        latencyMs[s.token] = std::chrono::duration<double, std::milli>(now - sent[s.token]).count();
  });
  for (int i = 0; i < kStudents; ++i) {
    Page& page = *pages[static_cast<std::size_t>(i)];
    sent[page.Token()] = Steady::now();
    // Odd-numbered students answer that there is no image, and even-numbered ones tap at (8 + i,
    // −3). That makes 20 of each, and 20 dots at the reveal.
    if (i % 2)
      page.Send(AnswerMessage{page.Token(), 1, {}});
    else
      page.Send(AnswerMessage{page.Token(), 1, {ScenePoint{8.0 + i, -3}}});
  }
  // An event loop that ends with the last answer counted (or after 20 s):
  // QTest::qWaitFor would sleep 10 ms between its looks and add that to
  // every figure.
  QEventLoop loop;
  // Ends the loop on the emission that reports all 40 answered. The 20-second single shot bounds
  // the loop if that never comes.
  QObject::connect(server_.get(), &ClassServer::countsChanged, &loop, [&](int, int answered) {
    if (answered == kStudents) loop.quit();
  });
  QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_EQ(server_->Session().CurrentTally().answered, kStudents);
  for (auto& page : pages) EXPECT_FALSE(page->Next()["answer"].isNull());
  const std::optional<RevealResult> revealed = server_->Reveal();
  ASSERT_TRUE(revealed);
  // 40 joined and answered, split 20 and 20 between taps and none-answers, as sent above.
  EXPECT_EQ(revealed->tally, (Tally{kStudents, kStudents, kStudents / 2, kStudents / 2, 0}));
  EXPECT_EQ(revealed->dots.size(), static_cast<std::size_t>(kStudents / 2));

  std::vector<double> ms;
  for (const auto& [token, value] : latencyMs) ms.push_back(value);
  ASSERT_EQ(ms.size(), static_cast<std::size_t>(kStudents));
  // Sorted so that front, the middle element (index 20 of 40) and back give the minimum, median
  // and maximum.
  std::sort(ms.begin(), ms.end());
  std::printf(
      "answer sent → teacher's count, %d students over loopback: min %.2f ms, median "
      "%.2f ms, max %.2f ms\n",
      kStudents, ms.front(), ms[ms.size() / 2], ms.back());
}

// Everything two pages are told from joining to the reveal: before it
// nothing says where the image is or whether an answer is right, and
// neither page ever hears the other's name, token or answer.
TEST_F(ClassServerTest, APageIsToldItsOwnAndNothingBeforeTheReveal) {
  Start();
  testing::ClassPage masha, petya;
  ASSERT_TRUE(masha.Open(Port()));
  ASSERT_TRUE(petya.Open(Port()));
  masha.Join(Code(), "Маша");
  petya.Join(Code(), "Петя");
  ASSERT_TRUE(server_->OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  masha.Next();
  petya.Next();
  masha.Send(AnswerMessage{masha.Token(), 1, {ScenePoint{31.25, -17.5}}});
  // Right, a little off the image itself, so that its figures are his own.
  const ScenePoint petyas{kStartImage.x - 0.25, kStartImage.y - 0.25};
  petya.Send(AnswerMessage{petya.Token(), 1, {petyas}});
  masha.Next();
  petya.Next();
  // Raw holds each message's text. At this point that is three per page: the join reply, the
  // opened task, and the echo of the page's answer.
  const std::size_t before = masha.Raw().size();
  ASSERT_EQ(before, 3u);
  ASSERT_EQ(petya.Raw().size(), 3u);
  ASSERT_TRUE(server_->Reveal());
  const QJsonObject revealed = masha.Next();
  const QJsonObject petyasReveal = petya.Next();
  // Every message is scanned, the reveal included, for the other student's name, token and
  // figures.
  for (const std::string& m : masha.Raw()) {
    EXPECT_EQ(m.find("Петя"), std::string::npos) << m;
    EXPECT_EQ(m.find(petya.Token()), std::string::npos) << m;
    EXPECT_EQ(m.find("7.25"), std::string::npos) << "Петя's answer: " << m;
    EXPECT_EQ(m.find("-7.75"), std::string::npos) << "Петя's answer: " << m;
  }
  for (const std::string& m : petya.Raw()) {
    EXPECT_EQ(m.find("Маша"), std::string::npos) << m;
    EXPECT_EQ(m.find("31.25"), std::string::npos) << m;
  }
  // Only the messages sent before the reveal must lack the image and a verdict.
  for (std::size_t i = 0; i < before; ++i) {
    for (const auto* page : {&masha, &petya}) {
      const QJsonObject m =
          QJsonDocument::fromJson(QByteArray::fromStdString(page->Raw()[i])).object();
      EXPECT_FALSE(m["task"].toObject().contains("image")) << page->Raw()[i];
      EXPECT_TRUE(m["verdict"].isNull()) << page->Raw()[i];
    }
  }
  EXPECT_FALSE(revealed["verdict"].toObject()["right"].toBool());
  EXPECT_TRUE(petyasReveal["verdict"].toObject()["right"].toBool());
  EXPECT_EQ(revealed["task"].toObject()["image"].toObject()["x"].toDouble(), kStartImage.x)
      << "the image, once revealed";
  EXPECT_EQ(revealed["answer"].toObject()["x"].toDouble(), 31.25) << "its own answer";
}

// The teacher's program names the students' page as the one "/" opens (also
// with the code the QR code brings as the query); the folder's other files
// stay where they are.
TEST_F(ClassServerTest, TheHomePageIsTheOneTheProgramNames) {
  // With homePage set, "/" and "/?code=…" both serve student.html and the query is ignored. Other
  // files are still served by their own names.
  std::ofstream(temp_.Path() + "/web/student.html") << "<p>Ученик</p>";
  ClassServerOptions options;
  options.address = QHostAddress::LocalHost;
  options.webFolder = QString::fromStdString(temp_.Path() + "/web");
  options.homePage = "student.html";
  options.limits = limits_;
  ClassServer server(options);
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(Fetch(server.Port(), Get("/")).Body(), "<p>Ученик</p>");
  EXPECT_EQ(Fetch(server.Port(), Get("/?code=4821")).Body(), "<p>Ученик</p>");
  EXPECT_EQ(Fetch(server.Port(), Get("/index.html")).Body(), "<!doctype html><p>Фокорама</p>");
  server.End();
}

// A web folder that does not exist stops Start. The error text names the path, and the server
// reports not running with an empty URL.
TEST(ClassServer, StartNeedsTheWebFolder) {
  ClassServerOptions options;
  options.address = QHostAddress::LocalHost;
  options.webFolder = "/nonexistent/web";
  ClassServer server(options);
  EXPECT_FALSE(server.Start());
  EXPECT_TRUE(server.ErrorText().contains("/nonexistent/web"));
  EXPECT_FALSE(server.Running());
  EXPECT_TRUE(server.Url().isEmpty());
}

}  // namespace
}  // namespace foko
