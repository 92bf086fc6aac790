// A class session of «Проверь себя»: students join with the session code and
// a first name, the teacher opens a task, every student answers on their
// own phone, the teacher reveals the construction and each student learns
// their own verdict. Plain C++ without any I/O: the server turns messages
// into these calls and their results into messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/predict.h"
#include "lesson/task_chooser.h"

namespace foko {

// Why a request was refused; Ok when it was not. The first group is the
// message's form (see message.h), the second the session's rules.
enum class Status {
  Ok,
  BadJson,       // not a JSON object with a "type", or not text
  UnknownType,   // a "type" this server does not know
  TooLarge,      // over the size limit
  BadField,      // a field missing, of the wrong kind or out of range
  RateLimited,   // too many messages, or too many wrong codes
  WrongCode,     // not this session's code
  BadName,       // not a name (see CleanName)
  SessionFull,   // no room for another student
  UnknownToken,  // no student has this token (a token of an ended session too)
  NoTask,        // no task is open yet
  WrongTask,     // an answer for another task than the open one
  Answered,      // a second answer to the same task
  Revealed,      // the answer came after the reveal
  Ended,         // the session is over
};

// Fills n bytes from a cryptographic source; tests give a fixed one.
using RandomBytes = std::function<void(std::uint8_t* out, std::size_t n)>;

// Bytes from the kernel's cryptographic generator (getrandom).
void SystemRandomBytes(std::uint8_t* out, std::size_t n);

// The session code: four digits, easy to read aloud and to type on a
// phone's number pad. It keeps out a passer-by, not an attacker: guessing is
// slowed by the server (ClassLimits::wrongCodesPerMinute) and every answer
// needs the student's own token.
inline constexpr int kSessionCodeDigits = 4;
// A token: 128 bits from the random source, as 32 lowercase hex digits.
inline constexpr std::size_t kTokenBytes = 16;
inline constexpr std::size_t kTokenLength = 2 * kTokenBytes;

// A name as a student typed it, made fit to show, or none when it is no
// name: trimmed, runs of spaces made one, composed (NFC); 1 to kMaxNameLength
// characters, each a letter of any script (with its combining marks), a
// digit, a space, a hyphen or an apostrophe, and at least one letter or
// digit. Refused: invalid UTF-8, control and format characters (bidi
// overrides among them), any other punctuation or symbol.
inline constexpr int kMaxNameLength = 30;
std::optional<std::string> CleanName(std::string_view utf8);

// A student's answer: where they tapped (scene units: lens at the origin, the
// object on the left, y up), or none for «Изображения нет».
struct ClassAnswer {
  std::optional<ScenePoint> mark;
  // The page's picture pixels per pixel of the teacher's picture, where the
  // student tapped: a phone draws the task smaller, and a finger there is as
  // precise as on the projector only in the phone's own pixels.
  double scale = 1;
  friend bool operator==(const ClassAnswer& a, const ClassAnswer& b) {
    if (a.scale != b.scale) return false;
    if (!a.mark || !b.mark) return a.mark.has_value() == b.mark.has_value();
    return a.mark->x == b.mark->x && a.mark->y == b.mark->y;
  }
};

// The smallest page scale whose pixels widen the answer's slack: a tap
// counts as right at most five times as far from the image as a click on
// the teacher's picture.
inline constexpr double kSmallestAnswerScale = 0.2;

// A task as the class gets it.
struct ClassTask {
  int number = 0;  // 1, 2, … in the session
  Task task;       // the controls as set for it, and where its object stands
  // The drawing area the teacher's program chose the task for (picture
  // pixels); a page scales it to its own.
  int areaWidth = 0, areaHeight = 0;
  bool revealed = false;
  // What the construction finds, for judging (never sent before the reveal).
  std::optional<ScenePoint> image;
  bool segment = true;
  double slack = 0;  // kAnswerSlackPixels in scene units
  std::int32_t digits = 2;
};

struct StudentVerdict {
  Verdict verdict;
  std::vector<std::string> lines;  // VerdictLines, for the student's phone
};

// What one student's page shows now.
struct StudentView {
  std::string name;
  const ClassTask* task = nullptr;  // none before the first task
  std::optional<ClassAnswer> answer;
  std::optional<StudentVerdict> verdict;  // once revealed, when answered
};

struct JoinResult {
  Status status = Status::Ok;
  std::string token;  // when Ok
};

struct Tally {
  int joined = 0;
  int answered = 0;
  int right = 0;        // of answered
  int saidNoImage = 0;  // of answered
  int notAnswered = 0;  // joined, no answer
  friend bool operator==(const Tally&, const Tally&) = default;
};

// A student's tap on the projector: no name, only where and whether right.
struct RevealDot {
  ScenePoint at;
  bool right = false;
};

struct RevealResult {
  Tally tally;
  std::vector<RevealDot> dots;
};

class ClassSession {
 public:
  // The code is drawn from random, which also makes the tokens.
  ClassSession(RandomBytes random, int maxStudents);

  const std::string& Code() const { return code_; }
  bool Ended() const { return ended_; }

  // Students.
  JoinResult Join(std::string_view code, std::string_view name);
  // A page that reloaded or reconnected: its place, or UnknownToken.
  Status Resume(std::string_view token) const;
  Status Answer(std::string_view token, int taskNumber, const ClassAnswer& answer);
  // What the student with this token sees; none for an unknown token.
  std::optional<StudentView> ViewOf(std::string_view token) const;

  // The teacher. OpenTask makes the task the next one (number = tasks so
  // far + 1); false when the session is over or the task's scene cannot be
  // drawn (its edits unreadable, or the construction stops with a fault).
  bool OpenTask(const Task& task, int areaWidth, int areaHeight);
  // Closes the open task to answers and judges them; none when no task is
  // open or it is revealed already.
  std::optional<RevealResult> Reveal();
  // Refuses everything from now on; every token is void.
  void End() { ended_ = true; }

  // For the teacher's screen: the open task's numbers (all zero before the
  // first task).
  Tally CurrentTally() const;
  int Joined() const { return static_cast<int>(students_.size()); }
  const ClassTask* Current() const { return tasks_.empty() ? nullptr : &tasks_.back(); }

  // For the results: tasks in order, students in the order they joined.
  struct Student {
    std::string name;
    std::string token;
    std::map<int, ClassAnswer> answers;  // by task number
  };
  const std::vector<ClassTask>& Tasks() const { return tasks_; }
  const std::vector<Student>& Students() const { return students_; }
  // The verdict of the student's answer to a task; none without an answer.
  std::optional<Verdict> VerdictOf(const Student& student, const ClassTask& task) const;

 private:
  const Student* Find(std::string_view token) const;
  Student* Find(std::string_view token);
  std::string NewToken();

  RandomBytes random_;
  int maxStudents_;
  std::string code_;
  bool ended_ = false;
  std::vector<ClassTask> tasks_;
  std::vector<Student> students_;
  std::map<std::string, std::size_t, std::less<>> byToken_;
};

// The session's results for a spreadsheet: UTF-8 with a byte order mark,
// fields separated by «;», lines by CR LF; a header row («Имя», «Задача 1»,
// …) and one row per student with «верно», «неверно» or «нет ответа» for
// each task opened. Fields are quoted where they must be, and a name that a
// spreadsheet would take for a formula gets a leading apostrophe.
std::string ResultsCsv(const ClassSession& session);

}  // namespace foko
