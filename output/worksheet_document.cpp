/*
 * Builds the worksheet cards as one paged document: task pages for one or two variants, answer
 * pages, and optional lens problems with their answers. PaintPages asks LayOutWorksheet where
 * every heading, picture, ruled line and text goes, and paints each page with a QPainter scaled so
 * that one unit is one point from the page's top-left corner. RenderWorksheetPdf paints into a
 * QPdfWriter on an in-memory buffer, which SaveWorksheet then hands to SaveDocument.
 * PrintWorksheet paints the same pages on a printer, scaled to its paper. WorksheetCommand is the
 * command-line path: it fills the options, saves the file and reports on the two streams.
 */
#include "output/worksheet_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <algorithm>
#include <exception>

#include "render/qt_program.h"
#include "render/qt_style.h"
#include "settings/styles_file.h"
#include "util/excerpt.h"
#include "util/files.h"
#include "util/line_list.h"

namespace foko {
namespace {

// Device pixels per inch of the PDF; text and lines are vectors anyway.
constexpr int kWorksheetPdfDpi = 1200;
// Sizes in points, which are also the painter's units after the scaling in RenderWorksheetPdf and
// PrintWorksheet.
constexpr double kHeadingPoints = 11;
constexpr double kPageTitlePoints = 9;
constexpr double kNameLinePoints = 10;
// An answer's texts under its picture, and the problems' answers.
constexpr double kAnswerPoints = 8;
// Light grey for the ruled writing lines under pictures and problems.
constexpr TColor kRuleColor = 0xA0A0A0;

// A failed result carrying the user's message.
ExportResult Fail(std::string message) {
  return {false, std::move(message)};
}

// QString::fromStdString reads the bytes as UTF-8, so the Russian texts of the worksheet functions
// come through intact.
QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

// A font of the sheet, sized in the painter's units, which are points.
QFont SheetFont(double points, bool bold) {
  // Pixel size is used because a painter unit is a point here; the points are truncated to int, so
  // 8.5 would become 8.
  QFont font(QString::fromLatin1(kDrawingFontFamily));
  font.setPixelSize(static_cast<int>(points));
  font.setBold(bold);
  return font;
}

QRectF ToQt(const WorksheetRect& r) {
  return QRectF(r.left, r.top, r.width, r.height);
}

// The lambda copies the task, kind and look, so the Picture stays valid after this call returns.
// Because Picture::draw must not throw, an exception becomes a Fault result carrying its text.
Picture PictureOf(const Task& task, WorksheetPicture kind, const WorksheetLook& look) {
  Picture picture;
  picture.size = QSize(kWorksheetPictureWidth, kWorksheetPictureHeight);
  picture.draw = [task, kind, look](Canvas& canvas) {
    try {
      return DrawWorksheetPicture(task, kind, look.decimalSeparator, look.styles, canvas);
    } catch (const std::exception& e) {
      return RedrawResult{RedrawOutcome::Fault, e.what()};
    }
  };
  return picture;
}

// The bold part sits at the left, and the plain part follows it on the same line.
void PaintHeading(QPainter& painter, const WorksheetRect& where, const QString& bold,
                  const QString& plain) {
  const QRectF rect = ToQt(where);
  painter.setPen(Qt::black);
  painter.setFont(SheetFont(kHeadingPoints, true));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, bold);
  if (plain.isEmpty()) return;
  // This is measured while the bold font is still set, so the plain text starts one bold space
  // after the bold text.
  const double boldWidth = QFontMetricsF(painter.font()).horizontalAdvance(bold + QLatin1Char(' '));
  painter.setFont(SheetFont(kHeadingPoints, false));
  painter.drawText(rect.adjusted(boldWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, plain);
}

// Text set in a rectangle, wrapped at words; the height it took.
double PaintWrapped(QPainter& painter, const QRectF& rect, const QString& text) {
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  QRectF used;
  // drawText reports the rectangle the wrapped text really used, and its height is returned.
  painter.drawText(rect, flags, text, &used);
  return used.height();
}

// A numbered paragraph: its number in bold, then the text, wrapped.
double PaintNumbered(QPainter& painter, const QRectF& rect, double points, const QString& number,
                     const QString& text) {
  painter.setPen(Qt::black);
  painter.setFont(SheetFont(points, true));
  // The width is taken in the bold font, before the switch to the plain one.
  const double numberWidth =
      QFontMetricsF(painter.font()).horizontalAdvance(number + QLatin1Char(' '));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, number);
  painter.setFont(SheetFont(points, false));
  // The text in a column beside the number (a hanging indent).
  return PaintWrapped(painter, rect.adjusted(numberWidth, 0, 0, 0), text);
}

// The row under a page's title: a two-variant sheet's variant at the
// left, a task page's line for the name, class and date at the right.
void PaintLine(QPainter& painter, const WorksheetPage& page, int variants) {
  const QRectF rect = ToQt(page.line);
  painter.setPen(Qt::black);
  if (variants > 1) {
    painter.setFont(SheetFont(kHeadingPoints, true));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, Utf8(WorksheetVariant(page.variant)));
  }
  // Only task pages carry the name, class and date line; answer pages stop after the variant.
  if (page.part != WorksheetPart::Tasks) return;
  painter.setFont(SheetFont(kNameLinePoints, false));
  painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(kWorksheetNameLine));
}

