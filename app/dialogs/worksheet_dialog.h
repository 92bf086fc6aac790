// «Карточки заданий»: the dialog that makes a worksheet: how many tasks,
// which lenses, objects and positions, whether the incident rays are given,
// one variant or two, problems with numbers or none, and the variant (the
// seed) that makes the same sheet again. It saves the
// sheet as a PDF file or prints it.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "lesson/worksheet.h"
#include "output/worksheet_document.h"
#include "util/reporter.h"

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace foko {

struct WorksheetDialogEnv {
  // The styles and separator of the window at the moment of making a sheet.
  std::function<WorksheetLook()> look = [] { return WorksheetLook{}; };
  // A new variant for «Новый вариант» and the dialog's start, 0 … kWorksheetSeedMax.
  std::function<uint64_t()> randomSeed;
  // Where to save the PDF, suggesting a path; empty when cancelled.
  std::function<QString(QWidget* parent, const QString& suggested)> askPdfPath;
  // Lets the user choose the printer; false when cancelled.
  std::function<bool(QWidget* parent, QPrinter& printer)> askPrinter;
  Reporter* reporter = nullptr;  // failures of saving and printing
};

// The standard file dialog for a PDF file.
QString AskWorksheetPath(QWidget* parent, const QString& suggested);

class WorksheetDialog : public QDialog {
 public:
  explicit WorksheetDialog(WorksheetDialogEnv env, QWidget* parent = nullptr);

  QSpinBox* Count = nullptr;
  QCheckBox* Converging = nullptr;
  QCheckBox* Diverging = nullptr;
  QCheckBox* Segment = nullptr;
  QCheckBox* Point = nullptr;
  std::array<QCheckBox*, 5> Places{};  // kClassicPositions order
  QCheckBox* Rays = nullptr;
  QCheckBox* Variants = nullptr;  // «Два варианта»
  QCheckBox* Problems = nullptr;  // problems with numbers after the tasks
  QSpinBox* Seed = nullptr;
  QPushButton* NewSeed = nullptr;
  QLabel* Problem = nullptr;  // what the choice lacks, in red; hidden when nothing
  QPushButton* SaveButton = nullptr;
  QPushButton* PrintButton = nullptr;

  // What the controls ask for.
  WorksheetOptions Options() const;
  // Asks for a file and saves the sheet there; true when saved.
  bool SaveAs();
  // Asks for a printer and prints the sheet; true when printed.
  bool Print();

 private:
  void UpdateProblem();
  void Report(const std::string& message);
  WorksheetDialogEnv env_;
  QString folder_;  // where the last sheet was saved
};

}  // namespace foko
