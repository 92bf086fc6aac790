/*
 * Reads a page's JSON message into a ClientMessage and writes the server's replies.
 * ParseClientMessage checks the size, then the JSON shape, then dispatches on "type". Each type's
 * reader demands an exact key set through HasKeys before it reads any field, and every failure
 * returns a ParsedMessage with no message and the reason. The writers build QJsonObjects,
 * serialize them through Compact and pass strings through Q; StateObject is shared by "joined" and
 * "state". StatusName and StatusText map each Status to its protocol name and the text the page
 * shows.
 */
#include "classroom/message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>
#include <cmath>

namespace foko {
namespace {

bool IsToken(const QString& s) {
  // Length must be exactly kTokenLength, and only the digits and lowercase a–f are allowed, so an
  // uppercase hex digit is refused.
  if (s.size() != static_cast<qsizetype>(kTokenLength)) return false;
  for (const QChar c : s)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

// A string field of at most maxBytes UTF-8 bytes.
std::optional<std::string> StringField(const QJsonObject& o, const char* key,
                                       std::size_t maxBytes) {
  const QJsonValue v = o.value(QLatin1String(key));
  // An absent key reads as undefined, which is not a string, so a missing field fails here as
  // well.
  if (!v.isString()) return std::nullopt;
  // Qt's parser drops a leading byte order mark from a string without
  // escapes and keeps it in one with them; dropping every leading one reads
  // both alike.
  QString text = v.toString();
  qsizetype marks = 0;
  while (marks < text.size() && text[marks] == QChar(0xFEFF)) ++marks;
  std::string s = text.remove(0, marks).toStdString();
  // The byte limit is measured after the marks are removed and after conversion to UTF-8.
  if (s.size() > maxBytes) return std::nullopt;
  return s;
}

std::optional<std::string> TokenField(const QJsonObject& o) {
  const QJsonValue v = o.value(QLatin1String("token"));
  if (!v.isString() || !IsToken(v.toString())) return std::nullopt;
  return v.toString().toStdString();
}

std::optional<double> Coordinate(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  // isDouble holds for every JSON number, whole numbers included.
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  // Exactly kMaxCoordinate still passes; infinities from overflowing literals are refused.
  if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return std::nullopt;
  return d;
}

// Exactly these keys besides "type".
bool HasKeys(const QJsonObject& o, std::initializer_list<const char*> keys) {
  // The size counts "type" as well. With the caller having found "type" already, an equal size
  // with every listed key present leaves no room for an extra key. Example: a join needs exactly
  // {"type","code","name"}, size 3.
  if (o.size() != static_cast<qsizetype>(keys.size()) + 1) return false;
  for (const char* key : keys)
    if (!o.contains(QLatin1String(key))) return false;
  return true;
}

ParsedMessage Refuse(Status status) {
  return {std::nullopt, status};
}

ParsedMessage ParseAnswer(const QJsonObject& o) {
  const bool none = o.contains(QLatin1String("none"));
  // A "none" key decides the form: when it is present, HasKeys below refuses any x, y or scale
  // beside it.
  const bool scaled = !none && o.contains(QLatin1String("scale"));
  if (!(none     ? HasKeys(o, {"token", "task", "none"})
        : scaled ? HasKeys(o, {"token", "task", "x", "y", "scale"})
                 : HasKeys(o, {"token", "task", "x", "y"})))
    return Refuse(Status::BadField);
  AnswerMessage m;
  const std::optional<std::string> token = TokenField(o);
  if (!token) return Refuse(Status::BadField);
  m.token = *token;
  const QJsonValue task = o.value(QLatin1String("task"));
  // A task that is not a number becomes 0 and so fails the range test. The trunc comparison
  // refuses fractions such as 2.5.
  const double number = task.isDouble() ? task.toDouble() : 0;
  if (!(number >= 1 && number <= kMaxTaskNumber && number == std::trunc(number)))
    return Refuse(Status::BadField);
  m.task = static_cast<int>(number);
  if (none) {
    // Only the literal true is accepted; false, 1 or "true" are refused.
    if (o.value(QLatin1String("none")) != QJsonValue(true)) return Refuse(Status::BadField);
  } else {
    const std::optional<double> x = Coordinate(o, "x"), y = Coordinate(o, "y");
    if (!x || !y) return Refuse(Status::BadField);
    m.answer.mark = ScenePoint{*x, *y};
    if (scaled) {
      const QJsonValue v = o.value(QLatin1String("scale"));
      // A missing or non-number scale becomes 0 and fails, and 0 or negative values are refused.
      const double scale = v.isDouble() ? v.toDouble() : 0;
      if (!(scale > 0 && scale <= kMaxAnswerScale)) return Refuse(Status::BadField);
      m.answer.scale = scale;
    }
  }
  return {m, Status::Ok};
}

QJsonValue PointJson(const std::optional<ScenePoint>& p) {
  // A missing point is written as JSON null.
  if (!p) return QJsonValue::Null;
  return QJsonObject{{"x", p->x}, {"y", p->y}};
}

std::string_view KindName(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::Right:
      return "right";
    case VerdictKind::RightNone:
      return "right-none";
    case VerdictKind::WrongPlace:
      return "wrong-place";
    case VerdictKind::WrongKind:
      return "wrong-kind";
    case VerdictKind::NoImage:
      return "no-image";
    case VerdictKind::ImageMissed:
      break;
  }
  // ImageMissed, and any value outside the listed cases, ends here.
  return "image-missed";
}

// UTF-8 to a QString as it is: QString::fromUtf8 would drop a leading byte
// order mark, and a message must be written as it was read.
QString Q(std::string_view s) {
  // ConvertInitialBom keeps a leading U+FEFF as a character instead of dropping it, so text
  // written out matches what was read.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
}

// The task as the page draws its question: the controls by the names the
// scene files use, and the area they were chosen for.
QJsonObject TaskJson(const ClassTask& t) {
  const SceneControls& c = t.task.controls;
  QJsonArray checks;
  // The array has one boolean per kChecks entry, in kChecks order.
  for (const Check box : kChecks) checks.append(c.checks[box]);
  QJsonObject task{
      {"number", t.number},
      {"revealed", t.revealed},
      {"lens", c.SpeedButton2Down ? "diverging" : "converging"},
      {"object", c.SpeedButton4Down ? "point" : "segment"},
      {"Edit1", Q(c.Edit1)},
      {"Edit2", Q(c.Edit2)},
      {"Edit3", Q(c.Edit3)},
      {"TrackBar1", c.TrackBar1},
      {"TrackBar2", c.TrackBar2},
      {"TrackBar3", c.TrackBar3},
      {"checks", checks},
      {"area", QJsonObject{{"width", t.areaWidth}, {"height", t.areaHeight}}},
  };
  // Where the image is, only once the teacher has shown it.
  if (t.revealed) task.insert("image", PointJson(t.image));
  return task;
}

QJsonObject StateObject(const StudentView& view) {
  QJsonObject state{{"type", "state"}, {"name", Q(view.name)}};
  // No current task is sent as null, not as a missing key.
  state.insert("task", view.task ? QJsonValue(TaskJson(*view.task)) : QJsonValue::Null);
  QJsonValue answer = QJsonValue::Null;
  if (view.answer) {
    // An answer with a mark is {"x","y"} and one without a mark is {"none": true}; no answer at
    // all stays null.
    answer = view.answer->mark ? PointJson(view.answer->mark) : QJsonObject{{"none", true}};
  }
  state.insert("answer", answer);
  QJsonValue verdict = QJsonValue::Null;
  if (view.verdict) {
    QJsonArray lines;
    for (const std::string& line : view.verdict->lines) lines.append(Q(line));
    // "right" comes from the verdict's own right() and "kind" from KindName, and the text lines go
    // in order.
    verdict = QJsonObject{{"right", view.verdict->verdict.right()},
                          {"kind", Q(KindName(view.verdict->verdict.kind))},
                          {"lines", lines}};
  }
  state.insert("verdict", verdict);
  return state;
}

std::string Compact(const QJsonObject& o) {
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

ParsedMessage ParseClientMessage(std::string_view bytes, std::size_t maxBytes) {
  // Checked on the raw bytes, so an oversized message never reaches the JSON parser.
  if (bytes.size() > maxBytes) return Refuse(Status::TooLarge);
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(
      QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return Refuse(Status::BadJson);
  const QJsonObject o = doc.object();
  const QJsonValue type = o.value(QLatin1String("type"));
  // A missing or non-string "type" is BadJson, not BadField.
  if (!type.isString()) return Refuse(Status::BadJson);
  const QString t = type.toString();
  if (t == u"join") {
    if (!HasKeys(o, {"code", "name"})) return Refuse(Status::BadField);
    const std::optional<std::string> code = StringField(o, "code", kMaxCodeBytes);
    const std::optional<std::string> name = StringField(o, "name", kMaxNameFieldBytes);
    if (!code || !name) return Refuse(Status::BadField);
    return {JoinMessage{*code, *name}, Status::Ok};
  }
  if (t == u"resume") {
    if (!HasKeys(o, {"token"})) return Refuse(Status::BadField);
    const std::optional<std::string> token = TokenField(o);
    if (!token) return Refuse(Status::BadField);
    return {ResumeMessage{*token}, Status::Ok};
  }
  if (t == u"answer") return ParseAnswer(o);
  // Any other "type" string, including one that differs only in case.
  return Refuse(Status::UnknownType);
}

std::string ClientMessageJson(const ClientMessage& message) {
  QJsonObject o;
  if (const auto* join = std::get_if<JoinMessage>(&message)) {
    o = {{"type", "join"}, {"code", Q(join->code)}, {"name", Q(join->name)}};
  } else if (const auto* resume = std::get_if<ResumeMessage>(&message)) {
    o = {{"type", "resume"}, {"token", Q(resume->token)}};
  } else {
    // Neither of the other alternatives held, so the variant holds an AnswerMessage.
    const auto& answer = std::get<AnswerMessage>(message);
    o = {{"type", "answer"}, {"token", Q(answer.token)}, {"task", answer.task}};
    if (answer.answer.mark) {
      o.insert("x", answer.answer.mark->x);
      o.insert("y", answer.answer.mark->y);
      // A scale of 1 is left out, and a tap without a mark never writes scale.
      if (answer.answer.scale != 1) o.insert("scale", answer.answer.scale);
    } else {
      o.insert("none", true);
    }
  }
  return Compact(o);
}

std::string JoinedJson(const std::string& token, const StudentView& view) {
  QJsonObject o = StateObject(view);
  // This replaces the "state" type set by StateObject.
  o.insert("type", "joined");
  o.insert("token", Q(token));
  return Compact(o);
}

std::string StateJson(const StudentView& view) {
  return Compact(StateObject(view));
}

std::string RefusedJson(Status status) {
  // The name and the text both come from this file's tables for the same status.
  return Compact(
      {{"type", "refused"}, {"status", Q(StatusName(status))}, {"message", Q(StatusText(status))}});
}

std::string EndedJson() {
  return Compact({{"type", "ended"}, {"message", Q(StatusText(Status::Ended))}});
}

// Every status maps to one fixed name; Ended and any unlisted value fall through to "ended".
std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::BadJson:
      return "bad-json";
    case Status::UnknownType:
      return "unknown-type";
    case Status::TooLarge:
      return "too-large";
    case Status::BadField:
      return "bad-field";
    case Status::RateLimited:
      return "rate-limited";
    case Status::WrongCode:
      return "wrong-code";
    case Status::BadName:
      return "bad-name";
    case Status::SessionFull:
      return "session-full";
    case Status::UnknownToken:
      return "unknown-token";
    case Status::NoTask:
      return "no-task";
    case Status::WrongTask:
      return "wrong-task";
    case Status::Answered:
      return "answered";
    case Status::Revealed:
      return "revealed";
    case Status::Ended:
      break;
  }
  return "ended";
}

std::string_view StatusText(Status status) {
  switch (status) {
    case Status::Ok:
      return "";
    case Status::BadJson:
    // All three message-shape failures share one text that tells the student to reload the page.
    case Status::UnknownType:
    case Status::BadField:
      return "Неверное сообщение. Обновите страницу.";
    case Status::TooLarge:
      return "Сообщение слишком длинное.";
    case Status::RateLimited:
      return "Слишком много попыток. Подождите минуту и попробуйте снова.";
    case Status::WrongCode:
      return "Неверный код занятия. Проверьте код на экране.";
    case Status::BadName:
      return "Введите имя: от 1 до 30 букв; можно пробел, дефис и апостроф.";
    case Status::SessionFull:
      return "В занятии больше нет мест.";
    case Status::UnknownToken:
      return "Вы не в этом занятии. Войдите с кодом с экрана.";
    case Status::NoTask:
      return "Задачи еще нет. Подождите.";
    case Status::WrongTask:
      return "Эта задача уже закрыта.";
    case Status::Answered:
      return "Ответ на эту задачу уже принят.";
    case Status::Revealed:
      return "Ответы на эту задачу больше не принимаются.";
    case Status::Ended:
      break;
  }
  // Ended, and any value not listed above, gets the session-over text.
  return "Занятие окончено.";
}

}  // namespace foko
