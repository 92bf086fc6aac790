// The session's messages: small JSON objects with a "type", over the
// session's WebSocket (PROTOCOL.md beside this file has them all). One pure
// function reads a page's message; the others write the server's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "classroom/session.h"

namespace foko {

struct JoinMessage {
  std::string code;
  std::string name;  // as typed; the session cleans it
  friend bool operator==(const JoinMessage&, const JoinMessage&) = default;
};
struct ResumeMessage {
  std::string token;
  friend bool operator==(const ResumeMessage&, const ResumeMessage&) = default;
};
struct AnswerMessage {
  std::string token;
  int task = 0;
  ClassAnswer answer;
  friend bool operator==(const AnswerMessage&, const AnswerMessage&) = default;
};
using ClientMessage = std::variant<JoinMessage, ResumeMessage, AnswerMessage>;

// Field limits a message must keep to before the session sees it.
inline constexpr std::size_t kMaxCodeBytes = 16;
inline constexpr std::size_t kMaxNameFieldBytes = 256;
inline constexpr int kMaxTaskNumber = 1'000'000;
inline constexpr double kMaxCoordinate = 1e6;  // scene units
inline constexpr double kMaxAnswerScale = 16;  // a page's pixels per picture pixel

struct ParsedMessage {
  std::optional<ClientMessage> message;
  Status status = Status::Ok;  // why there is none
};

// A page's message from its bytes: TooLarge over maxBytes (checked before
// any parsing), BadJson for anything but one JSON object with a string
// "type", UnknownType, BadField for a field missing, unknown, of the wrong
// kind or out of range (a token is 32 lowercase hex digits, a task a whole
// number from 1, a tap two finite numbers within kMaxCoordinate and, if
// given, its page's scale above 0 and at most kMaxAnswerScale, «no image»
// the field "none": true).
ParsedMessage ParseClientMessage(std::string_view bytes, std::size_t maxBytes);

// A page's message written out as a page would send it (tests' clients).
std::string ClientMessageJson(const ClientMessage& message);

// The server's messages.
// "joined": the token, sent to that student alone, once.
std::string JoinedJson(const std::string& token, const StudentView& view);
// "state": all the student's page shows now (PROTOCOL.md).
std::string StateJson(const StudentView& view);
// "refused": a status's name and its words for the student.
std::string RefusedJson(Status status);
// "ended": the session is over; the page says so and stops.
std::string EndedJson();

// A status as the protocol names it ("wrong-code", …).
std::string_view StatusName(Status status);
// What the student's page may show for it.
std::string_view StatusText(Status status);

}  // namespace foko
