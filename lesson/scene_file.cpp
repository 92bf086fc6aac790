#include "lesson/scene_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "util/files.h"
#include "util/program.h"

namespace foko {
namespace {

constexpr std::string_view kSignatureKey = "fokorama-scene";
constexpr std::string_view kFormat = "1";
constexpr std::string_view kBlanks = " \t";

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The length of the UTF-8 sequence at text[i], or 0 when it is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
size_t Utf8Length(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0, least = 0;
  if ((b & 0xE0) == 0xC0) {
    n = 2, cp = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, cp = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Why the bytes are no text a person wrote, or nothing when they are.
std::optional<std::string> NotText(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
      return "в файле есть двоичные данные, это не текст";
  }
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = Utf8Length(bytes, i);
    if (n == 0) return "текст файла не в кодировке UTF-8";
    i += n;
  }
  return std::nullopt;
}

// The text cut after kEditMaxLength UTF-16 units, never inside a character.
std::string EditText(std::string_view value) {
  size_t units = 0, i = 0;
  while (i < value.size()) {
    const size_t n = Utf8Length(value, i);
    const size_t u = n == 4 ? 2 : 1;
    if (units + u > static_cast<size_t>(kEditMaxLength)) break;
    units += u;
    i += n;
  }
  return std::string(value.substr(0, i));
}

// A whole number, optional sign and decimal digits between blanks, clamped
// to lo … hi however many digits it has; nothing when it is no number.
std::optional<int> ClampedInteger(std::string_view text, int lo, int hi) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int64_t magnitude = 0;
  for (const char c : text)
    magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), INT64_C(1) << 40);
  const int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<int64_t>(value, lo, hi));
}

// One key of the file: how its value is written and read.
struct Field {
  std::string key;
  std::function<std::string(const SavedScene&)> write;
  // Stores the value; false, with why set, when it is not one.
  std::function<bool(std::string_view value, SavedScene&, std::string& why)> read;
};

Field Choice(std::string key, std::string_view no, std::string_view yes, bool SceneControls::*down,
             bool SceneControls::*up) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s) { return std::string(s.controls.*down ? yes : no); };
  f.read = [=, key = f.key](std::string_view value, SavedScene& s, std::string& why) {
    value = Trimmed(value);
    if (value != no && value != yes) {
      why = key + " может быть только " + std::string(no) + " или " + std::string(yes) + ", а не " +
            Quoted(value);
      return false;
    }
    s.controls.*down = value == yes;
    if (up) s.controls.*up = value != yes;
    return true;
  };
  return f;
}

Field Edit(std::string key, std::string SceneControls::*text) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s) { return s.controls.*text; };
  f.read = [=](std::string_view value, SavedScene& s, std::string&) {
    s.controls.*text = EditText(value);
    return true;
  };
  return f;
}

Field Whole(std::string key, int lo, int hi, std::function<int&(SavedScene&)> slot) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s) {
    SavedScene copy = s;
    return std::to_string(slot(copy));
  };
  f.read = [=, key = f.key](std::string_view value, SavedScene& s, std::string& why) {
    const std::optional<int> v = ClampedInteger(value, lo, hi);
    if (!v) {
      why = key + " — целое число, а не " + Quoted(Trimmed(value));
      return false;
    }
    slot(s) = *v;
    return true;
  };
  return f;
}

Field Box(Check box) {
  Field f;
  f.key = "CheckBox" + std::to_string(static_cast<int>(box));
  f.write = [box](const SavedScene& s) { return std::string(s.controls.checks[box] ? "1" : "0"); };
  f.read = [box, key = f.key](std::string_view value, SavedScene& s, std::string& why) {
    value = Trimmed(value);
    if (value != "0" && value != "1") {
      why = key + " может быть только 1 (отмечен) или 0, а не " + Quoted(value);
      return false;
    }
    s.controls.checks[box] = value == "1";
    return true;
  };
  return f;
}

// In the order they are written.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = [] {
    std::vector<Field> f;
    f.push_back(
        Choice("lens", "converging", "diverging", &SceneControls::SpeedButton2Down, nullptr));
    f.push_back(Choice("object", "segment", "point", &SceneControls::SpeedButton4Down,
                       &SceneControls::SpeedButton3Down));
    f.push_back(Edit("Edit1", &SceneControls::Edit1));
    f.push_back(Edit("Edit2", &SceneControls::Edit2));
    f.push_back(Edit("Edit3", &SceneControls::Edit3));
    f.push_back(Whole("TrackBar1", 0, kDistanceMax,
                      [](SavedScene& s) -> int& { return s.controls.TrackBar1; }));
    f.push_back(Whole("TrackBar2", 0, kHeightMax,
                      [](SavedScene& s) -> int& { return s.controls.TrackBar2; }));
    f.push_back(Whole("TrackBar3", 0, kHeightMax,
                      [](SavedScene& s) -> int& { return s.controls.TrackBar3; }));
    for (const Check box : kChecks) f.push_back(Box(box));
    f.push_back(Whole("zoom", INT_MIN, INT_MAX, [](SavedScene& s) -> int& { return s.zoom; }));
    return f;
  }();
  return fields;
}

}  // namespace

