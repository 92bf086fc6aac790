// A student's page as the class session's tests play it: a WebSocket to the
// server on the loopback interface, every message it got kept in order,
// each wait bounded.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>
#include <QWebSocket>
#include <string>
#include <vector>

#include "classroom/class_server.h"
#include "classroom/message.h"

namespace foko::testing {

class ClassPage {
 public:
  static constexpr int kWaitMs = 5000;

  ClassPage() {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
      raw_.push_back(text.toStdString());
      got_.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed_ = true; });
  }
  bool Open(quint16 port) {
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(kSessionPath)));
    return QTest::qWaitFor([this] { return Connected() || closed_; }, kWaitMs) && Connected();
  }
  bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  bool WaitClosed() {
    return QTest::qWaitFor([this] { return closed_; }, kWaitMs);
  }
  void Send(const ClientMessage& m) { SendText(ClientMessageJson(m)); }
  // Anything, as a page that is not the program's might send it.
  void SendText(const std::string& text) { socket_.sendTextMessage(QString::fromStdString(text)); }
  // The next message not read yet; an empty object when none came in time.
  QJsonObject Next() {
    static_cast<void>(QTest::qWaitFor([this] { return read_ < got_.size() || closed_; }, kWaitMs));
    return read_ < got_.size() ? got_[read_++] : QJsonObject{};
  }
  // Joins and keeps the token; the "joined" message.
  QJsonObject Join(const std::string& code, const std::string& name) {
    Send(JoinMessage{code, name});
    const QJsonObject joined = Next();
    token_ = joined["token"].toString().toStdString();
    return joined;
  }
  const std::string& Token() const { return token_; }
  // Every message as it came, for what a page may never be told.
  const std::vector<std::string>& Raw() const { return raw_; }

 private:
  QWebSocket socket_;
  std::vector<QJsonObject> got_;
  std::vector<std::string> raw_;
  std::size_t read_ = 0;
  bool closed_ = false;
  std::string token_;
};

}  // namespace foko::testing
