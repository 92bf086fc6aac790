/*
 * Checks the JSON spoken between the classroom server and the students' pages. ParseClientMessage
 * must read join, resume and answer messages exactly, and must refuse everything else with a
 * Status that says why. ClientMessageJson must write what the parser reads back. StateJson must
 * keep the image's position out of a page's state until the teacher reveals it. The server's own
 * joined, refused and ended messages must carry the expected fields and Russian texts.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "classroom/message.h"
#include "tests/support/class_fixture.h"

namespace foko {
namespace {

using testing::FixedRandom;
using testing::kAreaHeight;
using testing::kAreaWidth;
using testing::StartTask;

// The byte limit passed to every parse. The "over the limit" row builds a name of 4100 bytes to
// pass it.
constexpr std::size_t kLimit = 4096;
// 32 lowercase hex characters, the form the refusal rows break by being shorter, in capitals or
// with a non-hex letter.
const std::string kToken = "0123456789abcdef0123456789abcdef";

// An answer carries either a tap, with x, y and an optional `scale`, or `"none":true`, which
// parses to an empty answer. Numbers may use exponents: `-1e1` reads as -10.
TEST(ParseClientMessage, ReadsTheThreeMessages) {
  struct Row {
    const char* name;
    std::string json;
    ClientMessage message;
  };
  const Row rows[] = {
      {"join", R"({"type":"join","code":"0427","name":"Маша"})", JoinMessage{"0427", "Маша"}},
      {"join, keys in another order and blanks",
       " {\"name\" : \"Петя\", \"type\":\"join\",\"code\":\"1\"} ", JoinMessage{"1", "Петя"}},
      {"resume", R"({"type":"resume","token":")" + kToken + R"("})", ResumeMessage{kToken}},
      {"a tap", R"({"type":"answer","token":")" + kToken + R"(","task":3,"x":7.25,"y":-1e1})",
       AnswerMessage{kToken, 3, {ScenePoint{7.25, -10}}}},
      {"a tap on a picture a quarter of the teacher's",
       R"({"type":"answer","token":")" + kToken + R"(","task":3,"x":7.25,"y":-10,"scale":0.25})",
       AnswerMessage{kToken, 3, {ScenePoint{7.25, -10}, 0.25}}},
      {"no image", R"({"type":"answer","token":")" + kToken + R"(","task":1,"none":true})",
       AnswerMessage{kToken, 1, {}}},
      // Found by fuzz_class_message: Qt's parser keeps a leading byte order
      // mark in a string with escapes and drops it from one without.
      {"a name starting with byte order marks",
       "{\"type\":\"join\",\"code\":\"1\",\"name\":\"\xEF\xBB\xBF\xEF\xBB\xBF"
       "a\"}",
       JoinMessage{"1", "a"}},
      {"the same with an escape",
       "{\"type\":\"join\",\"code\":\"1\",\"name\":\"\xEF\xBB\xBF"
       "a\\u0041\"}",
       JoinMessage{"1", "aA"}},
  };
  for (const Row& row : rows) {
    const ParsedMessage parsed = ParseClientMessage(row.json, kLimit);
    ASSERT_TRUE(parsed.message) << row.name;
    // Round trip: the writer used by test clients must produce JSON that parses back to the same
    // message.
    EXPECT_EQ(*parsed.message, row.message) << row.name;
    // What a test client writes reads back the same.
    EXPECT_EQ(*ParseClientMessage(ClientMessageJson(row.message), kLimit).message, row.message)
        << row.name;
  }
}

TEST(ParseClientMessage, RefusesWithAReason) {
  // Ends with a comma, so each row appends only the fields it tests and the closing brace.
  const std::string answer = R"({"type":"answer","token":")" + kToken + R"(",)";
  struct Row {
    const char* name;
    std::string bytes;
    Status status;
  };
  // The statuses split in this order. TooLarge is decided on size alone. BadJson covers broken
  // syntax, a non-object, a missing or non-string type, and invalid UTF-8. UnknownType covers a
  // type outside the three. BadField covers any other breach: an extra key, a code longer than 16
  // characters, a name over 256 bytes, a task that is not a positive whole number below 1e7,
  // `none` other than true, a tap together with none, half a tap, an x too far, or a scale not
  // above zero or as large as 17.
  const Row rows[] = {
      {"over the limit", R"({"type":"join","code":"1","name":")" + std::string(4100, 'a') + "\"}",
       Status::TooLarge},
      {"empty", "", Status::BadJson},
      {"not JSON", "join 0427 Маша", Status::BadJson},
      {"cut short", R"({"type":"join","code":"0427")", Status::BadJson},
      {"garbage after", R"({"type":"resume","token":")" + kToken + R"("}x)", Status::BadJson},
      {"an array", R"(["join"])", Status::BadJson},
      {"a string", R"("join")", Status::BadJson},
      {"no type", R"({"code":"0427","name":"Маша"})", Status::BadJson},
      {"type not a string", R"({"type":1})", Status::BadJson},
      {"invalid UTF-8", "{\"type\":\"join\",\"code\":\"1\",\"name\":\"\xC3\x28\"}",
       Status::BadJson},
      {"unknown type", R"({"type":"reveal"})", Status::UnknownType},
      {"join without a name", R"({"type":"join","code":"0427"})", Status::BadField},
      {"join with an extra key", R"({"type":"join","code":"1","name":"a","admin":true})",
       Status::BadField},
      {"code a number", R"({"type":"join","code":427,"name":"Маша"})", Status::BadField},
      {"code too long", R"({"type":"join","code":"01234567890123456","name":"a"})",
       Status::BadField},
      {"name over its bytes",
       R"({"type":"join","code":"1","name":")" + std::string(257, 'a') + "\"}", Status::BadField},
      {"token short", R"({"type":"resume","token":"0123"})", Status::BadField},
      {"token in capitals", R"({"type":"resume","token":"0123456789ABCDEF0123456789ABCDEF"})",
       Status::BadField},
      {"token not hex", R"({"type":"resume","token":"0123456789abcdef0123456789abcdeg"})",
       Status::BadField},
      {"task zero", answer + R"("task":0,"none":true})", Status::BadField},
      {"task a fraction", answer + R"("task":1.5,"none":true})", Status::BadField},
      {"task a string", answer + R"("task":"1","none":true})", Status::BadField},
      {"task too large", answer + R"("task":1e7,"none":true})", Status::BadField},
      {"none false", answer + R"("task":1,"none":false})", Status::BadField},
      {"a tap and none", answer + R"("task":1,"x":1,"y":1,"none":true})", Status::BadField},
      {"x without y", answer + R"("task":1,"x":1})", Status::BadField},
      {"x too far", answer + R"("task":1,"x":1e7,"y":0})", Status::BadField},
      {"x beyond a double: Qt's parser refuses it", answer + R"("task":1,"x":1e999,"y":0})",
       Status::BadJson},
      {"y null", answer + R"("task":1,"x":1,"y":null})", Status::BadField},
      {"scale zero", answer + R"("task":1,"x":1,"y":1,"scale":0})", Status::BadField},
      {"scale below zero", answer + R"("task":1,"x":1,"y":1,"scale":-0.5})", Status::BadField},
      {"scale over 16", answer + R"("task":1,"x":1,"y":1,"scale":17})", Status::BadField},
      {"scale a string", answer + R"("task":1,"x":1,"y":1,"scale":"0.5"})", Status::BadField},
      {"scale with none", answer + R"("task":1,"none":true,"scale":0.5})", Status::BadField},
      {"answer without a token", R"({"type":"answer","task":1,"none":true})", Status::BadField},
  };
  for (const Row& row : rows) {
    const ParsedMessage parsed = ParseClientMessage(row.bytes, kLimit);
    EXPECT_FALSE(parsed.message) << row.name;
    // The status name is printed too, since the enum alone reads poorly in a failure.
    EXPECT_EQ(parsed.status, row.status) << row.name << ": " << StatusName(parsed.status);
  }
}

QJsonObject Object(const std::string& json) {
  // An unparsable document gives an empty object, so a bad reply fails the field checks below
  // rather than crashing.
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// Before the reveal a page learns the question and nothing of the answer.
TEST(StateJson, TellsTheImageOnlyAfterTheReveal) {
  ClassSession session(FixedRandom(), 100);
  const std::string token = session.Join(session.Code(), "Маша").token;
  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  // A tap at (7, −7) for task 1. After the reveal it is judged right, with the image's x at 7.5.
  session.Answer(token, 1, {ScenePoint{7, -7}});

  const QJsonObject asked = Object(StateJson(*session.ViewOf(token)));
  EXPECT_EQ(asked["type"].toString(), "state");
  EXPECT_EQ(asked["name"].toString(), "Маша");
  const QJsonObject task = asked["task"].toObject();
  EXPECT_EQ(task["number"].toInt(), 1);
  EXPECT_FALSE(task["revealed"].toBool());
  EXPECT_EQ(task["lens"].toString(), "converging");
  EXPECT_EQ(task["object"].toString(), "segment");
  EXPECT_EQ(task["Edit1"].toString(), "5");
  EXPECT_EQ(task["TrackBar1"].toInt(), 150);
  EXPECT_EQ(task["checks"].toArray().size(), 10);
  EXPECT_EQ(task["area"].toObject()["width"].toInt(), kAreaWidth);
  EXPECT_FALSE(task.contains("image"));
  EXPECT_TRUE(asked["verdict"].isNull());
  EXPECT_DOUBLE_EQ(asked["answer"].toObject()["x"].toDouble(), 7);
  // A search over the raw text catches the image's coordinate under any key, not only under
  // `image`.
  EXPECT_FALSE(StateJson(*session.ViewOf(token)).find("7.5") != std::string::npos)
      << "the image's coordinates appear nowhere";

  session.Reveal();
  const QJsonObject shown = Object(StateJson(*session.ViewOf(token)));
  EXPECT_TRUE(shown["task"].toObject()["revealed"].toBool());
  EXPECT_DOUBLE_EQ(shown["task"].toObject()["image"].toObject()["x"].toDouble(), 7.5);
  const QJsonObject verdict = shown["verdict"].toObject();
  EXPECT_TRUE(verdict["right"].toBool());
  EXPECT_EQ(verdict["kind"].toString(), "right");
  EXPECT_EQ(verdict["lines"].toArray()[0].toString(),
            "Верно! Изображение предмета действительное, перевернутое.");
}

TEST(ServerMessages, JoinedRefusedEnded) {
  ClassSession session(FixedRandom(), 100);
  const std::string token = session.Join(session.Code(), "Маша").token;
  const QJsonObject joined = Object(JoinedJson(token, *session.ViewOf(token)));
  EXPECT_EQ(joined["type"].toString(), "joined");
  EXPECT_EQ(joined["token"].toString().toStdString(), token);
  // No task has been opened yet, so a page that has just joined gets a null task.
  EXPECT_TRUE(joined["task"].isNull());

  // A refusal carries both a machine-readable status name and the sentence the page shows.
  const QJsonObject refused = Object(RefusedJson(Status::WrongCode));
  EXPECT_EQ(refused["type"].toString(), "refused");
  EXPECT_EQ(refused["status"].toString(), "wrong-code");
  EXPECT_EQ(refused["message"].toString(), "Неверный код занятия. Проверьте код на экране.");
  EXPECT_EQ(Object(EndedJson())["message"].toString(), "Занятие окончено.");
}

}  // namespace
}  // namespace foko