SceneReadResult ReadSceneFile(std::string_view bytes) {
  const auto fail = [](std::string reason) { return SceneReadResult{std::nullopt, reason}; };
  if (bytes.size() > kSceneFileMaxBytes)
    return fail("файл больше 1 МБ, сцена так велика не бывает");
  if (const auto why = NotText(bytes)) return fail(*why);
  // Notepad and some other editors put a byte order mark in front.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  LineList lines;
  lines.SetText(bytes);
  const auto blank = [&](int i) { return Trimmed(lines.Line(i)).empty(); };
  bool empty = true;
  for (int i = 0; i < lines.Count() && empty; ++i) empty = blank(i);
  if (empty) return fail("файл пуст");
  // A file cut short ends without a line break, often inside a line.
  const bool cut = !bytes.ends_with('\n') && !bytes.ends_with('\r');
  const std::string cutShort = "; возможно, файл записан не до конца";

  const std::string& first = lines.Line(0);
  const size_t eq = first.find('=');
  if (eq == std::string::npos || Trimmed(std::string_view(first).substr(0, eq)) != kSignatureKey)
    return fail("это не сцена Фокорамы: первая строка не " +
                Quoted(std::string(kSignatureKey) + "=" + std::string(kFormat)));
  const std::string_view format = Trimmed(std::string_view(first).substr(eq + 1));
  if (format != kFormat)
    return fail("сцена записана в формате " + Quoted(format) +
                ", а эта версия программы знает только формат " + std::string(kFormat));

  SavedScene scene;
  const std::vector<Field>& fields = Fields();
  std::vector<int> seenAt(fields.size(), 0);  // the line of each key, from 1
  for (int i = 1; i < lines.Count(); ++i) {
    const std::string_view line = lines.Line(i);
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    const std::string lineNo = std::to_string(i + 1);
    const size_t at = line.find('=');
    if (at == std::string_view::npos) {
      if (cut && i == lines.Count() - 1)
        return fail("файл обрывается на строке " + lineNo + " " + Quoted(trimmed) + cutShort);
      return fail("строка " + lineNo + " " + Quoted(trimmed) + " не вида ключ=значение");
    }
    const std::string_view key = Trimmed(line.substr(0, at));
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.key == key; });
    if (field == fields.end()) continue;  // a newer program's key
    int& seen = seenAt[static_cast<size_t>(field - fields.begin())];
    if (seen)
      return fail("ключ " + Quoted(key) + " записан дважды: в строках " + std::to_string(seen) +
                  " и " + lineNo);
    seen = i + 1;
    std::string why;
    if (!field->read(line.substr(at + 1), scene, why))
      return fail("в строке " + lineNo + " " + why);
  }
  for (size_t k = 0; k < fields.size(); ++k)
    if (!seenAt[k]) return fail("в файле нет строки " + Quoted(fields[k].key + "=…") + cutShort);
  return {scene, {}};
}

LineList WriteSceneFile(const SavedScene& scene) {
  LineList list;
  list.Append(std::string(kSignatureKey) + "=" + std::string(kFormat));
  list.Append("# Сцена программы " + std::string(kProgramName) +
              ": ключ=значение, по одному в строке");
  for (const Field& f : Fields()) list.Append(f.key + "=" + f.write(scene));
  return list;
}

SceneFileResult LoadSceneFile(const std::string& path, SavedScene& scene) {
  const auto fail = [&](const std::string& reason) {
    return SceneFileResult{false, "Не удалось открыть сцену " + Quoted(path) + ": " + reason + "."};
  };
  std::string bytes;
  switch (ReadFileUpTo(path, kSceneFileMaxBytes, bytes)) {
    case ReadStatus::Read:
      break;
    case ReadStatus::Missing:
      return fail("такого файла нет");
    case ReadStatus::NotAFile:
      return fail("это не файл, а папка или устройство");
    case ReadStatus::Denied:
      return fail("нет прав на чтение файла");
    case ReadStatus::TooLarge:
      return fail("файл больше 1 МБ, сцена так велика не бывает");
    case ReadStatus::Failed:
      return fail("файл не удаётся прочитать");
  }
  SceneReadResult read = ReadSceneFile(bytes);
  if (!read.scene) return fail(read.reason);
  scene = *read.scene;
  return {};
}

SceneFileResult SaveSceneFile(const SavedScene& scene, const std::string& path) {
  std::string reason;
  if (SaveTextFile(WriteSceneFile(scene), path, &reason)) return {};
  std::string text = "Не удалось сохранить сцену в файл " + Quoted(path);
  if (!reason.empty()) text += ": " + reason;
  return {false, text + "."};
}

}  // namespace foko
