#include "classroom/class_server.h"

#include <unistd.h>

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <variant>

#include "classroom/message.h"
#include "classroom/static_files.h"

namespace foko {

using Status::Ok;
using StatusCode = QHttpServerResponder::StatusCode;

// Our listening socket: every connection passes the limits here before Qt's
// HTTP server sees a byte of it.
class GuardedListener : public QTcpServer {
 public:
  GuardedListener(ClassServer& owner, QObject* parent) : QTcpServer(parent), owner_(owner) {}
  using QTcpServer::addPendingConnection;

 protected:
  void incomingConnection(qintptr descriptor) override { owner_.Accept(descriptor); }

 private:
  ClassServer& owner_;
};

// Qt's HTTP server with our one handler: files, and the session's upgrade.
class SessionHttpServer : public QAbstractHttpServer {
 public:
  SessionHttpServer(ClassServer& owner, QObject* parent)
      : QAbstractHttpServer(parent), owner_(owner) {}
  using QAbstractHttpServer::makeResponder;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    return owner_.HandleRequest(request, socket);
  }
  // Reached only for a WebSocket upgrade we refused (the handler answers
  // everything else).
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
    makeResponder(request, socket).write(StatusCode::NotFound);
    socket->disconnectFromHost();
  }

 private:
  ClassServer& owner_;
};

namespace {

// The read buffer of a connection: Qt reads no more from the network until
// its HTTP server has taken what is there, and keeps a request's bytes until
// it is whole, so this is what one connection can hold at most.
std::size_t ReadBufferBytes(const ClassLimits& limits) {
  return limits.maxRequestBytes * 2;
}

const QByteArray kNotFound = QByteArrayLiteral("Страница не найдена.\n");

// The page's origin must be the page this server gave it (a browser always
// says where the page came from; other clients may say nothing).
bool SameOrigin(const QHttpServerRequest& request) {
  const QByteArray origin = request.value("origin");
  if (origin.isEmpty()) return true;
  return origin == "http://" + request.value("host");
}

bool AsksForWebSocket(const QHttpServerRequest& request) {
  return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
         request.value("connection").toLower().contains("upgrade");
}

}  // namespace

ClassServer::ClassServer(ClassServerOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      clock_(options_.clock ? options_.clock : &steady_),
      session_(options_.random ? options_.random : RandomBytes(SystemRandomBytes),
               options_.limits.maxStudents) {}

ClassServer::~ClassServer() {
  // The sockets go with the HTTP server, while the tables they update on
  // their way out are still here.
  delete http_;
  http_ = nullptr;
}

bool ClassServer::Start() {
  if (running_ || ending_) return running_;
  const std::optional<std::string> folder = CanonicalFolder(options_.webFolder.toStdString());
  if (!folder) {
    error_ = QStringLiteral("Нет папки веб-версии: %1").arg(options_.webFolder);
    return false;
  }
  folder_ = *folder;
  http_ = new SessionHttpServer(*this, this);
  listener_ = new GuardedListener(*this, http_);
  if (!listener_->listen(options_.address, options_.port)) {
    error_ = QStringLiteral("Не удалось открыть порт %1: %2")
                 .arg(options_.port)
                 .arg(listener_->errorString());
    delete http_;
    http_ = nullptr;
    listener_ = nullptr;
    return false;
  }
  http_->bind(listener_);
  connect(http_, &QAbstractHttpServer::newWebSocketConnection, this, &ClassServer::TakeWebSockets);
  connect(listener_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
    emit connectionError(QStringLiteral("Ошибка сети: %1").arg(listener_->errorString()));
  });
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ClassServer::Sweep);
  timer_->start(1000);
  running_ = true;
  return true;
}

void ClassServer::Purge() {
  for (auto it = counted_.begin(); it != counted_.end();) {
    if (it->second.socket) {
      ++it;
      continue;
    }
    if (--perAddress_[it->second.peer] <= 0) perAddress_.erase(it->second.peer);
    it = counted_.erase(it);
  }
}

int ClassServer::Connections() {
  Purge();
  return static_cast<int>(counted_.size());
}

quint16 ClassServer::Port() const {
  return listener_ ? listener_->serverPort() : 0;
}

QString ClassServer::Url() const {
  if (!running_) return {};
  const QHostAddress& a = options_.address;
  std::optional<std::string> host;
  if (a == QHostAddress::Any || a == QHostAddress::AnyIPv4)
    host = ChooseLanAddress(options_.interfaces ? options_.interfaces() : MachineInterfaces());
  else
    host = a.toString().toStdString();
  if (!host) return {};
  return QString::fromStdString(SessionUrl(*host, Port()));
}

