// The class session's server: runs only while a session is on, on the
// school's network. It serves the web edition's files from one folder over
// HTTP and the session over a WebSocket (/session) on the same port, and
// keeps every connection within ClassLimits. The teacher's program drives
// the session through it (open a task, reveal, end) and hears the counts.
//
// Qt's HTTP server (QtHttpServer 6.4) parses HTTP, Qt's WebSocket server the
// WebSocket handshake and frames, QJsonDocument the messages. QtHttpServer
// 6.4 bounds nothing itself (request line, headers and body are buffered
// whole, connections never time out), so the limits stand in front of it:
// our own listening socket counts connections, caps each socket's read
// buffer, counts the bytes of each request before Qt sees them and closes
// connections that run out of time.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "classroom/clock.h"
#include "classroom/lan_address.h"
#include "classroom/limits.h"
#include "classroom/session.h"

class QTcpSocket;
class QTimer;
class QWebSocket;
class QHttpServerRequest;

namespace foko {

class GuardedListener;
class SessionHttpServer;

// The path of the session's WebSocket.
inline constexpr const char* kSessionPath = "/session";

struct ClassServerOptions {
  // Where to listen; port 0 takes any free port.
  QHostAddress address = QHostAddress::AnyIPv4;
  quint16 port = 0;
  // The web edition's folder; only regular files inside it are served.
  QString webFolder;
  // The file of that folder that "/" names: the page the address the
  // projector shows opens.
  std::string homePage = "index.html";
  ClassLimits limits;
  // Injected for tests; empty: the steady clock, the kernel's random
  // bytes, the machine's interfaces.
  const Clock* clock = nullptr;
  RandomBytes random;
  std::function<std::vector<NetInterface>()> interfaces;
};

class ClassServer : public QObject {
  Q_OBJECT
 public:
  explicit ClassServer(ClassServerOptions options, QObject* parent = nullptr);
  ~ClassServer() override;

  // Starts listening: false, with ErrorText(), when the folder is missing or
  // the port cannot be had. Returns at once.
  bool Start();
  const QString& ErrorText() const { return error_; }
  bool Running() const { return running_; }
  quint16 Port() const;
  // What the projector shows and the QR code holds; empty when the machine
  // has no address on a network (then the session cannot be reached).
  QString Url() const;
  const ClassSession& Session() const { return session_; }

  // The teacher. See ClassSession: OpenTask and Reveal also send every
  // student's page its new state.
  bool OpenTask(const Task& task, int areaWidth, int areaHeight);
  std::optional<RevealResult> Reveal();
  // Sends every page the closing message, closes every connection and
  // stops listening. Nothing of the session is kept but what Session()
  // holds for the results.
  void End();

  // Timeouts, pings and the last of the closing: the server's timer calls
  // it every second; tests call it after moving their clock. Returns how
  // many connections it cut off.
  int Sweep();

  // Connections open now (HTTP and WebSocket).
  int Connections();

 signals:
  // Joined students, and answers to the open task.
  void countsChanged(int joined, int answered);
  // Something the teacher should know about the network: the port lost,
  // connections refused at the limit. Never a student's name or token.
  void connectionError(const QString& what);
  // The session is over and every page has been told.
  void ended();

 private:
  friend class GuardedListener;
  friend class SessionHttpServer;
  struct HttpConnection {
    HttpConnectionRules rules;
  };
  struct SocketConnection {
    SocketRules rules;
    QString peer;
    std::string token;  // the student it joined or resumed; empty before
    // The connection under it: Qt's servers leave it to us to delete.
    QPointer<QTcpSocket> tcp;
  };

  Millis Now() const { return clock_->Now(); }
  void Accept(qintptr descriptor);
  void OnHttpBytes(QTcpSocket* socket);
  bool HandleRequest(const QHttpServerRequest& request, QTcpSocket* socket);
  void TakeWebSockets();
  void OnText(QWebSocket* socket, const QString& text);
  void Send(QWebSocket* socket, const std::string& json);
  void SendStateToAll();
  void SendStateTo(const std::string& token);
  void EmitCounts();
  void CloseHttp(QTcpSocket* socket);

  ClassServerOptions options_;
  SteadyClock steady_;
  const Clock* clock_;
  ClassSession session_;
  std::string folder_;  // canonical
  QString error_;
  bool running_ = false;
  bool ending_ = false;
  Millis endedAt_{0};

  SessionHttpServer* http_ = nullptr;    // child
  GuardedListener* listener_ = nullptr;  // child of http_
  QTimer* timer_ = nullptr;              // child
  std::map<QTcpSocket*, HttpConnection> httpConnections_;
  std::map<QWebSocket*, SocketConnection> sockets_;
  // Sockets handed to the WebSocket handshake, with the time it must end by.
  struct Upgrading {
    QPointer<QTcpSocket> socket;
    Millis deadline;
  };
  std::map<QTcpSocket*, Upgrading> upgrading_;
  // Every connection accepted, until its socket is gone. Followed by weak
  // pointers, not signals: Qt's HTTP server disconnects every signal of a
  // socket it hands to the WebSocket server.
  struct Counted {
    QPointer<QTcpSocket> socket;
    QString peer;
  };
  std::map<QTcpSocket*, Counted> counted_;
  void Purge();
  std::map<QString, int> perAddress_;
  std::map<QString, TokenBucket> wrongCodes_;  // by address
  int refusedSinceSweep_ = 0;
};

}  // namespace foko
