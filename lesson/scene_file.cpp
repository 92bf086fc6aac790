#include "lesson/scene_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "util/excerpt.h"
#include "util/files.h"
#include "util/program.h"

namespace foko {
namespace {

constexpr std::string_view kSignatureKey = "fokorama-scene";
constexpr std::string_view kFirstFormat = "1";
constexpr std::string_view kFormat = "2";  // the one written
// Format 2's last line: without it the file was cut short.
constexpr std::string_view kEndKey = "end";
constexpr std::string_view kEndValue = "fokorama-scene";
constexpr std::string_view kTextSuffix = "-text";  // an edit that holds no number
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kCutShort = "сцена в нём не целиком";

// Quotes a text of the program's own: a key, a path.
std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

size_t Utf8Length(std::string_view text, size_t i) {
  return Utf8At(text, i).length;
}

// Whether text[i…], the end of the text, is the beginning of a valid UTF-8
// character that the end cuts off. Only the second byte of a character can
// make it invalid, so trying every second byte and padding the rest decides.
bool CharacterCutAt(std::string_view text, size_t i) {
  const std::string_view rest = text.substr(i);
  if (rest.empty() || rest.size() > 3) return false;
  for (int second = 0x80; second <= 0xBF; ++second) {
    std::string whole(rest);
    if (whole.size() == 1) whole += static_cast<char>(second);
    whole.append(4 - whole.size(), '\x80');
    if (Utf8Length(whole, 0) > rest.size()) return true;
  }
  return false;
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
    if (n == 0) {
      if (CharacterCutAt(bytes, i))
        return "файл обрывается посреди символа UTF-8, " + std::string(kCutShort);
      return "текст файла не в кодировке UTF-8";
    }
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

// text, a number as TextToFloat reads it with separator from, with its
// decimal separator (if it has one) turned into to and nothing else changed.
std::string WithSeparator(std::string_view text, char from, char to) {
  std::string out(text);
  size_t i = out.find_first_not_of(kBlanks);
  if (i == std::string::npos) return out;
  if (out[i] == '+' || out[i] == '-') ++i;
  while (i < out.size() && out[i] >= '0' && out[i] <= '9') ++i;
  if (i < out.size() && out[i] == from) out[i] = to;
  return out;
}

bool IsNumber(std::string_view text, char decimalSeparator) {
  return TextToFloat(text, decimalSeparator).has_value();
}

// One key of the file: how its value is written and read. A key may have an
// alternative, another key for the same control (an edit's number or text):
// a file holds exactly one key of each slot.
struct Field {
  std::string key;
  int slot = 0;
  // The value, or nothing when the slot's other key is written.
  std::function<std::optional<std::string>(const SavedScene&, char separator)> write;
  // Stores the value; false, with why set, when it is not one.
  std::function<bool(std::string_view value, char separator, SavedScene&, std::string& why)> read;
};

Field Choice(std::string key, std::string_view no, std::string_view yes, bool SceneControls::*down,
             bool SceneControls::*up) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s, char) { return std::string(s.controls.*down ? yes : no); };
  f.read = [=, key = f.key](std::string_view value, char, SavedScene& s, std::string& why) {
    value = Trimmed(value);
    if (value != no && value != yes) {
      why = key + " может быть только " + std::string(no) + " или " + std::string(yes) + ", а не " +
            Excerpt(value);
      return false;
    }
    s.controls.*down = value == yes;
    if (up) s.controls.*up = value != yes;
    return true;
  };
  return f;
}

// Format 1: the edit's text exactly as typed.
Field TypedEdit(std::string key, std::string SceneControls::*text) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s, char) { return s.controls.*text; };
  f.read = [=](std::string_view value, char, SavedScene& s, std::string&) {
    s.controls.*text = EditText(value);
    return true;
  };
  return f;
}

// Format 2: an edit that holds a number, written with a point.
Field NumberEdit(std::string key, std::string SceneControls::*text) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s, char separator) -> std::optional<std::string> {
    const std::string& typed = s.controls.*text;
    if (!IsNumber(typed, separator)) return std::nullopt;
    return WithSeparator(typed, separator, '.');
  };
  f.read = [=, key = f.key](std::string_view value, char separator, SavedScene& s,
                            std::string& why) {
    if (!IsNumber(value, '.')) {
      why = key + " — число, записанное с точкой, а не " + Excerpt(Trimmed(value)) +
            "; текст, который не число, пишут под ключом " + key + std::string(kTextSuffix);
      return false;
    }
    s.controls.*text = EditText(WithSeparator(value, '.', separator));
    return true;
  };
  return f;
}

