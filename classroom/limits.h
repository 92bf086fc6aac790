// The class session server's limits and the rules that apply them: how many
// connections, how large and how frequent a request or message may be, and
// how long a connection may stay silent. Plain C++ on times handed in, so
// every rule is tested without waiting; the server's timer only calls them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "classroom/clock.h"

namespace foko {

struct ClassLimits {
  // Connections of every kind at once, and from one address (a phone opens a
  // few for the page's files and one for the session).
  int maxConnections = 200;
  int maxConnectionsPerAddress = 16;
  // Students in one session: a name each, kept until the session ends.
  int maxStudents = 150;

  // HTTP (the page's files): bytes of one request (line and headers; bodies
  // are not taken), the time from its first byte to its end, the time a
  // connection may stay open between requests, and the request rate.
  std::size_t maxRequestBytes = 8 * 1024;
  Millis requestTimeout{10'000};
  Millis keepAliveTimeout{15'000};
  int requestBurst = 60;
  int requestsPerSecond = 20;
  // Largest file served; the web edition's largest is far below it.
  std::int64_t maxFileBytes = 64 * 1024 * 1024;

  // The session's WebSocket: size of a message (and of a frame), the rate of
  // messages, refusals in a row before the connection is closed, the time
  // to join or resume, the ping interval and the silence after which a
  // phone counts as gone (a locked phone stops answering pings; its page
  // resumes with its token when it wakes).
  std::size_t maxMessageBytes = 4 * 1024;
  int messageBurst = 10;
  int messagesPerSecond = 2;
  int maxRefusalsInARow = 20;
  Millis bindTimeout{30'000};
  Millis pingInterval{15'000};
  Millis silenceTimeout{45'000};

  // Wrong session codes from one address: a few typing slips pass, guessing
  // the code does not (ten a minute make 10 000 codes last for days).
  int wrongCodeBurst = 10;
  int wrongCodesPerMinute = 10;
};

// A token bucket: burst tokens at most, refilled at rate per period.
class TokenBucket {
 public:
  TokenBucket(int burst, int rate, Millis period, Millis now);
  // Takes one token; false when there is none now.
  bool Take(Millis now);
  // Whether a token is there, without taking it.
  bool Has(Millis now);
  // Whether it is as full as it gets.
  bool Full(Millis now);

 private:
  void Refill(Millis now);
  std::int64_t burst_;
  std::int64_t rate_;
  std::int64_t periodMs_;
  // Tokens times periodMs_, so refills stay whole numbers.
  std::int64_t scaled_;
  Millis last_;
};

// One HTTP connection's timing and size: a request runs from its first byte
// until the server answers it; between requests the connection may idle.
class HttpConnectionRules {
 public:
  HttpConnectionRules(const ClassLimits& limits, Millis now);
  // n bytes arrived; false when the request in progress has grown too large.
  bool OnBytes(std::size_t n, Millis now);
  // The server answered the request in progress.
  void OnAnswered(Millis now);
  // Whether the connection has run out of time (a request too slow, or an
  // idle connection kept open too long). A connection that has sent nothing
  // yet has the time of one request.
  bool Expired(Millis now) const;
  // A request may be answered (the rate); false: answer 429.
  bool TakeRequest(Millis now) { return requests_.Take(now); }

 private:
  std::size_t maxBytes_;
  Millis requestTimeout_, keepAlive_;
  bool inRequest_ = false;
  std::size_t bytes_ = 0;
  Millis deadline_;
  TokenBucket requests_;
};

// One WebSocket connection's timing and rate.
class SocketRules {
 public:
  SocketRules(const ClassLimits& limits, Millis now);
  enum class Take { Accept, Refuse, Close };
  // A message arrived: take it, refuse it (too many), or close the
  // connection (a flood that goes on after refusals).
  Take OnMessage(Millis now);
  // A pong or any message: the phone is there.
  void OnHeard(Millis now) { heard_ = now; }
  // The connection joined or resumed a student.
  void OnBound() { bound_ = true; }
  bool Bound() const { return bound_; }
  // Gone: silent too long, or not bound in time.
  bool Expired(Millis now) const;
  // A ping is due; calling it counts the ping as sent.
  bool PingDue(Millis now);

 private:
  Millis bindDeadline_, silence_, pingInterval_;
  Millis heard_, lastPing_;
  bool bound_ = false;
  int refusals_ = 0;
  int maxRefusals_;
  TokenBucket messages_;
};

}  // namespace foko
