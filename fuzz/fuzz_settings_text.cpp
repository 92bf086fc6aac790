// The settings file as text, whatever its bytes: the line list takes it
// apart and puts it together again without change, keyed lines read back
// what was written, and loading the styles, writing their keys, saving and
// loading again keeps the styles and every line that held no key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "settings/styles_file.h"
#include "tests/support/recording_reporter.h"
#include "util/cp1251.h"
#include "util/line_list.h"

namespace {

using foko::LineList;

std::vector<std::string> Lines(const LineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Line(i));
  return lines;
}

const std::vector<std::string>& SettingsKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const std::string_view name : foko::kElementNames)
      for (const char* suffix : {"_цвет=", "_толщина=", "_стиль="})
        k.push_back(foko::Utf8ToCp1251(std::string(name) + suffix));
    return k;
  }();
  return keys;
}

bool HoldsSettingsKey(const std::string& line) {
  const auto& keys = SettingsKeys();
  return std::any_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return line.find(k) != std::string::npos; });
}

void CheckWholeText(const LineList& list) {
  std::string joined;
  for (const std::string& line : Lines(list)) {
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
               "no line holds a line break or a NUL");
    joined += line + "\r\n";
  }
  FUZZ_CHECK(list.Text() == joined, "the whole text is every line with CR LF");
  LineList again;
  again.SetText(list.Text());
  FUZZ_CHECK(Lines(again) == Lines(list), "setting the whole text again gives the same lines");
}

// The first line up to its first '=' is a key to look up and write, the rest
// of that line the value written.
void CheckKeyedLines(const LineList& list) {
  if (list.Count() == 0) return;
  const std::string& first = list.Line(0);
  const size_t eq = first.find('=');
  if (eq == std::string::npos) return;
  const std::string key = first.substr(0, eq + 1);
  const std::string value = first.substr(eq + 1);

  const int found = foko::FindKeyLine(list, key);
  FUZZ_CHECK(found >= 0, "the line the key came from holds it");
  FUZZ_CHECK(list.Line(found).find(key) != std::string::npos, "the found line holds the key");
  for (int i = found + 1; i < list.Count(); ++i)
    FUZZ_CHECK(list.Line(i).find(key) == std::string::npos, "no later line holds the key");
  const std::string& line = list.Line(found);
  FUZZ_CHECK(foko::ReadKeyValue(list, key, "?") == line.substr(line.find(key) + key.size()),
             "the value is the rest of the last line after the key");

  LineList written = list;
  foko::WriteKeyValue(written, key, value);
  FUZZ_CHECK(written.Count() == list.Count(), "an existing key is replaced in place");
  for (int i = 0; i < list.Count(); ++i) {
    if (i == found)
      FUZZ_CHECK(written.Line(i) == key + value, "the key's line is the key and the value");
    else
      FUZZ_CHECK(written.Line(i) == list.Line(i), "other lines stay");
  }
  FUZZ_CHECK(foko::ReadKeyValue(written, key, "?") == value, "what was written reads back");

  const std::string missing = key + "\x01";
  if (foko::FindKeyLine(list, missing) < 0) {
    LineList appended = list;
    foko::WriteKeyValue(appended, missing, value);
    FUZZ_CHECK(appended.Count() == list.Count() + 1, "a new key appends one line");
    FUZZ_CHECK(appended.Line(list.Count()) == missing + value, "the new line is key and value");
    FUZZ_CHECK(foko::ReadKeyValue(appended, missing, "?") == value, "the new key reads back");
  }
}

// Loading, then the dialog's OK without changes: write the 18 keys, save,
// and the next start loads the same styles without an error box.
void CheckStylesRoundTrip(const LineList& loaded) {
  foko::RecordingReporter reporter;
  foko::StyleSet styles = foko::DefaultStyles;
  foko::NaborOpen(loaded, styles, reporter);
  // Only a colour or a width beyond int64 raises a box, once for each.
  FUZZ_CHECK(reporter.boxes.size() <= 12, "at most one box for each number key");

  LineList saved = loaded;
  foko::WriteStyleKeys(saved, styles);
  FUZZ_CHECK(saved.Count() >= loaded.Count() && saved.Count() <= loaded.Count() + 18,
             "writing the keys appends at most the missing ones");
  for (int i = 0; i < loaded.Count(); ++i) {
    if (!HoldsSettingsKey(loaded.Line(i)))
      FUZZ_CHECK(saved.Line(i) == loaded.Line(i), "a line without a key stays in its place");
  }

  LineList reloaded;
  reloaded.SetText(saved.Text());
  FUZZ_CHECK(Lines(reloaded) == Lines(saved), "the saved text loads as the same lines");
  foko::RecordingReporter again;
  foko::StyleSet restyled{};
  foko::NaborOpen(reloaded, restyled, again);
  FUZZ_CHECK(again.boxes.empty(), "written keys hold valid numbers");
  FUZZ_CHECK(restyled == styles, "the styles survive a save and a new start");

  LineList twice = reloaded;
  foko::WriteStyleKeys(twice, restyled);
  FUZZ_CHECK(twice.Text() == reloaded.Text(), "saving again changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LineList list;
  list.SetText(text);
  CheckWholeText(list);
  CheckKeyedLines(list);
  CheckStylesRoundTrip(list);
  return 0;
}