void ClassServer::Accept(qintptr descriptor) {
  auto* socket = new QTcpSocket(listener_);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    ::close(static_cast<int>(descriptor));
    return;
  }
  const ClassLimits& limits = options_.limits;
  const QString peer = socket->peerAddress().toString();
  Purge();
  if (!running_ || static_cast<int>(counted_.size()) >= limits.maxConnections ||
      perAddress_[peer] >= limits.maxConnectionsPerAddress) {
    if (perAddress_[peer] == 0) perAddress_.erase(peer);
    // A fixed answer, written without reading the request.
    socket->write(
        "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    ++refusedSinceSweep_;
    return;
  }
  socket->setReadBufferSize(static_cast<qint64>(ReadBufferBytes(limits)));
  counted_[socket] = Counted{socket, peer};
  ++perAddress_[peer];
  httpConnections_.emplace(socket, HttpConnection{HttpConnectionRules(limits, Now())});
  connect(socket, &QObject::destroyed, this, [this, socket] { httpConnections_.erase(socket); });
  // Connected before Qt's HTTP server connects its own, so this sees the
  // bytes first.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnHttpBytes(socket); });
  listener_->addPendingConnection(socket);
}

void ClassServer::CloseHttp(QTcpSocket* socket) {
  // Qt's HTTP server must not read from it again.
  disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
  httpConnections_.erase(socket);
  socket->abort();
}

void ClassServer::OnHttpBytes(QTcpSocket* socket) {
  const auto it = httpConnections_.find(socket);
  if (it == httpConnections_.end()) return;
  // Qt's HTTP server takes everything it is given, so what is here now is
  // new.
  const qint64 available = socket->bytesAvailable();
  if (!it->second.rules.OnBytes(static_cast<std::size_t>(std::max<qint64>(available, 0)), Now()))
    CloseHttp(socket);
}

