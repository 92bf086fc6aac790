/*
 * Tests a classroom session end to end: cleaning typed names, the four-digit code and random hex
 * tokens, joining, answering, revealing with verdicts and tallies, and the per-student view a
 * reloading page gets back. Each test builds its own ClassSession from a FixedRandom source and a
 * room size, then calls Join, OpenTask, Answer, Reveal and End in the order a lesson runs. Answers
 * are judged only when Reveal runs. Task, picture area and image position come from the class
 * fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "classroom/session.h"
#include "tests/support/class_fixture.h"

namespace foko {
namespace {

using testing::FixedRandom;
using testing::FocusTask;
using testing::kAreaHeight;
using testing::kAreaWidth;
using testing::kStartImage;
using testing::StartTask;

// Each row pairs typed input with the cleaned name, or with nullopt where CleanName must refuse
// it; the row name is printed when a row fails.
TEST(CleanName, KeepsNamesOfAnyScriptAndRefusesAnythingElse) {
  struct Row {
    const char* name;
    std::string typed;
    std::optional<std::string> shown;
  };
  const Row rows[] = {
      {"edges trimmed", "  Маша  ", "Маша"},
      {"inner spaces made one", "Анна   Мария", "Анна Мария"},
      {"no-break space is a space", "Анна\u00A0Мария", "Анна Мария"},
      {"hyphen", "Jean-Luc", "Jean-Luc"},
      {"apostrophe", "O'Brien", "O'Brien"},
      {"typographic apostrophe", "D’Artagnan", "D’Artagnan"},
      {"digits", "Иван 2", "Иван 2"},
      {"Chinese", "李小龙", "李小龙"},
      {"Arabic", "محمد", "محمد"},
      {"Greek with an accent", "Ωμέγα", "Ωμέγα"},
      {"decomposed й composed", "Андреи\u0306", "Андрей"},
      {"thirty letters", std::string(30, 'a'), std::string(30, 'a')},
      {"thirty Cyrillic letters",
       [] {
         // "я" takes two bytes in UTF-8, so this string is 60 bytes, yet it is accepted while 31
         // one-byte letters are refused: the limit of 30 counts letters, not bytes.
         std::string s;
         for (int i = 0; i < 30; ++i) s += "я";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "я";
         return s;
       }()},
      {"thirty-one letters", std::string(31, 'a'), std::nullopt},
      {"empty", "", std::nullopt},
      {"only spaces", "   ", std::nullopt},
      {"only a hyphen", "-", std::nullopt},
      {"only apostrophes", "''", std::nullopt},
      {"right-to-left override", "Маша\u202E", std::nullopt},
      {"bidi isolate", "\u2066Маша", std::nullopt},
      {"zero-width joiner", "Ма\u200Dша", std::nullopt},
      {"tab", "Ма\tша", std::nullopt},
      {"line break", "Маша\n", std::nullopt},
      {"NUL", std::string("Ma\0sha", 6), std::nullopt},
      {"invalid UTF-8", "Ma\xC3\x28", std::nullopt},
      {"overlong slash", "a\xC0\xAF", std::nullopt},
      {"surrogate encoded", "a\xED\xA0\x80", std::nullopt},
      {"byte order mark", "\xEF\xBB\xBFМаша", std::nullopt},
      {"emoji", "Маша😀", std::nullopt},
      {"markup", "<b>Маша</b>", std::nullopt},
      {"exclamation", "Маша!", std::nullopt},
      {"formula", "=1+1", std::nullopt},
      {"a mark without a letter", "\u0301Маша", std::nullopt},
      {"far too long", std::string(300, 'a'), std::nullopt},
  };
  // Comparing the optionals checks both the refusal and the exact cleaned text in one expectation.
  for (const Row& row : rows) EXPECT_EQ(CleanName(row.typed), row.shown) << row.name;
}

TEST(ClassSession, CodeIsFourDigitsAndTokensAre128RandomBits) {
  // The second argument is the room: with 100 seats all 50 joins below fit.
  ClassSession session(FixedRandom(7), 100);
  ASSERT_EQ(session.Code().size(), 4u);
  for (const char c : session.Code()) EXPECT_TRUE(c >= '0' && c <= '9') << session.Code();
  std::set<std::string> tokens;
  for (int i = 0; i < 50; ++i) {
    const JoinResult joined = session.Join(session.Code(), "Ученик");
    ASSERT_EQ(joined.status, Status::Ok);
    ASSERT_EQ(joined.token.size(), 32u);
    // 32 lowercase hex digits carry exactly 128 bits.
    EXPECT_EQ(joined.token.find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(joined.token);
  }
  // Every join uses the same name, so 50 distinct tokens show that tokens never depend on the
  // name.
  EXPECT_EQ(tokens.size(), 50u) << "students who share a name get tokens of their own";
  // Another source, another session.
  ClassSession other(FixedRandom(8), 100);
  // Only the lexicographically smallest token of the first session is compared; a different seed
  // must not reproduce it.
  EXPECT_NE(other.Join(other.Code(), "Ученик").token, *tokens.begin());
}

// A room of two makes the third distinct join hit SessionFull. The rows run in order against one
// session, so earlier successful joins use up seats.
TEST(ClassSession, JoinChecksTheCodeFirstThenTheNameThenTheRoom) {
  ClassSession session(FixedRandom(), 2);
  const std::string code = session.Code();
  // Picks a code that differs from the real one whatever FixedRandom produced.
  const std::string wrong = code == "0000" ? "0001" : "0000";
  struct Row {
    const char* name;
    std::string code, typed;
    Status status;
  };
  const Row rows[] = {
      {"wrong code", wrong, "Маша", Status::WrongCode},
      {"wrong code and no name", wrong, "", Status::WrongCode},
      {"no code", "", "Маша", Status::WrongCode},
      {"the code with spaces around", " " + code + " ", "Маша", Status::Ok},
      {"not a name", code, "Маша😀", Status::BadName},
      {"the same name again", code, "Маша", Status::Ok},
      {"no room for a third", code, "Петя", Status::SessionFull},
      {"no room, wrong code still says so", wrong, "Петя", Status::WrongCode},
  };
  for (const Row& row : rows) {
    const JoinResult joined = session.Join(row.code, row.typed);
    EXPECT_EQ(joined.status, row.status) << row.name;
    // A token comes back only when the join succeeds; every failure leaves it empty.
    EXPECT_EQ(joined.token.empty(), row.status != Status::Ok) << row.name;
  }
  // Two Ok rows ("the code with spaces around" and "the same name again") fill both seats; refused
  // joins take none.
  EXPECT_EQ(session.Joined(), 2);
}

// The steps run in order against one session, so each expected status depends on what the earlier
// steps opened, answered, revealed or ended.
TEST(ClassSession, AnAnswerCountsOnceWithItsTokenWhileItsTaskIsOpen) {
  ClassSession session(FixedRandom(), 100);
  const std::string masha = session.Join(session.Code(), "Маша").token;
  const std::string petya = session.Join(session.Code(), "Петя").token;
  // One tap is reused for every answer, so only token, task number and session state decide each
  // status.
  const ClassAnswer tap{ScenePoint{7, -7}};
  struct Step {
    const char* name;
    enum { Answer, Open, Reveal, End } action;
    std::string token;
    int task;
    Status status;
  };
  // Well-formed as a token (32 hex digits) but never issued, so it tests the lookup rather than
  // the format.
  const std::string unknown(32, 'a');
  const Step steps[] = {
      {"before the first task", Step::Answer, masha, 1, Status::NoTask},
      {"open task 1", Step::Open, {}, 0, Status::Ok},
      {"a token no student has", Step::Answer, unknown, 1, Status::UnknownToken},
      {"a task not open yet", Step::Answer, masha, 2, Status::WrongTask},
      {"the open task", Step::Answer, masha, 1, Status::Ok},
      {"the same answer again", Step::Answer, masha, 1, Status::Answered},
      {"reveal task 1", Step::Reveal, {}, 0, Status::Ok},
      {"after the reveal", Step::Answer, petya, 1, Status::Revealed},
      {"open task 2", Step::Open, {}, 0, Status::Ok},
      {"a past task", Step::Answer, petya, 1, Status::WrongTask},
      {"the new task", Step::Answer, masha, 2, Status::Ok},
      {"end", Step::End, {}, 0, Status::Ok},
      {"after the end", Step::Answer, petya, 2, Status::Ended},
  };
  for (const Step& step : steps) {
    switch (step.action) {
      case Step::Answer:
        EXPECT_EQ(session.Answer(step.token, step.task, tap), step.status) << step.name;
        break;
      case Step::Open:
        // Tasks are numbered from 1 in the order they are opened, which is why the steps answer
        // task 1 and then task 2.
        ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight)) << step.name;
        break;
      case Step::Reveal:
        ASSERT_TRUE(session.Reveal()) << step.name;
        break;
      case Step::End:
        session.End();
        break;
    }
  }
  // A token of an ended session is void everywhere.
  EXPECT_EQ(session.Resume(masha), Status::Ended);
  // ViewOf yields an empty optional once the session has ended.
  EXPECT_FALSE(session.ViewOf(masha));
  EXPECT_EQ(session.Join(session.Code(), "Вова").status, Status::Ended);
  EXPECT_FALSE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
}

// Four students join, three answer (one with no tap at all), and one stays silent, so the tally
// can show the difference between joined and answered.
TEST(ClassSession, RevealJudgesEveryAnswerAndTalliesWithoutNames) {
  ClassSession session(FixedRandom(), 100);
  auto join = [&](const char* name) { return session.Join(session.Code(), name).token; };
  const std::string right = join("Аня"), wrong = join("Боря"), none = join("Вика");
  // Joins but never answers, so joined (4) exceeds answered (3) in both tallies.
  join("Гоша");  // does not answer
  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  ASSERT_EQ(session.Answer(right, 1, {ScenePoint{7.2, -7.1}}), Status::Ok);
  ASSERT_EQ(session.Answer(wrong, 1, {ScenePoint{-7.5, 7.5}}), Status::Ok);
  ASSERT_EQ(session.Answer(none, 1, {}), Status::Ok);
  // Before Reveal the third count is still 0; after it (below) it becomes 1, as the tap at (7.2,
  // -7.1) is judged right.
  EXPECT_EQ(session.CurrentTally(), (Tally{4, 3, 0, 1, 1}))
      << "right and wrong are not known before the reveal";

  const std::optional<RevealResult> revealed = session.Reveal();
  ASSERT_TRUE(revealed);
  EXPECT_EQ(revealed->tally, (Tally{4, 3, 1, 1, 1}));
  ASSERT_EQ(revealed->dots.size(), 2u) << "«изображения нет» is no dot";
  // Dots keep the order in which the answers arrived.
  EXPECT_DOUBLE_EQ(revealed->dots[0].at.x, 7.2);
  EXPECT_TRUE(revealed->dots[0].right);
  EXPECT_FALSE(revealed->dots[1].right);
  EXPECT_FALSE(session.Reveal()) << "a task is revealed once";
}

// A phone draws the task smaller than the projector: its tap is judged in
// the phone's own pixels, at most five times the teacher's slack.
TEST(ClassSession, ATapIsJudgedInItsPagesPixels) {
  ClassSession session(FixedRandom(), 100);
  struct Row {
    const char* name;
    double dy;     // above the image, scene units (a tenth of it: 0,75; 5 px: 0,5)
    double scale;  // the page's pixels per pixel of the teacher's picture
    bool right;
  };
  // Traced with the header's numbers: at scale 1 the allowance is the tenth, 0,75, so 1,5 fails.
  // At scale 0,25, five page pixels are 20 teacher pixels, i.e. 2 scene units, so 1,5 passes and
  // 2,2 fails. Scale 0,01 is raised to 0,2, which gives 2,5, so 2,2 passes and 3 fails. Scale 2
  // would shrink the slack, but it stays at least the teacher's.
  const Row rows[] = {
      {"the teacher's size: 1,5 is beyond the tenth", 1.5, 1, false},
      {"a quarter: 5 of its pixels are 2 scene units", 1.5, 0.25, true},
      {"a quarter, beyond its slack", 2.2, 0.25, false},
      {"a hundredth counts as a fifth: at most 2,5", 2.2, 0.01, true},
      {"a hundredth, beyond five times the teacher's slack", 3, 0.01, false},
      {"larger than the teacher's: never narrower than the teacher's", 0.7, 2, true},
  };
  std::vector<std::string> tokens;
  for (size_t i = 0; i < std::size(rows); ++i)
    tokens.push_back(session.Join(session.Code(), "Ученик " + std::to_string(i + 1)).token);
  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Each tap lies straight above the true image by dy, so only the vertical distance and the
    // scale decide the verdict.
    const ScenePoint tap{kStartImage.x, kStartImage.y + rows[i].dy};
    ASSERT_EQ(session.Answer(tokens[i], 1, {tap, rows[i].scale}), Status::Ok) << rows[i].name;
  }
  ASSERT_TRUE(session.Reveal());
  // Verdicts are read back through each student's own view, which holds one only after Reveal.
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(session.ViewOf(tokens[i])->verdict->verdict.right(), rows[i].right) << rows[i].name;
}

// With the object in the focus there is no image, so an empty answer is right and any tap is
// wrong.
TEST(ClassSession, NoImageIsRightForTheObjectInTheFocus) {
  ClassSession session(FixedRandom(), 100);
  const std::string a = session.Join(session.Code(), "Аня").token;
  const std::string b = session.Join(session.Code(), "Боря").token;
  ASSERT_TRUE(session.OpenTask(FocusTask(), kAreaWidth, kAreaHeight));
  ASSERT_EQ(session.Answer(a, 1, {}), Status::Ok);
  ASSERT_EQ(session.Answer(b, 1, {ScenePoint{10, -3}}), Status::Ok);
  const std::optional<RevealResult> revealed = session.Reveal();
  ASSERT_TRUE(revealed);
  // Both students joined and answered; the empty answer is the one right verdict.
  EXPECT_EQ(revealed->tally, (Tally{2, 2, 1, 1, 0}));
  EXPECT_EQ(session.ViewOf(a)->verdict->verdict.kind, VerdictKind::RightNone);
  EXPECT_EQ(session.ViewOf(b)->verdict->verdict.kind, VerdictKind::NoImage);
}

// What a page that reloads gets back: its name, the task, its own answer and,
// once revealed, its own verdict in the textbook's words.
TEST(ClassSession, ViewGivesBackTheStudentsPlace) {
  ClassSession session(FixedRandom(), 100);
  // The name is stored after CleanName, so the padding disappears in the view.
  const std::string token = session.Join(session.Code(), " Маша ").token;
  std::optional<StudentView> view = session.ViewOf(token);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->name, "Маша");
  // No task is open yet, so the view has a name but a null task.
  EXPECT_EQ(view->task, nullptr);

  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  view = session.ViewOf(token);
  ASSERT_NE(view->task, nullptr);
  EXPECT_EQ(view->task->number, 1);
  // Opening a task gives no answer; the optional stays empty until Answer succeeds.
  EXPECT_FALSE(view->answer);

  ASSERT_EQ(session.Answer(token, 1, {ScenePoint{5, -5}}), Status::Ok);
  view = session.ViewOf(token);
  ASSERT_TRUE(view->answer);
  EXPECT_DOUBLE_EQ(view->answer->mark->x, 5);
  // The mark is visible at once, but judging waits for Reveal.
  EXPECT_FALSE(view->verdict) << "no verdict before the reveal";

  session.Reveal();
  view = session.ViewOf(token);
  ASSERT_TRUE(view->verdict);
  // The verdict lines give the tap at (5, -5) as 2,50 off the image on each axis, with two
  // decimals and a decimal comma.
  EXPECT_EQ(
      view->verdict->lines,
      (std::vector<std::string>{
          "Неверно: отмеченная точка на 2,50 левее и на 2,50 выше изображения.",
          "Вид изображения по отмеченной точке определён верно: действительное, перевернутое."}));

  // A late student sees the revealed task and no verdict of their own.
  const std::string late = session.Join(session.Code(), "Петя").token;
  // Joining after the reveal is still allowed: the view shows the revealed task but no answer or
  // verdict.
  view = session.ViewOf(late);
  ASSERT_NE(view->task, nullptr);
  EXPECT_TRUE(view->task->revealed);
  EXPECT_FALSE(view->answer);
  EXPECT_FALSE(view->verdict);
  EXPECT_EQ(session.Resume(late), Status::Ok);
  // An all-zero token of the right length was never issued, so Resume reports it unknown.
  EXPECT_EQ(session.Resume(std::string(32, '0')), Status::UnknownToken);
}

// OpenTask copies the construction's image into the task, together with the slack for the given
// picture area.
TEST(ClassSession, TaskKeepsTheConstructionsImage) {
  ClassSession session(FixedRandom(), 100);
  ASSERT_TRUE(session.OpenTask(StartTask(), kAreaWidth, kAreaHeight));
  const ClassTask& task = *session.Current();
  ASSERT_TRUE(task.image);
  EXPECT_DOUBLE_EQ(task.image->x, kStartImage.x);
  EXPECT_DOUBLE_EQ(task.image->y, kStartImage.y);
  // 0,5 scene units is the five-pixel slack noted in the tap-scale test.
  EXPECT_DOUBLE_EQ(task.slack, 0.5);
  ASSERT_TRUE(session.OpenTask(FocusTask(), kAreaWidth, kAreaHeight));
  // Opening a second task replaces the current one and numbers it 2.
  EXPECT_EQ(session.Current()->number, 2);
  EXPECT_FALSE(session.Current()->image);
}

// Each row gets a fresh session, so a refused task must leave Current null, not keep an earlier
// one.
TEST(ClassSession, TaskThatCannotBeDrawnIsNotOpened) {
  struct Row {
    const char* name;
    Task task;
    int width, height;
  };
  Task unreadable = StartTask();
  // A focal length that is not a number cannot be parsed, so no construction can be drawn.
  unreadable.controls.Edit1 = "пять";
  Task zeroScale = StartTask();
  // A scale of zero leaves nothing to draw.
  zeroScale.controls.Edit2 = "0";
  const Row rows[] = {
      {"focal length not a number", unreadable, kAreaWidth, kAreaHeight},
      {"scale zero", zeroScale, kAreaWidth, kAreaHeight},
      {"no area", StartTask(), 0, kAreaHeight},
      {"an area no screen has", StartTask(), kAreaWidth, 1'000'000},
  };
  for (const Row& row : rows) {
    ClassSession session(FixedRandom(), 100);
    EXPECT_FALSE(session.OpenTask(row.task, row.width, row.height)) << row.name;
    EXPECT_EQ(session.Current(), nullptr) << row.name;
  }
}

}  // namespace
}  // namespace foko
