/*
 * Applies the class session's limits to times handed in. TokenBucket stores its tokens multiplied
 * by the period in milliseconds, so a rate per period adds rate units for each elapsed millisecond
 * in whole numbers. HttpConnectionRules and SocketRules each own one bucket with a one-second
 * period and add their own deadlines. Every bucket query refills first.
 */
#include "classroom/limits.h"

#include <algorithm>

namespace foko {

// Burst is clamped to at least 1, rate to at least 0 and period to at least 1 ms, and the bucket
// starts full. Example: burst 60, rate 20, period 1000 gives scaled_ 60000. Each take costs 1000
// and each millisecond adds 20, so one token comes back every 50 ms.
TokenBucket::TokenBucket(int burst, int rate, Millis period, Millis now)
    : burst_(std::max(burst, 1)),
      rate_(std::max(rate, 0)),
      periodMs_(std::max<std::int64_t>(period.count(), 1)),
      scaled_(burst_ * periodMs_),
      last_(now) {}

void TokenBucket::Refill(Millis now) {
  // A time at or before the last one changes nothing. After a clock step back, no refill happens
  // until time passes last_ again.
  if (now <= last_) return;
  // Capped before multiplying: an hour of silence must not overflow.
  const std::int64_t elapsed = std::min<std::int64_t>((now - last_).count(), periodMs_ * burst_);
  // The cap costs nothing: with any rate of 1 or more, the capped elapsed time already refills the
  // whole bucket.
  scaled_ = std::min(burst_ * periodMs_, scaled_ + elapsed * rate_);
  last_ = now;
}

bool TokenBucket::Has(Millis now) {
  Refill(now);
  // One token is one whole periodMs_ of scaled units.
  return scaled_ >= periodMs_;
}

bool TokenBucket::Full(Millis now) {
  Refill(now);
  return scaled_ >= burst_ * periodMs_;
}

bool TokenBucket::Take(Millis now) {
  if (!Has(now)) return false;
  scaled_ -= periodMs_;
  return true;
}

HttpConnectionRules::HttpConnectionRules(const ClassLimits& limits, Millis now)
    : maxBytes_(limits.maxRequestBytes),
      requestTimeout_(limits.requestTimeout),
      keepAlive_(limits.keepAliveTimeout),
      deadline_(now + limits.requestTimeout),
      requests_(limits.requestBurst, limits.requestsPerSecond, Millis{1000}, now) {}

bool HttpConnectionRules::OnBytes(std::size_t n, Millis now) {
  // The first byte of a new request starts that request's own deadline, replacing the keep-alive
  // deadline left by OnAnswered.
  if (!inRequest_) {
    inRequest_ = true;
    bytes_ = 0;
    deadline_ = now + requestTimeout_;
  }
  bytes_ += n;
  // The count grows across calls until OnAnswered resets it, and exactly maxBytes_ still passes.
  return bytes_ <= maxBytes_;
}

void HttpConnectionRules::OnAnswered(Millis now) {
  inRequest_ = false;
  bytes_ = 0;
  // After an answer, the single deadline becomes the idle limit, until the next byte starts a
  // request again.
  deadline_ = now + keepAlive_;
}

bool HttpConnectionRules::Expired(Millis now) const {
  return now >= deadline_;
}

SocketRules::SocketRules(const ClassLimits& limits, Millis now)
    : bindDeadline_(now + limits.bindTimeout),
      silence_(limits.silenceTimeout),
      pingInterval_(limits.pingInterval),
      heard_(now),
      lastPing_(now),
      maxRefusals_(limits.maxRefusalsInARow),
      messages_(limits.messageBurst, limits.messagesPerSecond, Millis{1000}, now) {}

SocketRules::Take SocketRules::OnMessage(Millis now) {
  // Every message counts as heard, even one that is refused or closes the connection.
  heard_ = now;
  if (messages_.Take(now)) {
    refusals_ = 0;
    return Take::Accept;
  }
  // Only refusals in a row are counted, because an accepted message resets the count. Example with
  // 20 allowed: refusals 1 to 20 return Refuse, and the 21st returns Close.
  return ++refusals_ > maxRefusals_ ? Take::Close : Take::Refuse;
}

bool SocketRules::Expired(Millis now) const {
  // The bind deadline matters only until OnBound; after that, silence alone decides.
  if (!bound_ && now >= bindDeadline_) return true;
  return now - heard_ >= silence_;
}

bool SocketRules::PingDue(Millis now) {
  // The first ping is due one interval after construction, and later ones one interval after the
  // last ping that was reported due, whenever pongs arrive.
  if (now - lastPing_ < pingInterval_) return false;
  lastPing_ = now;
  return true;
}

}  // namespace foko
