/*
 * Checks the classroom server's limits as pure functions of a millisecond clock passed in: a token
 * bucket for rates, per-connection HTTP rules for request size, request time and keep-alive, and
 * WebSocket rules for floods, binding, silence and pings. Every check passes explicit times, so
 * the tests need no real waiting.
 */
#include <gtest/gtest.h>

#include "classroom/limits.h"

namespace foko {
namespace {

// A start well away from zero, so every time below is an offset from it and `later - Millis{10}`
// stays positive.
constexpr Millis kStart{50'000};

TEST(TokenBucket, GivesTheBurstThenTheRate) {
  // Burst 3 and 2 tokens per 1000 ms, so one token every 500 ms: at +499 ms only 0.998 of a token
  // has come back, which `Take` refuses; at +500 ms exactly one is there.
  TokenBucket bucket(3, 2, Millis{1000}, kStart);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bucket.Take(kStart)) << i;
  EXPECT_FALSE(bucket.Take(kStart));
  EXPECT_FALSE(bucket.Take(kStart + Millis{499})) << "half a token is none";
  EXPECT_TRUE(bucket.Take(kStart + Millis{500}));
  EXPECT_FALSE(bucket.Take(kStart + Millis{500}));
  // A long silence refills to the burst, not beyond, and overflows nothing.
  const Millis later = kStart + Millis{3'600'000'000LL};
  EXPECT_TRUE(bucket.Full(later));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bucket.Take(later)) << i;
  EXPECT_FALSE(bucket.Take(later));
  // A time before the last refill must neither add tokens nor fail.
  EXPECT_FALSE(bucket.Take(later - Millis{10})) << "time going back gives nothing";
}

// The limits are 100 bytes per request, 10 s to receive one, and 15 s idle after an answer. The
// boundaries are inclusive: a silent connection checked at exactly 10,000 ms is expired, and one
// at 9,999 is not.
TEST(HttpConnectionRules, RequestsAreBoundedInSizeAndTime) {
  ClassLimits limits;
  limits.maxRequestBytes = 100;
  limits.requestTimeout = Millis{10'000};
  limits.keepAliveTimeout = Millis{15'000};
  struct Row {
    const char* name;
    // One millisecond apart, so "a request too slow" (10+10 bytes) sends its last byte at +1 ms
    // and expires only by the 10 s request timeout at +10,001.
    std::vector<std::size_t> chunks;  // bytes arriving, one ms apart
    bool answered;
    Millis checkedAfter;
    bool fits, expired;
  };
  const Row rows[] = {
      {"silent connection within its time", {}, false, Millis{9'999}, true, false},
      {"silent connection past its time", {}, false, Millis{10'000}, true, true},
      {"a request in one piece", {80}, false, Millis{100}, true, false},
      {"a request too large in pieces", {60, 41}, false, Millis{100}, false, false},
      {"a request too slow", {10, 10}, false, Millis{10'001}, true, true},
      {"answered, then idle within keep-alive", {80}, true, Millis{14'000}, true, false},
      {"answered, then idle too long", {80}, true, Millis{15'001}, true, true},
  };
  for (const Row& row : rows) {
    HttpConnectionRules rules(limits, kStart);
    Millis now = kStart;
    bool fits = true;
    for (const std::size_t n : row.chunks) {
      // `OnBytes` is called first, so every chunk is still counted after one has been refused. For
      // example, 60 then 41 bytes make 101, over 100.
      fits = rules.OnBytes(n, now) && fits;
      now += Millis{1};
    }
    // The answer is given at `kStart`, so the keep-alive runs from there: checked at +14,000 it
    // holds, at +15,001 it has expired.
    if (row.answered) rules.OnAnswered(kStart);
    EXPECT_EQ(fits, row.fits) << row.name;
    EXPECT_EQ(rules.Expired(kStart + row.checkedAfter), row.expired) << row.name;
  }
  // After an answer the next request starts from nothing.
  HttpConnectionRules rules(limits, kStart);
  // Two requests of 90 bytes each: 180 would exceed 100 if the count survived `OnAnswered`.
  EXPECT_TRUE(rules.OnBytes(90, kStart));
  rules.OnAnswered(kStart);
  EXPECT_TRUE(rules.OnBytes(90, kStart));
}

TEST(SocketRules, FloodIsRefusedThenClosed) {
  ClassLimits limits;
  limits.messageBurst = 3;
  limits.messagesPerSecond = 1;
  limits.maxRefusalsInARow = 2;
  // Burst 3 at 1 message per second and 2 refusals in a row allowed: the burst is accepted, two
  // refusals follow, and the third excess message closes the socket.
  SocketRules rules(limits, kStart);
  using Take = SocketRules::Take;
  const Take expected[] = {Take::Accept, Take::Accept, Take::Accept,
                           Take::Refuse, Take::Refuse, Take::Close};
  for (const Take take : expected) EXPECT_EQ(rules.OnMessage(kStart), take);
  // A second later one more is taken, and the refusals start again from none.
  EXPECT_EQ(rules.OnMessage(kStart + Millis{1000}), Take::Accept);
  EXPECT_EQ(rules.OnMessage(kStart + Millis{1000}), Take::Refuse);
}

TEST(SocketRules, SilenceAndBinding) {
  ClassLimits limits;
  limits.bindTimeout = Millis{30'000};
  limits.pingInterval = Millis{15'000};
  limits.silenceTimeout = Millis{45'000};
  // An unbound socket has 30 s to join. `OnHeard` at +29 s does not extend that.
  SocketRules unbound(limits, kStart);
  EXPECT_FALSE(unbound.Expired(kStart + Millis{29'999}));
  unbound.OnHeard(kStart + Millis{29'000});
  EXPECT_TRUE(unbound.Expired(kStart + Millis{30'000})) << "messages do not stand for joining";

  SocketRules bound(limits, kStart);
  // Silence counts from creation: 45 s with nothing heard expires. A message heard at +40 s moves
  // the limit to +85 s, so +80 s still holds.
  bound.OnBound();
  EXPECT_FALSE(bound.Expired(kStart + Millis{44'999}));
  EXPECT_TRUE(bound.Expired(kStart + Millis{45'000})) << "a phone that answers no ping";
  bound.OnHeard(kStart + Millis{40'000});
  EXPECT_FALSE(bound.Expired(kStart + Millis{80'000})) << "a pong keeps it";

  EXPECT_FALSE(bound.PingDue(kStart + Millis{14'999}));
  // The call at +15,000 takes the ping due, so a call one millisecond later finds none.
  EXPECT_TRUE(bound.PingDue(kStart + Millis{15'000}));
  EXPECT_FALSE(bound.PingDue(kStart + Millis{15'001})) << "one ping per interval";
}

}  // namespace
}  // namespace foko