// Format 2: an edit that holds no number, its text exactly as typed.
Field TextEdit(std::string key, std::string SceneControls::*text) {
  Field f = TypedEdit(std::move(key), text);
  f.write = [=](const SavedScene& s, char separator) -> std::optional<std::string> {
    const std::string& typed = s.controls.*text;
    if (IsNumber(typed, separator)) return std::nullopt;
    return typed;
  };
  return f;
}

Field Whole(std::string key, int lo, int hi, std::function<int&(SavedScene&)> slot) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s, char) {
    SavedScene copy = s;
    return std::to_string(slot(copy));
  };
  f.read = [=, key = f.key](std::string_view value, char, SavedScene& s, std::string& why) {
    const std::optional<int> v = ClampedInteger(value, lo, hi);
    if (!v) {
      why = key + " — целое число, а не " + Excerpt(Trimmed(value));
      return false;
    }
    slot(s) = *v;
    return true;
  };
  return f;
}

Field Box(std::string key, Check box, std::string_view yes, std::string_view no) {
  Field f;
  f.key = std::move(key);
  f.write = [=](const SavedScene& s, char) {
    return std::string(s.controls.checks[box] ? yes : no);
  };
  f.read = [=, key = f.key](std::string_view value, char, SavedScene& s, std::string& why) {
    value = Trimmed(value);
    if (value != yes && value != no) {
      why = key + " может быть только " + std::string(yes) + " (отмечен) или " + std::string(no) +
            ", а не " + Excerpt(value);
      return false;
    }
    s.controls.checks[box] = value == yes;
    return true;
  };
  return f;
}

// Gives each field but an edit's text key a slot of its own.
std::vector<Field> InSlots(std::vector<Field> fields) {
  int slot = -1;
  for (Field& f : fields) {
    if (!f.key.ends_with(kTextSuffix)) ++slot;
    f.slot = slot;
  }
  return fields;
}

Field Lens() {
  return Choice("lens", "converging", "diverging", &SceneControls::SpeedButton2Down, nullptr);
}
Field Object() {
  return Choice("object", "segment", "point", &SceneControls::SpeedButton4Down,
                &SceneControls::SpeedButton3Down);
}
Field Slider(std::string key, int SceneControls::*position, int hi) {
  return Whole(std::move(key), 0, hi, [=](SavedScene& s) -> int& { return s.controls.*position; });
}
Field Zoom() {
  return Whole("zoom", INT_MIN, INT_MAX, [](SavedScene& s) -> int& { return s.zoom; });
}

// Format 1's keys, named after the window's controls.
const std::vector<Field>& FirstFields() {
  static const std::vector<Field> fields = InSlots([] {
    std::vector<Field> f{Lens(), Object()};
    f.push_back(TypedEdit("Edit1", &SceneControls::Edit1));
    f.push_back(TypedEdit("Edit2", &SceneControls::Edit2));
    f.push_back(TypedEdit("Edit3", &SceneControls::Edit3));
    f.push_back(Slider("TrackBar1", &SceneControls::TrackBar1, kDistanceMax));
    f.push_back(Slider("TrackBar2", &SceneControls::TrackBar2, kHeightMax));
    f.push_back(Slider("TrackBar3", &SceneControls::TrackBar3, kHeightMax));
    for (const Check box : kChecks)
      f.push_back(Box("CheckBox" + std::to_string(static_cast<int>(box)), box, "1", "0"));
    f.push_back(Zoom());
    return f;
  }());
  return fields;
}