// Paints every page; the painter is active on the device, with the page's
// top-left corner at its origin and one unit per point.
ExportResult PaintPages(const WorksheetOptions& options, const WorksheetLook& look,
                        QPagedPaintDevice& device, QPainter& painter) {
  // Only one or two variants are made: 0 becomes 1 and 5 becomes 2.
  const int variants = std::clamp(options.variants, 1, 2);
  std::vector<std::vector<Task>> tasks;
  std::vector<std::vector<LensProblem>> problems;
  for (int v = 1; v <= variants; ++v) {
    tasks.push_back(WorksheetTasks(options, v));
    problems.push_back(WorksheetProblems(options, v));
    // A sheet has as many tasks in each variant.
    if (tasks.back().empty() || tasks.back().size() != tasks.front().size())
      return Fail(WorksheetChoiceProblem(options.choice).value_or("Не удалось подобрать задания."));
  }
  // The first variant's counts serve every page; the check above keeps the task counts equal.
  const WorksheetLayout layout = LayOutWorksheet(static_cast<int>(tasks.front().size()), variants,
                                                 static_cast<int>(problems.front().size()));
  const WorksheetPicture taskKind =
      options.rays ? WorksheetPicture::TaskWithRays : WorksheetPicture::Task;
  const int pages = static_cast<int>(layout.pages.size());
  for (int p = 0; p < pages; ++p) {
    const WorksheetPage& page = layout.pages[static_cast<size_t>(p)];
    const std::vector<Task>& its = tasks[static_cast<size_t>(page.variant - 1)];
    const std::vector<LensProblem>& itsProblems = problems[static_cast<size_t>(page.variant - 1)];
    // The device starts on its first page, so only the later pages need newPage.
    if (p > 0 && !device.newPage()) return Fail("Не удалось начать новую страницу.");
    painter.setPen(Qt::black);
    painter.setFont(SheetFont(kPageTitlePoints, false));
    // The title and the page number share the heading rectangle, one aligned left and one right.
    painter.drawText(ToQt(page.heading), Qt::AlignLeft | Qt::AlignVCenter,
                     Utf8(WorksheetPageTitle(page.part, options.seed, page.variant, variants)));
    painter.drawText(ToQt(page.heading), Qt::AlignRight | Qt::AlignVCenter,
                     Utf8(WorksheetPageNumber(p + 1, pages)));
    PaintLine(painter, page, variants);
    const bool answer = page.part == WorksheetPart::Answers;
    for (const WorksheetCell& cell : page.cells) {
      // cell.task is a zero-based index into this page's variant, and the number shown is one
      // more.
      const Task& task = its[static_cast<size_t>(cell.task)];
      if (answer)
        PaintHeading(painter, cell.heading, Utf8(WorksheetAnswerHeading(cell.task + 1)), {});
      else
        PaintHeading(painter, cell.heading, Utf8(WorksheetTaskNumber(cell.task + 1)),
                     QString::fromUtf8(kWorksheetTaskLine));
      // A picture that fails to draw stops the whole document with that picture's result.
      const ExportResult r =
          PaintPicture(PictureOf(task, answer ? WorksheetPicture::Answer : taskKind, look), painter,
                       ToQt(cell.picture));
      if (!r.ok) return r;
      // A 0.5-point line, thin next to the text.
      painter.setPen(QPen(ToQColor(kRuleColor), 0.5));
      for (const double y : cell.rules)
        painter.drawLine(QPointF(cell.picture.left, y), QPointF(cell.picture.right(), y));
      if (answer) {
        // The panel's texts, under the picture where they cover nothing.
        painter.setPen(Qt::black);
        painter.setFont(SheetFont(kAnswerPoints, false));
        const QRectF texts = ToQt(cell.texts);
        // The answer box is split evenly: for example, a 40-point box with 4 lines gives 10 points
        // per line.
        const double line = texts.height() / kWorksheetAnswerLines;
        double y = texts.top();
        for (const std::string& text : WorksheetAnswerLines(task, look.decimalSeparator)) {
          painter.drawText(QRectF(texts.left(), y, texts.width(), line),
                           Qt::AlignLeft | Qt::AlignVCenter, Utf8(text));
          y += line;
        }
      }
    }
    for (const WorksheetProblemCell& cell : page.problems) {
      const LensProblem& problem = itsProblems[static_cast<size_t>(cell.problem)];
      PaintNumbered(painter, ToQt(cell.text), kHeadingPoints,
                    Utf8(WorksheetProblemNumber(cell.problem + 1)), Utf8(problem.question));
      painter.setPen(QPen(ToQColor(kRuleColor), 0.5));
      for (const double y : cell.rules)
        painter.drawLine(QPointF(cell.text.left, y), QPointF(cell.text.right(), y));
    }
    // The heading takes 14 points and the list starts 16 points below the top. Each answer moves y
    // down by its wrapped height plus 2.
    if (page.problemAnswers) {
      const QRectF rect = ToQt(*page.problemAnswers);
      PaintHeading(painter, {rect.left(), rect.top(), rect.width(), 14},
                   QString::fromUtf8(kWorksheetProblemAnswers), {});
      double y = rect.top() + 16;
      for (size_t i = 0; i < itsProblems.size(); ++i) {
        // The available height shrinks as y moves down, so wrapping never runs past the box's
        // bottom.
        y += PaintNumbered(painter, QRectF(rect.left(), y, rect.width(), rect.bottom() - y),
                           kAnswerPoints, Utf8(WorksheetProblemNumber(static_cast<int>(i) + 1)),
                           Utf8(itsProblems[i].answer));
        y += 2;
      }
    }
  }
  return {};
}

}  // namespace

