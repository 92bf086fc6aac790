// Worksheets: tasks a teacher prints for the class. Each task is a scene of
// the task chooser drawn by the redraw handler with only axis, marks, lens
// and object (and, if asked, the incident rays) and without the information
// panel; its answer is the same scene with the whole construction, the
// panel's texts set under the picture, where they cover nothing. A sheet
// may have two variants with other tasks, and problems with numbers
// (lens_problems.h). What each picture shows and every text of the sheet
// are here; the pages are laid out by worksheet_layout.h and painted by
// output/worksheet_document.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lesson/lens_problems.h"
#include "lesson/task_chooser.h"
#include "lesson/worksheet_layout.h"
#include "scene/redraw.h"

namespace foko {

inline constexpr int kWorksheetTasksMin = 1;
inline constexpr int kWorksheetTasksMax = 12;
inline constexpr int kWorksheetTasksStart = 6;
// The seed is the sheet's number («№ 123»): small enough to read out and type.
inline constexpr uint64_t kWorksheetSeedMax = 999'999'999;

// The line under each task's number.
inline constexpr const char* kWorksheetTaskLine =
    "Постройте изображение и опишите его. Если изображения нет, объясните почему.";

struct WorksheetOptions {
  TaskChoice choice;
  int count = kWorksheetTasksStart;  // kWorksheetTasksMin … kWorksheetTasksMax
  uint64_t seed = 1;                 // 0 … kWorksheetSeedMax
  // The task pictures show the rays that fall on the lens (the ones «Л. 1»
  // draws), for the student to carry on through it.
  bool rays = false;
  // «Вариант 1» and «Вариант 2», with other tasks, in one sheet.
  int variants = 1;  // 1 or 2
  // Each variant has kLensProblems problems with numbers after its tasks.
  bool problems = false;
};

// What the choice lacks for any task to be chosen, as the dialog says it;
// empty when tasks can be chosen.
std::optional<std::string> WorksheetChoiceProblem(const TaskChoice& choice);

// The controls every worksheet's tasks start from, whatever the window
// shows, so that a variant gives the same sheet from the window and from the
// command line: the program's start values but for the scale, k = 15, at
// which F is 75 picture pixels (2 cm on paper) and 4F still fits beside the
// lens.
inline constexpr const char* kWorksheetScale = "15";
SceneControls WorksheetBase();

// What a task of a sheet is chosen for: its picture at the sheet's scale
// (kWorksheetScale), the object and the image 40 pixels inside each edge.
TaskFrame WorksheetTaskFrame();

// The tasks of a variant of the sheet (1 or 2); the first variant's are
// those of a sheet with one.
std::vector<Task> WorksheetTasks(const WorksheetOptions& options, int variant = 1);
// Its problems with numbers; none unless the options ask for them.
std::vector<LensProblem> WorksheetProblems(const WorksheetOptions& options, int variant = 1);

enum class WorksheetPicture { Task, TaskWithRays, Answer };

// The task's controls with the check boxes of the picture: for a task the
// object's labels (and «Л. 1» with rays), for an answer the five rays, the
// image and the labels of object and image.
SceneControls WorksheetControls(const Task& task, WorksheetPicture picture);

// Draws one picture of the sheet on a canvas of kWorksheetPicture… pixels
// with the redraw handler; a task's picture leaves out the information
// panel, which names the image.
RedrawResult DrawWorksheetPicture(const Task& task, WorksheetPicture picture, char decimalSeparator,
                                  const StyleSet& styles, Canvas& canvas);

// The description set under an answer's picture, kWorksheetAnswerLines
// lines made of the panel's own texts (ComposeInfo): the lens with the
// values, then where the object stands, where the image stands and what
// it is like, each heading with its words on one line.
std::vector<std::string> WorksheetAnswerLines(const Task& task, char decimalSeparator);

// The texts of the sheet, UTF-8.
// A task's heading is its number, then kWorksheetTaskLine.
std::string WorksheetTaskNumber(int number);     // "Задание 1."
std::string WorksheetAnswerHeading(int number);  // "Ответ к заданию 1"
// A sheet of one variant: "Карточки заданий № 123" or "Ответы к карточкам
// № 123"; of two: "Карточки заданий № 123, вариант 1" or "Ответы к
// карточкам № 123, вариант 1".
std::string WorksheetPageTitle(WorksheetPart part, uint64_t seed, int variant = 1,
                               int variants = 1);
// The whole sheet, for its file and its printing: "Карточки заданий № 123"
// or "Карточки заданий № 123, варианты 1 и 2".
std::string WorksheetTitle(uint64_t seed, int variants);
std::string WorksheetPageNumber(int page, int pages);  // "Страница 1 из 4"
// On the row under a two-variant sheet's title, in bold: "Вариант 1".
std::string WorksheetVariant(int variant);
// On every task page, for the student to fill in.
inline constexpr const char* kWorksheetNameLine =
    "Фамилия, имя ____________________________   Класс ________   Дата ______________";
std::string WorksheetProblemNumber(int number);  // "Задача 1."
inline constexpr const char* kWorksheetProblemAnswers = "Ответы к задачам";

}  // namespace foko