bool ClassServer::HandleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const auto it = httpConnections_.find(socket);
  if (it == httpConnections_.end()) {
    socket->abort();
    return true;
  }
  HttpConnectionRules& rules = it->second.rules;
  const Millis now = Now();
  rules.OnAnswered(now);
  auto respond = [&](StatusCode status, const QByteArray& body = {}) {
    SessionHttpServer::makeResponder(request, socket)
        .write(body, {{"Content-Type", "text/plain; charset=utf-8"}, {"Connection", "close"}},
               status);
    socket->disconnectFromHost();
  };
  if (!rules.TakeRequest(now)) {
    respond(StatusCode::TooManyRequests);
    return true;
  }
  const QString path = request.url().path(QUrl::FullyEncoded);
  if (path == QLatin1String(kSessionPath) && AsksForWebSocket(request)) {
    if (!running_ || request.method() != QHttpServerRequest::Method::Get || !SameOrigin(request)) {
      respond(StatusCode::Forbidden);
      return true;
    }
    // Qt's WebSocket server takes the socket over; it is no HTTP
    // connection any longer.
    httpConnections_.erase(it);
    upgrading_[socket] = Upgrading{socket, now + options_.limits.requestTimeout};
    return true;
  }
  if (request.method() != QHttpServerRequest::Method::Get) {
    respond(StatusCode::MethodNotAllowed);
    return true;
  }
  // A GET with a body is no request of the page's.
  if (!request.body().isEmpty() || !request.value("transfer-encoding").isEmpty()) {
    respond(StatusCode::BadRequest);
    return true;
  }
  const std::optional<std::string> relative =
      path == u"/" ? std::optional(options_.homePage) : RequestedFile(path.toStdString());
  const std::optional<std::string_view> mime =
      relative ? MimeTypeOf(*relative) : std::optional<std::string_view>();
  const std::optional<StaticFile> file =
      mime ? FindStaticFile(folder_, *relative, options_.limits.maxFileBytes) : std::nullopt;
  auto* device = file ? new QFile(QString::fromStdString(file->path)) : nullptr;
  if (!device || !device->open(QIODevice::ReadOnly)) {
    delete device;
    respond(StatusCode::NotFound, kNotFound);
    return true;
  }
  const QByteArray etag = QByteArray::fromStdString(file->etag);
  const QByteArray type = QByteArray(mime->data(), qsizetype(mime->size()));
  // The page is read anew whenever the teacher's program may have a newer
  // one, but a phone that has a file already is told so in a few bytes.
  auto responder = SessionHttpServer::makeResponder(request, socket);
  if (request.value("if-none-match") == etag) {
    delete device;
    responder.write({{"ETag", etag}, {"Cache-Control", "no-cache"}}, StatusCode::NotModified);
    return true;
  }
  // The responder reads the file as the network takes it, and deletes it.
  responder.write(device, {{"Content-Type", type},
                           {"Cache-Control", "no-cache"},
                           {"ETag", etag},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Referrer-Policy", "no-referrer"}});
  return true;
}

void ClassServer::TakeWebSockets() {
  while (http_ && http_->hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> owned = http_->nextPendingWebSocketConnection();
    if (!owned) break;
    QWebSocket* socket = owned.release();
    socket->setParent(this);
    // The TCP connection it came from: the same peer address and port.
    QPointer<QTcpSocket> tcp;
    for (auto it = upgrading_.begin(); it != upgrading_.end(); ++it) {
      if (it->second.socket && it->second.socket->peerPort() == socket->peerPort() &&
          it->second.socket->peerAddress() == socket->peerAddress()) {
        tcp = it->second.socket;
        upgrading_.erase(it);
        break;
      }
    }
    const ClassLimits& limits = options_.limits;
    // Qt closes the connection (1009) on anything larger.
    socket->setMaxAllowedIncomingMessageSize(limits.maxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(limits.maxMessageBytes);
    if (!running_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    sockets_.emplace(
        socket,
        SocketConnection{SocketRules(limits, Now()), socket->peerAddress().toString(), {}, tcp});
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { OnText(socket, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
      const auto it = sockets_.find(socket);
      if (it == sockets_.end()) return;
      if (it->second.rules.OnMessage(Now()) == SocketRules::Take::Close)
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
      else
        Send(socket, RefusedJson(Status::BadJson));
    });
    connect(socket, &QWebSocket::pong, this, [this, socket](quint64, const QByteArray&) {
      const auto it = sockets_.find(socket);
      if (it != sockets_.end()) it->second.rules.OnHeard(Now());
    });
    // Queued: a socket may go while the table is being walked.
    connect(
        socket, &QWebSocket::disconnected, this,
        [this, socket] {
          const auto it = sockets_.find(socket);
          if (it == sockets_.end()) return;
          // The WebSocket first: it still uses the TCP socket on its way out.
          socket->deleteLater();
          if (it->second.tcp) it->second.tcp->deleteLater();
          sockets_.erase(it);
        },
        Qt::QueuedConnection);
  }
}

void ClassServer::Send(QWebSocket* socket, const std::string& json) {
  socket->sendTextMessage(QString::fromStdString(json));
}

void ClassServer::OnText(QWebSocket* socket, const QString& text) {
  const auto it = sockets_.find(socket);
  if (it == sockets_.end() || ending_) return;
  SocketConnection& connection = it->second;
  const Millis now = Now();
  switch (connection.rules.OnMessage(now)) {
    case SocketRules::Take::Accept:
      break;
    case SocketRules::Take::Refuse:
      Send(socket, RefusedJson(Status::RateLimited));
      return;
    case SocketRules::Take::Close:
      socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
      return;
  }
  const std::string bytes = text.toStdString();
  const ParsedMessage parsed = ParseClientMessage(bytes, options_.limits.maxMessageBytes);
  if (!parsed.message) {
    Send(socket, RefusedJson(parsed.status));
    return;
  }
  if (const auto* join = std::get_if<JoinMessage>(&*parsed.message)) {
    const ClassLimits& limits = options_.limits;
    auto bucket = wrongCodes_.try_emplace(connection.peer, limits.wrongCodeBurst,
                                          limits.wrongCodesPerMinute, Millis{60'000}, now);
    if (!bucket.first->second.Has(now)) {
      Send(socket, RefusedJson(Status::RateLimited));
      return;
    }
    const JoinResult joined = session_.Join(join->code, join->name);
    if (joined.status == Status::WrongCode) bucket.first->second.Take(now);
    if (joined.status != Ok) {
      Send(socket, RefusedJson(joined.status));
      return;
    }
    connection.token = joined.token;
    connection.rules.OnBound();
    Send(socket, JoinedJson(joined.token, *session_.ViewOf(joined.token)));
    EmitCounts();
    return;
  }
  if (const auto* resume = std::get_if<ResumeMessage>(&*parsed.message)) {
    const Status status = session_.Resume(resume->token);
    if (status != Ok) {
      Send(socket, RefusedJson(status));
      return;
    }
    connection.token = resume->token;
    connection.rules.OnBound();
    Send(socket, StateJson(*session_.ViewOf(resume->token)));
    return;
  }
  const auto& answer = std::get<AnswerMessage>(*parsed.message);
  // The token answers, and only on a connection that joined or resumed with it.
  const Status status = answer.token != connection.token
                            ? Status::UnknownToken
                            : session_.Answer(answer.token, answer.task, answer.answer);
  if (status != Ok) {
    Send(socket, RefusedJson(status));
    return;
  }
  SendStateTo(answer.token);
  EmitCounts();
}

void ClassServer::SendStateTo(const std::string& token) {
  const std::optional<StudentView> view = session_.ViewOf(token);
  if (!view) return;
  const std::string json = StateJson(*view);
  for (auto& [socket, connection] : sockets_)
    if (connection.token == token) Send(socket, json);
}

void ClassServer::SendStateToAll() {
  for (auto& [socket, connection] : sockets_) {
    if (connection.token.empty()) continue;
    if (const std::optional<StudentView> view = session_.ViewOf(connection.token))
      Send(socket, StateJson(*view));
  }
}

void ClassServer::EmitCounts() {
  const Tally tally = session_.CurrentTally();
  emit countsChanged(tally.joined, tally.answered);
}

bool ClassServer::OpenTask(const Task& task, int areaWidth, int areaHeight) {
  if (!running_ || !session_.OpenTask(task, areaWidth, areaHeight)) return false;
  SendStateToAll();
  EmitCounts();
  return true;
}

std::optional<RevealResult> ClassServer::Reveal() {
  if (!running_) return std::nullopt;
  std::optional<RevealResult> result = session_.Reveal();
  if (result) SendStateToAll();
  return result;
}

void ClassServer::End() {
  if (!running_) return;
  running_ = false;
  ending_ = true;
  endedAt_ = Now();
  session_.End();
  listener_->close();
  const QString closing = QString::fromStdString(EndedJson());
  std::vector<QWebSocket*> pages;
  for (auto& [socket, connection] : sockets_) pages.push_back(socket);
  for (QWebSocket* socket : pages) {
    socket->sendTextMessage(closing);
    socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                  QString::fromUtf8(StatusText(Status::Ended).data()));
    // Out to the network now: a program that is closing may not come back
    // to its event loop.
    socket->flush();
  }
  std::vector<QTcpSocket*> http;
  for (auto& [socket, connection] : httpConnections_) http.push_back(socket);
  for (QTcpSocket* socket : http) CloseHttp(socket);
  emit ended();
}

int ClassServer::Sweep() {
  const Millis now = Now();
  if (refusedSinceSweep_ > 0) {
    emit connectionError(
        QStringLiteral("Отклонено подключений сверх предела: %1").arg(refusedSinceSweep_));
    refusedSinceSweep_ = 0;
  }
  std::vector<QTcpSocket*> expired;
  for (auto& [socket, connection] : httpConnections_)
    if (connection.rules.Expired(now)) expired.push_back(socket);
  for (QTcpSocket* socket : expired) CloseHttp(socket);

  // A handshake Qt's WebSocket server refused, or one that never ended.
  std::vector<QTcpSocket*> stuck;
  for (auto it = upgrading_.begin(); it != upgrading_.end();) {
    QTcpSocket* socket = it->second.socket;
    const bool over = !socket || socket->state() == QAbstractSocket::UnconnectedState ||
                      now >= it->second.deadline;
    if (socket && over) stuck.push_back(socket);
    it = over ? upgrading_.erase(it) : std::next(it);
  }
  for (QTcpSocket* socket : stuck) {
    socket->abort();
    socket->deleteLater();
  }
  Purge();

  std::vector<QWebSocket*> gone;
  for (auto& [socket, connection] : sockets_) {
    // A page that does not finish the closing handshake is cut off.
    if (ending_ ? now - endedAt_ >= Millis{2000} : connection.rules.Expired(now))
      gone.push_back(socket);
    else if (!ending_ && connection.rules.PingDue(now))
      socket->ping();
  }
  for (QWebSocket* socket : gone) socket->abort();

  // A full bucket is as good as none: the table keeps only addresses that
  // guessed lately.
  for (auto it = wrongCodes_.begin(); it != wrongCodes_.end();)
    it = it->second.Full(now) ? wrongCodes_.erase(it) : std::next(it);
  return static_cast<int>(expired.size() + stuck.size() + gone.size());
}

}  // namespace foko
