#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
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
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
  }

  // The text layer, page by page.
  static std::vector<QString> PageTexts(const QString& pdf) {
    const QString all =
        QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QStringList pages = all.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return std::vector<QString>(pages.begin(), pages.end());
  }

  // Every page rendered at 100 dpi.
  std::vector<QImage> Render(const QString& pdf) {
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
  ASSERT_EQ(texts.size(), 4u);  // 3 + 2 tasks, 3 + 2 answers
  ASSERT_EQ(pages.size(), 4u);
  const QString line = QString::fromUtf8(kWorksheetTaskLine);
  for (size_t p = 0; p < 4; ++p) {
    const bool tasks = p < 2;
    const QString& text = texts[p];
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_TRUE(text.contains(tasks ? QStringLiteral("Карточки заданий, вариант 2024")
                                    : QStringLiteral("Ответы, вариант 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Страница %1 из 4").arg(p + 1)));
    EXPECT_EQ(text.count(line), tasks ? (p == 0 ? 3 : 2) : 0);
    EXPECT_EQ(text.count(QStringLiteral("Изображение:")), tasks ? 0 : (p == 2 ? 3 : 2));
    EXPECT_EQ(text.count(QStringLiteral("Расположение изображения:")),
              tasks ? 0 : (p == 2 ? 3 : 2));
    // The marks are on every picture.
    EXPECT_GE(text.count(QStringLiteral("2F")), (p % 2 == 0 ? 3 : 2) * 2);
    if (tasks) {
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

TEST_F(WorksheetFile, WithRaysTheTasksShowTheIncidentRays) {
  WorksheetOptions options;
  options.count = 2;
  options.seed = 2024;
  options.rays = true;
  const std::vector<QImage> pages = Render(Save(options, QStringLiteral("rays.pdf")));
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
  for (size_t p = 0; p < picA.size(); ++p) EXPECT_TRUE(picA[p] == picB[p]) << "page " << p + 1;
  // Another variant: other titles and, on some page, other pictures.
  ASSERT_EQ(picC.size(), picA.size());
  EXPECT_NE(textA, textC);
  bool otherPictures = false;
  for (size_t p = 0; p < picA.size(); ++p) otherPictures = otherPictures || picA[p] != picC[p];
  EXPECT_TRUE(otherPictures);
}

TEST_F(WorksheetFile, PrintedTheSameAsTheFile) {
  WorksheetOptions options;
  options.count = 4;
  options.seed = 5;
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
  EXPECT_EQ(r.message, "Не удалось сохранить карточки заданий в файл «" + path.toStdString() +
                           "»: папка «" + Path(QStringLiteral("нет")).toStdString() +
                           "» не существует.");
  WorksheetOptions empty;
  empty.choice.segment = false;
  const ExportResult none = SaveWorksheet(empty, TestLook(), Path(QStringLiteral("x.pdf")));
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "Выберите хотя бы один вид предмета.");
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(WorksheetFile, TheCommandLineWritesTheSheetWithoutADisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
      QStringLiteral("Карточки заданий, вариант 42 (заданий: 7): ") + out + QLatin1Char('\n'));
  // 7 tasks: three pages of tasks, three of answers; the same sheet as the
  // program's own.
  WorksheetOptions options;
  options.count = 7;
  options.seed = 42;
  const QString own = Path(QStringLiteral("own.pdf"));
  ASSERT_TRUE(SaveWorksheet(options, LoadWorksheetLook(""), own).ok);
  const std::vector<QString> texts = PageTexts(out);
  EXPECT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts, PageTexts(own));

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