// Format 2's keys, named after what they set, in the order they are written.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = InSlots([] {
    std::vector<Field> f{Lens(), Object()};
    const auto edit = [&](const std::string& key, std::string SceneControls::*text) {
      f.push_back(NumberEdit(key, text));
      f.push_back(TextEdit(key + std::string(kTextSuffix), text));
    };
    edit("focal-length", &SceneControls::Edit1);
    edit("scale", &SceneControls::Edit2);
    edit("decimals", &SceneControls::Edit3);
    f.push_back(Slider("distance", &SceneControls::TrackBar1, kDistanceMax));
    f.push_back(Slider("height-h1", &SceneControls::TrackBar2, kHeightMax));
    f.push_back(Slider("height-h3", &SceneControls::TrackBar3, kHeightMax));
    for (const Check box : {Check::Ray1, Check::Ray2, Check::Ray3, Check::Ray4, Check::Ray5})
      f.push_back(Box("rays-" + std::to_string(static_cast<int>(box)), box, "yes", "no"));
    f.push_back(Box("point-o", Check::PointO, "yes", "no"));
    f.push_back(Box("labels-ab", Check::LabelsAB, "yes", "no"));
    f.push_back(Box("points-c", Check::PointC, "yes", "no"));
    f.push_back(Box("points-d", Check::PointD, "yes", "no"));
    f.push_back(Box("labels-a1b1", Check::LabelsA1B1, "yes", "no"));
    f.push_back(Zoom());
    return f;
  }());
  return fields;
}

// The key and the value of a line, or nothing when it has no '='.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
  const size_t at = line.find('=');
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{Trimmed(line.substr(0, at)), line.substr(at + 1)};
}

bool IsEndLine(std::string_view line) {
  const auto kv = KeyValue(line);
  return kv && kv->first == kEndKey && Trimmed(kv->second) == kEndValue;
}

std::string EndLine() {
  return std::string(kEndKey) + "=" + std::string(kEndValue);
}

// Whether a whole line break ends the bytes: a lone CR ends a file only when
// its lines do not end with CR LF, else it is a CR LF cut in two.
bool EndsWithLineBreak(std::string_view bytes) {
  if (bytes.ends_with('\n')) return true;
  return bytes.ends_with('\r') && bytes.find("\r\n") == std::string_view::npos;
}

}  // namespace

