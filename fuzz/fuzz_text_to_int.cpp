// The forgiving integer conversion of the settings file and the width edits:
// whatever the text, CleanNumberText keeps exactly the allowed characters
// (one leading minus at most) and TextToInt agrees with std::from_chars on the
// cleaned text, with one error box exactly when the number leaves int64.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "tests/support/recording_reporter.h"
#include "util/text_to_int.h"

namespace {

using foko::CleanNumberText;

bool IsSubsequence(std::string_view part, std::string_view whole) {
  size_t i = 0;
  for (const char c : whole)
    if (i < part.size() && part[i] == c) ++i;
  return i == part.size();
}

void CheckClean(std::string_view text, std::string_view allowed) {
  const std::string cleaned = CleanNumberText(text, allowed);
  const auto keeps = [&](char c) { return c != '-' && allowed.find(c) != std::string_view::npos; };
  if (std::none_of(text.begin(), text.end(), keeps)) {
    FUZZ_CHECK(cleaned == "0", "a text without an allowed digit gives 0");
    return;
  }
  FUZZ_CHECK(IsSubsequence(cleaned, text), "the cleaned text comes from the text");
  for (size_t i = 0; i < cleaned.size(); ++i) {
    FUZZ_CHECK(allowed.find(cleaned[i]) != std::string_view::npos, "only allowed characters stay");
    FUZZ_CHECK(cleaned[i] != '-' || i == 0, "a minus stays only in front");
  }
  // Every allowed character other than the minus survives, as often as it
  // occurs.
  std::array<size_t, 256> before{}, after{};
  for (const char c : text) ++before[static_cast<uint8_t>(c)];
  for (const char c : cleaned) ++after[static_cast<uint8_t>(c)];
  for (int c = 0; c < 256; ++c) {
    if (keeps(static_cast<char>(c))) FUZZ_CHECK(after[c] == before[c], "no allowed character lost");
  }
  FUZZ_CHECK(CleanNumberText(cleaned, allowed) == cleaned, "cleaning twice changes nothing");
}

void CheckTextToInt(std::string_view text) {
  foko::RecordingReporter reporter;
  const int64_t value = foko::TextToInt(text, reporter);
  const std::string cleaned = CleanNumberText(text, "0123456789-");
  int64_t expected = 0;
  const auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), expected);
  if (ec == std::errc::result_out_of_range) {
    FUZZ_CHECK(value == 0, "a number beyond int64 gives 0");
    FUZZ_CHECK(reporter.boxes.size() == 1, "one box for a number beyond int64");
    FUZZ_CHECK(reporter.boxes[0].first == "Error", "the box's caption");
    FUZZ_CHECK(reporter.boxes[0].second.find("'" + cleaned + "' is not a valid integer value.") !=
                   std::string::npos,
               "the box names the cleaned text");
    return;
  }
  FUZZ_CHECK(ec == std::errc() && end == cleaned.data() + cleaned.size(),
             "the cleaned text is a decimal integer");
  FUZZ_CHECK(value == expected, "TextToInt gives the number of the digits");
  FUZZ_CHECK(reporter.boxes.empty(), "no box for a number inside int64");
}

}  // namespace

// The whole input is the text; its first byte also gives the length of an
// allowed set taken from the bytes that follow, for the filter on its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckTextToInt(input);
  CheckClean(input, "0123456789-");
  if (!input.empty()) {
    const size_t n = std::min<size_t>(static_cast<uint8_t>(input[0]) % 16, input.size() - 1);
    CheckClean(input.substr(1 + n), input.substr(1, n));
  }
  return 0;
}
