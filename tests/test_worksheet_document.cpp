/*
 * Tests the worksheet PDF by writing it with SaveWorksheet or PrintWorksheet and reading it back
 * with the poppler command-line tools: pdftotext for the text layer and word boxes, pdftoppm for
 * page images. TestLook draws image and rays in pure colours, so that Count can tell from the
 * pixels of a rendered page whether they appear on it. The fixture keeps every file in a temporary
 * directory and numbers each rendering, so that pages of different PDFs never mix. The tests cover
 * page order and titles, two variants with problems, where answer texts lie, rays, repeatability
 * from a seed, printing, write failures and the command-line export.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "output/worksheet_document.h"

namespace foko {
namespace {

// The sheet's own colours, so that a rendering tells image and rays apart
// from everything else (TColor is 0x00BBGGRR).
constexpr TColor kImageMagenta = 0xFF00FF;
// Both values read the same with red and blue swapped, so the byte order of TColor cannot turn one
// colour into another.
constexpr TColor kRayGreen = 0x00FF00;

WorksheetLook TestLook() {
  WorksheetLook look;
  look.styles[ImageStyle] = {kImageMagenta, 3, true};
  look.styles[RayStyle] = {kRayGreen, 1, true};
  return look;
}

class WorksheetFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // Runs a poppler tool; its standard output.
  static QByteArray Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Both checks only record a failure, so the output read so far is still returned and the
    // caller's own checks report what it lacks.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
  }

  // The text layer, page by page.
  static std::vector<QString> PageTexts(const QString& pdf) {
    const QString all =
        QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    // pdftotext ends every page with a form feed, so splitting leaves an empty last piece, which
    // is dropped to keep one entry per page.
    QStringList pages = all.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return std::vector<QString>(pages.begin(), pages.end());
  }

  // Every page rendered at 100 dpi.
  std::vector<QImage> Render(const QString& pdf) {
    // Each rendering gets its own prefix, page1, page2 and so on, so the listing below matches
    // only this PDF's images, which pdftoppm names prefix-N.png.
    const QString root = dir.filePath(QStringLiteral("page%1").arg(++renders));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, root});
    std::vector<QImage> pages;
    QStringList files = QDir(dir.path())
                            .entryList({QFileInfo(root).fileName() + QStringLiteral("-*.png")},
                                       QDir::Files, QDir::Name);
    for (const QString& f : files)
      pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
  }

  QString Save(const WorksheetOptions& options, const QString& name) {
    const QString path = Path(name);
    // Failure is recorded but the path is still returned, so the test goes on to report what the
    // file lacks.
    const ExportResult r = SaveWorksheet(options, TestLook(), path);
    EXPECT_TRUE(r.ok) << r.message;
    return path;
  }

  QTemporaryDir dir;
  int renders = 0;
};

// Pixels of a rendering close to pure magenta (the image) or green (rays);
// the edges of lines are lighter.
int Count(const QImage& page, bool (*is)(QRgb)) {
  int n = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) n += is(page.pixel(x, y)) ? 1 : 0;
  return n;
}
bool Magenta(QRgb c) {
  // The thresholds allow for the lighter, antialiased edges of lines.
  return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 150;
}
bool Green(QRgb c) {
  return qGreen(c) > 200 && qRed(c) < 160 && qBlue(c) < 160;
}

TEST_F(WorksheetFile, TaskPagesThenAnswerPagesAndOnlyTheAnswersShowTheImage) {
  WorksheetOptions options;
  options.count = 5;
  options.seed = 2024;
  const QString pdf = Save(options, QStringLiteral("sheet.pdf"));
  const std::vector<QString> texts = PageTexts(pdf);
  const std::vector<QImage> pages = Render(pdf);
  // Three tasks to a page: 5 tasks fill pages of 3 and 2, and their answers fill two more pages in
  // the same split.
  ASSERT_EQ(texts.size(), 4u);  // 3 + 2 tasks, 3 + 2 answers
  ASSERT_EQ(pages.size(), 4u);
  const QString line = QString::fromUtf8(kWorksheetTaskLine);
  for (size_t p = 0; p < 4; ++p) {
    const bool tasks = p < 2;
    const QString& text = texts[p];
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_TRUE(text.contains(tasks ? QStringLiteral("Карточки заданий № 2024")
                                    : QStringLiteral("Ответы к карточкам № 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Страница %1 из 4").arg(p + 1)));
    // kWorksheetTaskLine appears once for each task on task pages (3 on the first, 2 on the
    // second) and never on answer pages.
    EXPECT_EQ(text.count(line), tasks ? (p == 0 ? 3 : 2) : 0);
    // The line for the name, class and date on every task page; a sheet of
    // one variant names none.
    EXPECT_EQ(text.contains(QStringLiteral("Фамилия, имя ")), tasks);
    EXPECT_EQ(text.contains(QStringLiteral(" Класс ")), tasks);
    EXPECT_EQ(text.contains(QStringLiteral(" Дата ")), tasks);
    // A sheet of one variant carries no variant label on any page.
    EXPECT_FALSE(text.contains(QStringLiteral("Вариант ")));
    EXPECT_EQ(text.count(QStringLiteral("Изображение:")), tasks ? 0 : (p == 2 ? 3 : 2));
    EXPECT_EQ(text.count(QStringLiteral("Расположение изображения:")),
              tasks ? 0 : (p == 2 ? 3 : 2));
    // The marks are on every picture.
    EXPECT_GE(text.count(QStringLiteral("2F")), (p % 2 == 0 ? 3 : 2) * 2);
    if (tasks) {
      // The first task on task page p is numbered 3p+1, so the second page starts with task 4;
      // answer pages count the same way from page 3.
      EXPECT_TRUE(text.contains(QStringLiteral("Задание %1.").arg(3 * p + 1)));
      EXPECT_EQ(Count(pages[p], Magenta), 0);
      EXPECT_EQ(Count(pages[p], Green), 0);
    } else {
      EXPECT_TRUE(text.contains(QStringLiteral("Ответ к заданию %1").arg(3 * (p - 2) + 1)));
      EXPECT_GT(Count(pages[p], Magenta), 50);
      EXPECT_GT(Count(pages[p], Green), 200);
    }
  }
}

// Text with its line breaks and runs of blanks as single spaces, as a
// paragraph reads.
QString Flat(const QString& text) {
  return text.simplified();
}

// Two variants with problems, 4 tasks each: for each variant two task
// pages and a page of problems, then for each variant two answer pages,
// the problems' answers under the last task's answer.
TEST_F(WorksheetFile, TwoVariantsEachWithItsTasksProblemsAndAnswers) {
  WorksheetOptions options;
  options.count = 4;
  options.seed = 1;
  options.variants = 2;
  options.problems = true;
  const QString pdf = Save(options, QStringLiteral("two.pdf"));
  const std::vector<QString> texts = PageTexts(pdf);
  // Each variant has 2 task pages and 1 problem page, 6 in all, then 2 answer pages per variant, 4
  // more: 10.
  ASSERT_EQ(texts.size(), 10u);
  const WorksheetLook look = TestLook();
  for (int v = 1; v <= 2; ++v) {
    SCOPED_TRACE("variant " + std::to_string(v));
    // Variant 1 starts at page 0 and its answers at 6; variant 2 starts at 3 and its answers at 8.
    const size_t tasksAt = static_cast<size_t>(3 * (v - 1)), answersAt = 6 + 2 * (v - 1);
    const std::vector<Task> tasks = WorksheetTasks(options, v);
    // 3 - v picks the other variant: 1 for 2 and 2 for 1.
    const std::vector<Task> others = WorksheetTasks(options, 3 - v);
    const std::vector<LensProblem> problems = WorksheetProblems(options, v);
    ASSERT_EQ(tasks.size(), 4u);
    ASSERT_EQ(problems.size(), static_cast<size_t>(kLensProblems));
    for (size_t p = tasksAt; p < tasksAt + 3; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      EXPECT_TRUE(texts[p].startsWith(QStringLiteral("Карточки заданий № 1, вариант %1").arg(v)));
      EXPECT_TRUE(texts[p].contains(QStringLiteral("Вариант %1").arg(v)));
      EXPECT_TRUE(texts[p].contains(QStringLiteral("Фамилия, имя ")));
      EXPECT_TRUE(texts[p].contains(QStringLiteral(" Дата ")));
    }
    for (size_t p = answersAt; p < answersAt + 2; ++p) {
      EXPECT_TRUE(texts[p].startsWith(QStringLiteral("Ответы к карточкам № 1, вариант %1").arg(v)));
      EXPECT_TRUE(texts[p].contains(QStringLiteral("Вариант %1").arg(v)));
      EXPECT_FALSE(texts[p].contains(QStringLiteral("Фамилия")));
    }
    // Each answer describes its own variant's task, at another place than
    // the other variant's task of the number.
    const QString answers = Flat(texts[answersAt] + texts[answersAt + 1]);
    for (size_t i = 0; i < tasks.size(); ++i) {
      // Tasks with the same number in the two variants must stand at different places.
      EXPECT_NE(tasks[i].place, others[i].place) << "task " << i + 1;
      const std::vector<std::string> lines = WorksheetAnswerLines(tasks[i], look.decimalSeparator);
      ASSERT_EQ(lines.size(), 4u);
      // The first line, with the lens, is skipped; the rest are flattened because the PDF may
      // break them across lines.
      for (size_t l = 1; l < lines.size(); ++l)
        EXPECT_TRUE(answers.contains(Flat(QString::fromStdString(lines[l]))))
            << "task " << i + 1 << ": " << lines[l];
    }
    // The problems on their page, their answers after the tasks' answers.
    const QString problemPage = Flat(texts[tasksAt + 2]);
    EXPECT_FALSE(problemPage.contains(QStringLiteral("Задание")));
    for (size_t i = 0; i < problems.size(); ++i) {
      SCOPED_TRACE("problem " + std::to_string(i + 1));
      EXPECT_TRUE(problemPage.contains(QStringLiteral("Задача %1. ").arg(i + 1) +
                                       QString::fromStdString(problems[i].question)));
      // A problem's question stands only on the problem page; its answer appears under its number
      // after the tasks' answers.
      EXPECT_FALSE(answers.contains(QString::fromStdString(problems[i].question)));
      EXPECT_TRUE(answers.contains(QStringLiteral("Задача %1. ").arg(i + 1) +
                                   QString::fromStdString(problems[i].answer)))
          << problems[i].answer;
    }
    EXPECT_TRUE(Flat(texts[answersAt + 1]).contains(QStringLiteral("Ответы к задачам")));
  }
  // The same seed, the same two variants.
  EXPECT_EQ(PageTexts(Save(options, QStringLiteral("again.pdf"))), texts);
}

// An answer's picture holds no text but its labels: the panel's texts
// stand under it, in the rows between the picture and the next task.
TEST_F(WorksheetFile, AnAnswersTextsStandUnderItsPictureAndCoverNothing) {
  WorksheetOptions options;
  options.count = 6;
  options.seed = 77;
  options.choice.point = true;
  const QString pdf = Save(options, QStringLiteral("keys.pdf"));
  const QString html = QString::fromUtf8(
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  // Splitting on the page tag leaves the header as the first piece, so there is one piece more
  // than pages and page p is found at p + 1.
  const QStringList pages = html.split(QStringLiteral("<page "));
  // The layout is computed again for 6 tasks and its cell rectangles are compared directly with
  // pdftotext's word boxes, so both must use the page's own coordinates.
  const WorksheetLayout layout = LayOutWorksheet(6);
  ASSERT_EQ(pages.size(), static_cast<qsizetype>(layout.pages.size()) + 1);
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  const QStringList labels = {QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("F"),
                              QStringLiteral("2F"), QStringLiteral("1"),  QStringLiteral("A1"),
                              QStringLiteral("B1"), QStringLiteral("B1"), QStringLiteral("A'")};
  int described = 0;
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    const WorksheetPage& page = layout.pages[p];
    if (page.part != WorksheetPart::Answers) continue;
    for (const WorksheetCell& cell : page.cells) {
      SCOPED_TRACE("answer " + std::to_string(cell.task + 1));
      int under = 0;
      for (auto m = word.globalMatch(pages[static_cast<qsizetype>(p) + 1]); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        const double x0 = w.captured(1).toDouble(), y0 = w.captured(2).toDouble(),
                     x1 = w.captured(3).toDouble(), y1 = w.captured(4).toDouble();
        const QString text = w.captured(5);
        // A word belongs to a region by its vertical middle; on the picture it must also overlap
        // it across.
        const double cy = (y0 + y1) / 2;
        const bool inPicture = cy > cell.picture.top && cy < cell.picture.bottom() &&
                               x1 > cell.picture.left && x0 < cell.picture.right();
        if (inPicture) {
          EXPECT_TRUE(labels.contains(text)) << text.toStdString() << " on the picture";
        }
        // Every word in a cell's text rows counts toward that answer and must lie within the rows'
        // left and right edges, allowing half a unit for rounding.
        if (cy > cell.texts.top && cy < cell.texts.bottom()) {
          ++under;
          EXPECT_GE(x0, cell.texts.left - 0.5) << text.toStdString();
          EXPECT_LE(x1, cell.texts.right() + 0.5) << text.toStdString();
        }
      }
      // The lens with its values and the three lines of the description.
      EXPECT_GE(under, 12);
      ++described;
    }
  }
  // Every one of the six tasks has its answer checked.
  EXPECT_EQ(described, 6);
}

TEST_F(WorksheetFile, WithRaysTheTasksShowTheIncidentRays) {
  WorksheetOptions options;
  options.count = 2;
  options.seed = 2024;
  options.rays = true;
  const std::vector<QImage> pages = Render(Save(options, QStringLiteral("rays.pdf")));
  // Two tasks make one task page and one answer page.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_GT(Count(pages[0], Green), 50);
  EXPECT_EQ(Count(pages[0], Magenta), 0);
  // The answer draws all rays: more of them.
  EXPECT_GT(Count(pages[1], Green), Count(pages[0], Green));
}

TEST_F(WorksheetFile, TheSameVariantGivesTheSameSheetAndAnotherAnotherSheet) {
  WorksheetOptions options;
  options.count = 4;
  options.seed = 31337;
  const QString a = Save(options, QStringLiteral("a.pdf"));
  const QString b = Save(options, QStringLiteral("b.pdf"));
  options.seed = 31338;
  const QString c = Save(options, QStringLiteral("c.pdf"));
  const std::vector<QString> textA = PageTexts(a), textB = PageTexts(b), textC = PageTexts(c);
  const std::vector<QImage> picA = Render(a), picB = Render(b), picC = Render(c);
  ASSERT_EQ(picA.size(), 4u);
  EXPECT_EQ(textA, textB);
  ASSERT_EQ(picB.size(), picA.size());
  // Renderings of the same options must match pixel for pixel, not just in text.
  for (size_t p = 0; p < picA.size(); ++p) EXPECT_TRUE(picA[p] == picB[p]) << "page " << p + 1;
  // Another variant: other titles and, on some page, other pictures.
  ASSERT_EQ(picC.size(), picA.size());
  EXPECT_NE(textA, textC);
  bool otherPictures = false;
  // Another seed need change the pictures on only some page.
  for (size_t p = 0; p < picA.size(); ++p) otherPictures = otherPictures || picA[p] != picC[p];
  EXPECT_TRUE(otherPictures);
}

TEST_F(WorksheetFile, PrintedTheSameAsTheFile) {
  WorksheetOptions options;
  options.count = 4;
  options.seed = 5;
  // The printer is set to write an A4 PDF, so its text can be compared page by page with the saved
  // file.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path(QStringLiteral("printed.pdf")));
  printer.setPageSize(QPageSize(QPageSize::A4));
  const ExportResult r = PrintWorksheet(options, TestLook(), printer);
  ASSERT_TRUE(r.ok) << r.message;
  const std::vector<QString> printed = PageTexts(Path(QStringLiteral("printed.pdf")));
  const std::vector<QString> saved = PageTexts(Save(options, QStringLiteral("saved.pdf")));
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed, saved);
}

TEST_F(WorksheetFile, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  const QString path = Path(QStringLiteral("нет/карточки.pdf"));
  const ExportResult r = SaveWorksheet(WorksheetOptions{}, TestLook(), path);
  EXPECT_FALSE(r.ok);
  // The message names both the file and the folder that does not exist.
  EXPECT_EQ(r.message, "Не удалось сохранить карточки заданий в файл «" + path.toStdString() +
                           "»: папка «" + Path(QStringLiteral("нет")).toStdString() +
                           "» не существует.");
  WorksheetOptions empty;
  // With segments off and points off by default, no object kind is left, and the choice's problem
  // becomes the message.
  empty.choice.segment = false;
  const ExportResult none = SaveWorksheet(empty, TestLook(), Path(QStringLiteral("x.pdf")));
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "Выберите хотя бы один вид предмета.");
  // Neither failure may leave a file behind, not even a partial one.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(WorksheetFile, TheCommandLineWritesTheSheetWithoutADisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removing the display variables makes the program write the sheet with no display. Config and
  // home are moved into the temporary directory, so the user's own settings cannot change the
  // result.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
  env.insert(QStringLiteral("HOME"), dir.path());
  QProcess p;
  p.setProcessEnvironment(env);
  const QString out = Path(QStringLiteral("из командной строки.pdf"));
  p.start(QStringLiteral(FOKORAMA_EXE),
          {QStringLiteral("--worksheet"), out, QStringLiteral("--tasks"), QStringLiteral("7"),
           QStringLiteral("--seed"), QStringLiteral("42")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(
      QString::fromUtf8(p.readAllStandardOutput()),
      QStringLiteral("Карточки заданий № 42 (заданий: 7): ") + out + QLatin1Char('\n'));
  // 7 tasks: three pages of tasks, three of answers; the same sheet as the
  // program's own.
  WorksheetOptions options;
  options.count = 7;
  options.seed = 42;
  const QString own = Path(QStringLiteral("own.pdf"));
  // The program's sheet is compared with one saved here through LoadWorksheetLook; only their page
  // texts must agree.
  ASSERT_TRUE(SaveWorksheet(options, LoadWorksheetLook(""), own).ok);
  const std::vector<QString> texts = PageTexts(out);
  // Seven tasks fill task pages of 3, 3 and 1, and three answer pages follow: 6.
  EXPECT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts, PageTexts(own));

  // Two variants with problems, as the dialog makes them.
  QProcess two;
  two.setProcessEnvironment(env);
  const QString twoOut = Path(QStringLiteral("два.pdf"));
  two.start(QStringLiteral(FOKORAMA_EXE),
            {QStringLiteral("--worksheet"), twoOut, QStringLiteral("--tasks"), QStringLiteral("2"),
             QStringLiteral("--seed"), QStringLiteral("42"), QStringLiteral("--variants"),
             QStringLiteral("2"), QStringLiteral("--problems")});
  ASSERT_TRUE(two.waitForFinished(60000));
  EXPECT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(two.readAllStandardOutput()),
            QStringLiteral("Карточки заданий № 42, варианты 1 и 2 (заданий: 2, задач: 4): ") +
                twoOut + QLatin1Char('\n'));
  options.count = 2;
  options.variants = 2;
  options.problems = true;
  const QString twoOwn = Path(QStringLiteral("two own.pdf"));
  ASSERT_TRUE(SaveWorksheet(options, LoadWorksheetLook(""), twoOwn).ok);
  EXPECT_EQ(PageTexts(twoOut), PageTexts(twoOwn));
  // Two variants of 2 tasks each: one task page and one problem page apiece, then one answer page
  // apiece: 6.
  EXPECT_EQ(PageTexts(twoOut).size(), 6u);

  // A wrong argument: one line on the standard error, no file.
  QProcess bad;
  bad.setProcessEnvironment(env);
  bad.start(QStringLiteral(FOKORAMA_EXE),
            {QStringLiteral("--worksheet"), Path(QStringLiteral("b.pdf")),
             QStringLiteral("--tasks"), QStringLiteral("13")});
  ASSERT_TRUE(bad.waitForFinished(60000));
  EXPECT_NE(bad.exitCode(), 0);
  EXPECT_TRUE(
      QString::fromUtf8(bad.readAllStandardError())
          .startsWith(QStringLiteral("fokorama: «--tasks»: нужно число заданий от 1 до 12")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("b.pdf"))));
}

}  // namespace
}  // namespace foko
