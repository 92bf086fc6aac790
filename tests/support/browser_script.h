// A node script that drives headless Chromium (tests/web/*.js) as the
// class session's tests run it: its lines as they come, each wait bounded.
// Needs an event loop (a widget or core test entry). Exit code 77 is the
// script's "skipped": Chromium or puppeteer-core is missing.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace foko::testing {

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
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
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

}  // namespace foko::testing