SceneReadResult ReadSceneFile(std::string_view bytes, char decimalSeparator) {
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
  const auto comment = [&](int i) { return blank(i) || Trimmed(lines.Line(i)).front() == '#'; };
  bool empty = true;
  for (int i = 0; i < lines.Count() && empty; ++i) empty = blank(i);
  if (empty) return fail("файл пуст");
  // A file cut short ends without a line break, often inside a line.
  const bool cut = !bytes.ends_with('\n') && !bytes.ends_with('\r');
  const std::string cutShort = "; возможно, файл записан не до конца";
  const std::string signature = std::string(kSignatureKey) + "=";

  const std::string& first = lines.Line(0);
  // Cut inside the first line: the text so far could still become one.
  if (cut && lines.Count() == 1 && signature.starts_with(first))
    return fail("файл обрывается, " + std::string(kCutShort));
  const size_t eq = first.find('=');
  if (eq == std::string::npos || Trimmed(std::string_view(first).substr(0, eq)) != kSignatureKey)
    return fail("это не сцена Фокорамы: первая строка не " +
                Quoted(signature + std::string(kFirstFormat)) + " и не " +
                Quoted(signature + std::string(kFormat)));
  const std::string_view format = Trimmed(std::string_view(first).substr(eq + 1));
  if (format != kFirstFormat && format != kFormat)
    return fail("сцена записана в формате " + Excerpt(format) +
                ", а эта версия программы знает только форматы " + std::string(kFirstFormat) +
                " и " + std::string(kFormat));
  const bool firstFormat = format == kFirstFormat;

  // Format 2 ends with its end line and a line break; after them may come
  // only what a reader skips anyway.
  int last = lines.Count() - 1;  // the scene's last line
  if (!firstFormat) {
    int end = 1;
    while (end < lines.Count() && !IsEndLine(lines.Line(end))) ++end;
    if (end == lines.Count())
      return fail("файл обрывается, " + std::string(kCutShort) + ": нет последней строки " +
                  Quoted(EndLine()));
    if (end == lines.Count() - 1 && !EndsWithLineBreak(bytes))
      return fail("файл обрывается, " + std::string(kCutShort) + ": после строки " +
                  Quoted(EndLine()) + " нет перевода строки");
    for (int i = end + 1; i < lines.Count(); ++i) {
      if (!comment(i))
        return fail("строка " + std::to_string(i + 1) + " " + Excerpt(Trimmed(lines.Line(i))) +
                    " стоит после конца сцены, строки " + Quoted(EndLine()));
    }
    last = end - 1;
  }

  SavedScene scene;
  const std::vector<Field>& fields = firstFormat ? FirstFields() : Fields();
  const size_t slots = static_cast<size_t>(fields.back().slot) + 1;
  std::vector<int> seenAt(slots, 0);                  // the line of each slot's key, from 1
  std::vector<const Field*> seenKey(slots, nullptr);  // and which key it was
  for (int i = 1; i <= last; ++i) {
    if (comment(i)) continue;
    const std::string_view line = lines.Line(i);
    const std::string lineNo = std::to_string(i + 1);
    const auto kv = KeyValue(line);
    if (!kv) {
      if (cut && i == lines.Count() - 1)
        return fail("файл обрывается на строке " + lineNo + " " + Excerpt(Trimmed(line)) +
                    cutShort);
      return fail("строка " + lineNo + " " + Excerpt(Trimmed(line)) + " не вида ключ=значение");
    }
    const std::string_view key = kv->first, value = kv->second;
    if (!firstFormat && key == kEndKey)
      return fail("в строке " + lineNo + " " + std::string(kEndKey) + " может быть только " +
                  std::string(kEndValue) + ", а не " + Excerpt(Trimmed(value)));
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.key == key; });
    if (field == fields.end()) continue;  // a newer program's key
    const auto slot = static_cast<size_t>(field->slot);
    if (seenAt[slot]) {
      if (seenKey[slot] == &*field)
        return fail("ключ " + Quoted(key) + " записан дважды: в строках " +
                    std::to_string(seenAt[slot]) + " и " + lineNo);
      return fail("ключи " + Quoted(seenKey[slot]->key) + " и " + Quoted(key) +
                  " задают одно и то же поле, а записаны оба: в строках " +
                  std::to_string(seenAt[slot]) + " и " + lineNo);
    }
    seenAt[slot] = i + 1;
    seenKey[slot] = &*field;
    std::string why;
    if (!field->read(value, decimalSeparator, scene, why))
      return fail("в строке " + lineNo + " " + why);
  }
  for (const Field& f : fields) {
    if (seenAt[static_cast<size_t>(f.slot)]) continue;
    return fail("в файле нет строки " + Quoted(f.key + "=…") + (firstFormat ? cutShort : ""));
  }
  return {scene, {}};
}

LineList WriteSceneFile(const SavedScene& scene, char decimalSeparator) {
  LineList list;
  list.Append(std::string(kSignatureKey) + "=" + std::string(kFormat));
  list.Append("# Сцена программы " + std::string(kProgramName) +
              ": ключ=значение, по одному в строке");
  list.Append("# Дробные числа — с точкой: 7.5; последняя строка — " + EndLine());
  for (const Field& f : Fields())
    if (const auto value = f.write(scene, decimalSeparator)) list.Append(f.key + "=" + *value);
  list.Append(EndLine());
  return list;
}

std::string OpenSceneMessage(std::string_view name, std::string_view reason) {
  return "Не удалось открыть сцену " + PathExcerpt(name) + ": " + std::string(reason) + ".";
}

SceneFileResult LoadSceneFile(const std::string& path, char decimalSeparator, SavedScene& scene) {
  const auto fail = [&](std::string_view reason) {
    return SceneFileResult{false, OpenSceneMessage(path, reason)};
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
      return fail(kSceneTooLarge);
    case ReadStatus::Failed:
      return fail("файл не удаётся прочитать");
  }
  SceneReadResult read = ReadSceneFile(bytes, decimalSeparator);
  if (!read.scene) return fail(read.reason);
  scene = *read.scene;
  return {};
}

SceneFileResult SaveSceneFile(const SavedScene& scene, char decimalSeparator,
                              const std::string& path) {
  std::string reason;
  if (SaveTextFile(WriteSceneFile(scene, decimalSeparator), path, &reason)) return {};
  std::string text = "Не удалось сохранить сцену в файл " + PathExcerpt(path);
  if (!reason.empty()) text += ": " + reason;
  return {false, text + "."};
}

}  // namespace foko