ExportResult RenderWorksheetPdf(const WorksheetOptions& options, const WorksheetLook& look,
                                QByteArray& out) {
  // Painting goes to memory, and out is assigned only when all of it succeeded; on failure out
  // keeps its old content.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(kWorksheetPdfDpi);
  pdf.setCreator(AppTitle());
  pdf.setTitle(Utf8(WorksheetTitle(options.seed, options.variants)));
  // A4 portrait without margins, so the layout's coordinates are measured from the paper's corner.
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&pdf)) return Fail("Не удалось построить документ PDF.");
  // 1200 / 72 ≈ 16.67 device pixels per point, so the painter works in points.
  painter.scale(kWorksheetPdfDpi / 72.0, kWorksheetPdfDpi / 72.0);
  const ExportResult r = PaintPages(options, look, pdf, painter);
  // A failure to end painting is reported only when the pages themselves succeeded; otherwise the
  // page failure's message is kept.
  if (!painter.end() && r.ok) return Fail("Не удалось построить документ PDF.");
  if (r.ok) out = bytes;
  return r;
}

ExportResult SaveWorksheet(const WorksheetOptions& options, const WorksheetLook& look,
                           const std::string& path) {
  QByteArray bytes;
  if (ExportResult r = RenderWorksheetPdf(options, look, bytes); !r.ok) return r;
  // Only a fully rendered document reaches the file, written the same way as a picture.
  return SaveDocument(bytes, path, "карточки заданий");
}

