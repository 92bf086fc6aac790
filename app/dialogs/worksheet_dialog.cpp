/*
 * Lets the user set up worksheets (task count, lens and object kinds, object places, rays,
 * variants, calculation problems and a seed) and then save them as a PDF or print them. Every
 * check box re-runs UpdateProblem, which disables both output buttons while WorksheetChoiceProblem
 * reports a message for the current choice. Options reads the controls afresh for each action, so
 * saving and printing use what the dialog shows at that moment. The PDF path, the printer, a new
 * seed, the drawing look and error reporting come through the env's callbacks. The folder of the
 * last successful save is kept for the next suggestion.
 */
#include "app/dialogs/worksheet_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/dialogs/file_dialogs.h"
#include "app/windows.h"
#include "scene/positions.h"
#include "util/program.h"

namespace foko {

QString AskWorksheetPath(QWidget* parent, const QString& suggested) {
  // A thin wrapper: the PDF title, filter and suffix are fixed, and AskDocumentPath does the rest.
  return AskDocumentPath(parent, QStringLiteral("Сохранить карточки заданий как"),
                         QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf"), suggested);
}

WorksheetDialog::WorksheetDialog(WorksheetDialogEnv env, QWidget* parent)
    : QDialog(parent), env_(std::move(env)) {
  setWindowTitle(AppTitle() + QStringLiteral(" — карточки заданий"));
  // A default-constructed WorksheetOptions supplies the starting value of every control.
  const WorksheetOptions start;
  // Each box made here re-runs UpdateProblem when toggled.
  auto box = [this](const char* name, const QString& text, bool checked) {
    auto* b = new QCheckBox(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(checked);
    connect(b, &QCheckBox::toggled, this, &WorksheetDialog::UpdateProblem);
    return b;
  };

  Count = new QSpinBox(this);
  Count->setObjectName(QStringLiteral("Count"));
  Count->setRange(kWorksheetTasksMin, kWorksheetTasksMax);
  Count->setValue(start.count);

  Converging = box("Converging", QStringLiteral("собирающая"), start.choice.converging);
  Diverging = box("Diverging", QStringLiteral("рассеивающая"), start.choice.diverging);
  Segment = box("Segment", QStringLiteral("отрезок"), start.choice.segment);
  Point = box("Point", QStringLiteral("светящаяся точка"), start.choice.point);
  // One box per classic position, captioned with its words and indexed like kClassicPositions. All
  // of them share the object name "Place".
  for (size_t i = 0; i < Places.size(); ++i)
    Places[i] = box("Place", QString::fromUtf8(kClassicPositions[i].words), start.choice.places[i]);
  Rays = box("Rays", QStringLiteral("показать на рисунках заданий лучи, падающие на линзу"),
             start.rays);

  // Options maps this box back to 2 variants when checked and 1 when not.
  Variants = box("Variants", QStringLiteral("Два варианта"), start.variants > 1);
  Variants->setToolTip(
      QStringLiteral("Варианты 1 и 2 с разными заданиями в одном файле: сначала задания "
                     "обоих вариантов, затем ответы к каждому"));
  Problems = box("Problems", QStringLiteral("Расчётные задачи (11 класс)"), start.problems);
  Problems->setToolTip(
      QStringLiteral("В каждом варианте после заданий — четыре расчётные задачи на формулу "
                     "тонкой линзы (d, f, F, Г, D); решения и ответы — на страницах ответов"));

  Seed = new QSpinBox(this);
  Seed->setObjectName(QStringLiteral("Seed"));
  // The spin box holds the seed as an int, from 0 up to kWorksheetSeedMax.
  Seed->setRange(0, static_cast<int>(kWorksheetSeedMax));
  // A random seed from the env when a callback is given, otherwise the default seed.
  Seed->setValue(static_cast<int>(env_.randomSeed ? env_.randomSeed() : start.seed));
  Seed->setToolTip(
      QStringLiteral("С тем же номером и теми же настройками получаются те же задания"));
  NewSeed = new QPushButton(QStringLiteral("Новый номер"), this);
  connect(NewSeed, &QPushButton::clicked, this, [this] {
    // Without a randomSeed callback this button changes nothing.
    if (env_.randomSeed) Seed->setValue(static_cast<int>(env_.randomSeed()));
  });

  Problem = new QLabel(this);
  Problem->setStyleSheet(QStringLiteral("color: red"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Число заданий:"), Count);
  auto* lenses = new QHBoxLayout;
  lenses->addWidget(Converging);
  lenses->addWidget(Diverging);
  form->addRow(QStringLiteral("Линза:"), lenses);
  auto* objects = new QHBoxLayout;
  objects->addWidget(Segment);
  objects->addWidget(Point);
  form->addRow(QStringLiteral("Предмет:"), objects);
  auto* places = new QVBoxLayout;
  for (QCheckBox* b : Places) places->addWidget(b);
  form->addRow(QStringLiteral("Расположение предмета:"), places);
  form->addRow(QStringLiteral("Лучи:"), Rays);
  form->addRow(Variants);
  form->addRow(Problems);
  auto* seed = new QHBoxLayout;
  seed->addWidget(Seed, 1);
  seed->addWidget(NewSeed);
  form->addRow(QStringLiteral("Номер карточек:"), seed);

  auto* buttons = new QDialogButtonBox(this);
  SaveButton = buttons->addButton(QStringLiteral("Сохранить PDF..."), QDialogButtonBox::ActionRole);
  PrintButton = buttons->addButton(QStringLiteral("Печать..."), QDialogButtonBox::ActionRole);
  QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
  connect(SaveButton, &QPushButton::clicked, this, &WorksheetDialog::SaveAs);
  connect(PrintButton, &QPushButton::clicked, this, &WorksheetDialog::Print);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  auto* note = new QLabel(QStringLiteral("За страницами заданий идут страницы ответов "
                                         "с полными построениями."),
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addWidget(Problem);
  layout->addWidget(buttons);
  // Run once, so the message and the buttons match the starting choice.
  UpdateProblem();
}

WorksheetOptions WorksheetDialog::Options() const {
  WorksheetOptions o;
  o.count = Count->value();
  o.choice.converging = Converging->isChecked();
  o.choice.diverging = Diverging->isChecked();
  o.choice.segment = Segment->isChecked();
  o.choice.point = Point->isChecked();
  for (size_t i = 0; i < Places.size(); ++i) o.choice.places[i] = Places[i]->isChecked();
  o.rays = Rays->isChecked();
  o.variants = Variants->isChecked() ? 2 : 1;
  o.problems = Problems->isChecked();
  // The spin box never goes below 0, so the conversion keeps the value.
  o.seed = static_cast<uint64_t>(Seed->value());
  return o;
}

void WorksheetDialog::UpdateProblem() {
  // With no problem, the label is emptied and hidden and both output buttons are enabled.
  const auto problem = WorksheetChoiceProblem(Options().choice);
  Problem->setText(problem ? QString::fromStdString(*problem) : QString());
  Problem->setVisible(problem.has_value());
  SaveButton->setEnabled(!problem);
  PrintButton->setEnabled(!problem);
}

void WorksheetDialog::Report(const std::string& message) {
  // With no reporter, the message is dropped.
  if (env_.reporter) env_.reporter->Error(kProgramName, message);
}

bool WorksheetDialog::SaveAs() {
  const WorksheetOptions options = Options();
  QString folder = folder_;
  // The folder suggested is, in this order, the last one saved to, then the documents folder, then
  // home; each is used only if it exists as a folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString suggested = QDir(folder).filePath(DefaultWorksheetName(options.seed));
  // A missing callback and a cancelled dialog both leave the path empty, and SaveAs returns false.
  const QString path = env_.askPdfPath ? env_.askPdfPath(this, suggested) : QString();
  if (path.isEmpty()) return false;
  // env_.look() supplies the drawing look for the export; Print calls it the same way.
  const ExportResult r = SaveWorksheet(options, env_.look(), path);
  if (!r.ok) {
    Report(r.message);
    return false;
  }
  // The folder is remembered only after a successful save.
  folder_ = QFileInfo(path).absolutePath();
  return true;
}

bool WorksheetDialog::Print() {
  const WorksheetOptions options = Options();
  // High resolution, A4 and portrait are set before the dialog, so they are the settings it starts
  // with.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(WorksheetTitle(options.seed, options.variants)));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // No callback, or a cancelled dialog, prints nothing and returns false.
  if (!env_.askPrinter || !env_.askPrinter(this, printer)) return false;
  const ExportResult r = PrintWorksheet(options, env_.look(), printer);
  // A failed print is reported, and the result tells the caller whether it worked.
  if (!r.ok) Report(r.message);
  return r.ok;
}

}  // namespace foko
