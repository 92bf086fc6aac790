// ResultsCsv (session.h): the session's results for a spreadsheet.
#include <cstring>

#include "classroom/session.h"

namespace foko {
namespace {

// A field as a spreadsheet reads it back: a text that would start a formula
// gets an apostrophe (the spreadsheet shows the text, runs nothing), and a
// field with the separator, a quote, a line break or an edge space is quoted.
std::string Field(std::string_view text) {
  std::string field(text);
  if (!field.empty() && std::strchr("=+-@\t\r", field.front())) field.insert(0, 1, '\'');
  const bool quote = field.find_first_of(";\"\r\n") != std::string::npos ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quote) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string ResultsCsv(const ClassSession& session) {
  std::string csv = "\xEF\xBB\xBF";
  csv += "Имя";
  for (const ClassTask& task : session.Tasks()) csv += ";Задача " + std::to_string(task.number);
  csv += "\r\n";
  for (const ClassSession::Student& student : session.Students()) {
    csv += Field(student.name);
    // Every task opened, also one the session ended before revealing: its
    // answers are judged as the reveal would have judged them.
    for (const ClassTask& task : session.Tasks()) {
      const std::optional<Verdict> verdict = session.VerdictOf(student, task);
      csv += ';';
      csv += !verdict ? "нет ответа" : verdict->right() ? "верно" : "неверно";
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace foko
