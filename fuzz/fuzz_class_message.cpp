// A message from a student's page, whatever its bytes: the reader either
// gives a message that keeps every field limit or says why not; a message it
// gives is written out and read again without change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "classroom/message.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kLimit = 4096;

bool IsToken(const std::string& token) {
  return token.size() == foko::kTokenLength &&
         token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void CheckMessage(const foko::ClientMessage& message) {
  if (const auto* join = std::get_if<foko::JoinMessage>(&message)) {
    FUZZ_CHECK(join->code.size() <= foko::kMaxCodeBytes, "code within its bytes");
    FUZZ_CHECK(join->name.size() <= foko::kMaxNameFieldBytes, "name within its bytes");
    // The name rule takes any bytes and gives a name that passes it again.
    if (const auto name = foko::CleanName(join->name))
      FUZZ_CHECK(foko::CleanName(*name) == name, "a clean name stays as it is");
  } else if (const auto* resume = std::get_if<foko::ResumeMessage>(&message)) {
    FUZZ_CHECK(IsToken(resume->token), "a token is 32 hex digits");
  } else {
    const auto& answer = std::get<foko::AnswerMessage>(message);
    FUZZ_CHECK(IsToken(answer.token), "a token is 32 hex digits");
    FUZZ_CHECK(answer.task >= 1 && answer.task <= foko::kMaxTaskNumber, "task in range");
    if (answer.answer.mark) {
      FUZZ_CHECK(answer.answer.mark->x >= -foko::kMaxCoordinate &&
                     answer.answer.mark->x <= foko::kMaxCoordinate &&
                     answer.answer.mark->y >= -foko::kMaxCoordinate &&
                     answer.answer.mark->y <= foko::kMaxCoordinate,
                 "a tap within the scene's reach");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const foko::ParsedMessage parsed = foko::ParseClientMessage(bytes, kLimit);
  if (!parsed.message) {
    FUZZ_CHECK(parsed.status != foko::Status::Ok, "a refusal says why");
    FUZZ_CHECK(!foko::StatusName(parsed.status).empty(), "the reason has a name");
    if (size > kLimit) FUZZ_CHECK(parsed.status == foko::Status::TooLarge, "too large first");
    return 0;
  }
  FUZZ_CHECK(size <= kLimit, "a message over the limit is never read");
  CheckMessage(*parsed.message);
  const std::string written = foko::ClientMessageJson(*parsed.message);
  const foko::ParsedMessage again = foko::ParseClientMessage(written, kLimit * 4);
  FUZZ_CHECK(again.message && *again.message == *parsed.message,
             "the message survives being written and read");
  return 0;
}