ExportResult SaveWorksheet(const WorksheetOptions& options, const WorksheetLook& look,
                           const QString& path) {
  // A dialog's name becomes the file system's bytes first.
  return SaveWorksheet(options, look, LocalPath(path));
}

ExportResult PrintWorksheet(const WorksheetOptions& options, const WorksheetLook& look,
                            QPrinter& printer) {
  // A choice that cannot give tasks fails before the printer is opened, so no job is started.
  if (const auto problem = WorksheetChoiceProblem(options.choice)) return Fail(*problem);
  const std::string failed =
      "Не удалось напечатать карточки: принтер недоступен или не принял задание.";
  // The full page puts the painter's origin at the paper's corner rather than at the printable
  // area.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return Fail(failed);
  // The A4 page on whatever paper the printer has, proportions kept.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  // This layout is used only for its page width and height. If, for example, the paper is 4960
  // device pixels wide and the layout 595 units wide, the scale is about 8.34, and the smaller of
  // the two directions' scales is taken.
  const WorksheetLayout a4 = LayOutWorksheet(0);
  const double scale = std::min(paper.width() / a4.width, paper.height() / a4.height);
  painter.scale(scale, scale);
  // EndPrinting cancels the job when painting failed and reports a printer that did not accept it.
  return EndPrinting(printer, painter, PaintPages(options, look, printer, painter), failed);
}

QString DefaultWorksheetName(uint64_t seed) {
  return AppTitle() + QStringLiteral(" — карточки заданий № %1.pdf").arg(seed);
}

uint64_t RandomWorksheetSeed() {
  // bounded is exclusive of its limit, so the seed ranges from 0 to kWorksheetSeedMax inclusive.
  return QRandomGenerator::global()->bounded(static_cast<quint64>(kWorksheetSeedMax) + 1);
}

WorksheetLook LoadWorksheetLook(const std::string& settingsPath) {
  WorksheetLook look;
  look.decimalSeparator = SystemDecimalSeparator();
  LineList list;
  // Settings-file errors are dropped, so loading the styles prints nothing.
  struct Silent : Reporter {
    void Error(std::string_view, std::string_view) override {}
  } silent;
  look.styles = LoadStyles(settingsPath, list, silent);
  return look;
}

int WorksheetCommand(const CommandLine& line, const WorksheetLook& look,
                     const std::function<uint64_t()>& randomSeed, std::ostream& out,
                     std::ostream& err) {
  WorksheetOptions options;
  if (line.tasks) options.count = *line.tasks;
  // randomSeed is called only when no seed was given.
  options.seed = line.seed ? *line.seed : randomSeed();
  if (line.variants) options.variants = *line.variants;
  options.problems = line.problems;
  // The name as given, byte for byte.
  const ExportResult r = SaveWorksheet(options, look, line.worksheetPath);
  if (!r.ok) {
    err << "fokorama: " << OneLine(r.message) << '\n';
    return 1;
  }
  // The summary on the output stream names the seed's title, the task count and, when problems are
  // on, kLensProblems problems.
  out << WorksheetTitle(options.seed, options.variants) << " (заданий: " << options.count;
  if (options.problems) out << ", задач: " << kLensProblems;
  out << "): " << OneLine(line.worksheetPath) << '\n';
  return 0;
}

}  // namespace foko
