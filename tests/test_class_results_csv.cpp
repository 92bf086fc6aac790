#include <gtest/gtest.h>

#include <string>

#include "classroom/session.h"
#include "tests/support/class_fixture.h"

namespace foko {
namespace {

using testing::FixedRandom;
using testing::kAreaHeight;
using testing::kAreaWidth;
using testing::StartTask;

TEST(ResultsCsv, OneRowPerStudentWithAVerdictPerTask) {
  ClassSession session(FixedRandom(), 100);
  const std::string masha = session.Join(session.Code(), "Маша").token;
  const std::string petya = session.Join(session.Code(), "Петя").token;
  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  session.Answer(masha, 1, {ScenePoint{7.5, -7.5}});
  session.Answer(petya, 1, {});
  session.Reveal();
  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  session.Answer(petya, 2, {ScenePoint{7.4, -7.6}});
  // The session ends before task 2 is revealed: its answers count too.
  session.End();
  EXPECT_EQ(ResultsCsv(session),
            "\xEF\xBB\xBF"
            "Имя;Задача 1;Задача 2\r\n"
            "Маша;верно;нет ответа\r\n"
            "Петя;неверно;верно\r\n");
}

TEST(ResultsCsv, NamesAreQuotedAndNeverAFormula) {
  // Names the name rule lets through, and the field rule on its own for
  // names it would not.
  struct Row {
    const char* name;
    std::string typed;
    std::string field;
  };
  const Row rows[] = {
      {"plain", "Маша", "Маша"},
      {"leading hyphen", "-Маша", "'-Маша"},
      {"apostrophe inside", "O'Brien", "O'Brien"},
  };
  for (const Row& row : rows) {
    ClassSession session(FixedRandom(), 100);
    ASSERT_EQ(session.Join(session.Code(), row.typed).status, Status::Ok) << row.name;
    const std::string csv = ResultsCsv(session);
    EXPECT_EQ(csv, "\xEF\xBB\xBFИмя\r\n" + row.field + "\r\n") << row.name;
  }
}

}  // namespace
}  // namespace foko
