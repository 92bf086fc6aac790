#include "classroom/session.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "scene/solve.h"

namespace foko {
namespace {

// The scene a task's controls solve to, none where its edits cannot be read.
std::optional<TScene> SceneOf(const SceneControls& controls) {
  const Solution solution = Solve(controls, TaskSeparator(controls));
  if (!solution.solved) return std::nullopt;
  return solution.solved->scene;
}

// The phone shows the verdict in Russian, with a decimal comma as the
// textbooks write it, whatever the teacher's locale.
constexpr char kPhoneSeparator = ',';

// A drawing area larger than any screen is no area a task was chosen for.
constexpr int kMaxAreaSide = 20'000;

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

void SystemRandomBytes(std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    const ssize_t got = getrandom(out, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    out += got;
    n -= static_cast<std::size_t>(got);
  }
}

ClassSession::ClassSession(RandomBytes random, int maxStudents)
    : random_(std::move(random)), maxStudents_(maxStudents) {
  // 16-bit numbers below 60 000 give every code equally often.
  for (;;) {
    std::uint8_t b[2];
    random_(b, sizeof b);
    const unsigned n = (static_cast<unsigned>(b[0]) << 8) | b[1];
    if (n >= 60'000) continue;
    code_ = std::to_string(10'000 + n % 10'000).substr(1);
    break;
  }
}

std::string ClassSession::NewToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint8_t bytes[kTokenBytes];
  random_(bytes, sizeof bytes);
  std::string token;
  token.reserve(kTokenLength);
  for (const std::uint8_t b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

const ClassSession::Student* ClassSession::Find(std::string_view token) const {
  const auto it = byToken_.find(token);
  return it == byToken_.end() ? nullptr : &students_[it->second];
}

ClassSession::Student* ClassSession::Find(std::string_view token) {
  const auto it = byToken_.find(token);
  return it == byToken_.end() ? nullptr : &students_[it->second];
}

JoinResult ClassSession::Join(std::string_view code, std::string_view name) {
  if (ended_) return {Status::Ended, {}};
  // The code first: a wrong code learns nothing about names or room.
  if (TrimSpaces(code) != code_) return {Status::WrongCode, {}};
  std::optional<std::string> clean = CleanName(name);
  if (!clean) return {Status::BadName, {}};
  if (Joined() >= maxStudents_) return {Status::SessionFull, {}};
  std::string token = NewToken();
  // 128 random bits never repeat; a broken source must not give two
  // students one token.
  if (byToken_.count(token)) return {Status::SessionFull, {}};
  byToken_.emplace(token, students_.size());
  students_.push_back(Student{std::move(*clean), token, {}});
  return {Status::Ok, std::move(token)};
}

Status ClassSession::Resume(std::string_view token) const {
  if (ended_) return Status::Ended;
  return Find(token) ? Status::Ok : Status::UnknownToken;
}

Status ClassSession::Answer(std::string_view token, int taskNumber, const ClassAnswer& answer) {
  if (ended_) return Status::Ended;
  Student* student = Find(token);
  if (!student) return Status::UnknownToken;
  if (tasks_.empty()) return Status::NoTask;
  const ClassTask& task = tasks_.back();
  if (taskNumber != task.number) return Status::WrongTask;
  if (task.revealed) return Status::Revealed;
  if (!student->answers.emplace(taskNumber, answer).second) return Status::Answered;
  return Status::Ok;
}

std::optional<Verdict> ClassSession::VerdictOf(const Student& student,
                                               const ClassTask& task) const {
  const auto it = student.answers.find(task.number);
  if (it == student.answers.end()) return std::nullopt;
  // The slack in the page's own pixels (kAnswerSlackPixels of them).
  const double scale = std::clamp(it->second.scale, kSmallestAnswerScale, 1.0);
  return Judge(task.image, it->second.mark, task.segment, task.slack / scale);
}

std::optional<StudentView> ClassSession::ViewOf(std::string_view token) const {
  if (ended_) return std::nullopt;
  const Student* student = Find(token);
  if (!student) return std::nullopt;
  StudentView view{student->name, Current(), std::nullopt, std::nullopt};
  if (!view.task) return view;
  const auto it = student->answers.find(view.task->number);
  if (it != student->answers.end()) view.answer = it->second;
  if (view.task->revealed && view.answer) {
    const Verdict v = *VerdictOf(*student, *view.task);
    view.verdict =
        StudentVerdict{v, VerdictLines(v, view.task->segment, view.task->digits, kPhoneSeparator)};
  }
  return view;
}

bool ClassSession::OpenTask(const Task& task, int areaWidth, int areaHeight) {
  if (ended_) return false;
  if (areaWidth < 1 || areaHeight < 1 || areaWidth > kMaxAreaSide || areaHeight > kMaxAreaSide)
    return false;
  const std::optional<TScene> scene = SceneOf(task.controls);
  if (!scene || !(scene->K > 0)) return false;
  ClassTask t;
  t.number = static_cast<int>(tasks_.size()) + 1;
  t.task = task;
  t.areaWidth = areaWidth;
  t.areaHeight = areaHeight;
  t.segment = task.controls.SpeedButton3Down;
  t.image = ImageOfA(*scene, t.segment);
  t.slack = kAnswerSlackPixels / scene->K;
  t.digits = scene->Digits;
  tasks_.push_back(std::move(t));
  return true;
}

Tally ClassSession::CurrentTally() const {
  Tally tally;
  tally.joined = Joined();
  const ClassTask* task = Current();
  if (!task) return tally;
  for (const Student& s : students_) {
    const auto it = s.answers.find(task->number);
    if (it == s.answers.end()) continue;
    ++tally.answered;
    if (!it->second.mark) ++tally.saidNoImage;
    // Right and wrong are known only once the construction is shown.
    if (task->revealed && VerdictOf(s, *task)->right()) ++tally.right;
  }
  tally.notAnswered = tally.joined - tally.answered;
  return tally;
}

std::optional<RevealResult> ClassSession::Reveal() {
  if (ended_ || tasks_.empty() || tasks_.back().revealed) return std::nullopt;
  ClassTask& task = tasks_.back();
  task.revealed = true;
  RevealResult result{CurrentTally(), {}};
  for (const Student& s : students_) {
    const auto it = s.answers.find(task.number);
    if (it == s.answers.end() || !it->second.mark) continue;
    result.dots.push_back(RevealDot{*it->second.mark, VerdictOf(s, task)->right()});
  }
  return result;
}

}  // namespace foko
