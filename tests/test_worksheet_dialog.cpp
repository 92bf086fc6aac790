/*
 * Tests the worksheet dialog through a fixture that replaces its surroundings: seeds come from a
 * fixed list, the PDF path and printer questions are answered from fields each test sets, and
 * message boxes go to a recording reporter. Describe flattens WorksheetOptions into one string, so
 * the options the dialog reads from its controls can be compared whole. The last test drives the
 * main window instead, to check that its menu action reopens one dialog that keeps its settings.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/worksheet_dialog.h"
#include "app/drawing_area.h"
#include "app/main_window.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// The options as one line, to compare them whole.
std::string Describe(const WorksheetOptions& o) {
  std::string s = std::to_string(o.count) + " tasks, variant " + std::to_string(o.seed);
  s += o.choice.converging ? ", converging" : "";
  s += o.choice.diverging ? ", diverging" : "";
  s += o.choice.segment ? ", segment" : "";
  s += o.choice.point ? ", point" : "";
  s += ", places";
  for (const bool p : o.choice.places) s += p ? " 1" : " 0";
  s += o.rays ? ", rays" : "";
  s += ", variants " + std::to_string(o.variants);
  s += o.problems ? ", problems" : "";
  return s;
}

class WorksheetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    WorksheetDialogEnv env;
    // Seeds are handed out in order: the first, 4242, becomes the dialog's starting variant, the
    // next is what NewSeed draws; at() throws once the list runs out.
    env.randomSeed = [this] { return seeds.at(nextSeed++); };
    // Each suggested file name is recorded; returning an empty answer makes SaveAs return false,
    // as the second save in the save test shows.
    env.askPdfPath = [this](QWidget*, const QString& suggested) {
      suggestions << suggested;
      return answer;
    };
    // With printTo set, printing goes to a PDF file the test can read back; an empty printTo
    // refuses the printer, as a cancelled dialog would.
    env.askPrinter = [this](QWidget*, QPrinter& printer) {
      if (!printTo.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
      }
      return !printTo.isEmpty();
    };
    env.reporter = &reporter;
    // The environment is moved into the dialog, so every callback must be set before construction.
    dialog = std::make_unique<WorksheetDialog>(std::move(env));
  }

  QTemporaryDir dir;
  // 999999999 is drawn second to check that the Seed box holds the largest variant.
  std::vector<uint64_t> seeds{4242, 999999999, 0};
  size_t nextSeed = 0;
  QStringList suggestions;
  QString answer, printTo;
  RecordingReporter reporter;
  std::unique_ptr<WorksheetDialog> dialog;
};

TEST_F(WorksheetDialogTest, StartsWithARandomVariantAndReadsItsControls) {
  WorksheetOptions expected;
  expected.seed = 4242;
  EXPECT_EQ(Describe(dialog->Options()), Describe(expected));
  EXPECT_EQ(dialog->Seed->text(), QStringLiteral("4242"));
  EXPECT_EQ(dialog->Places[1]->text(), QStringLiteral("в двойном фокусе"));

  dialog->NewSeed->click();
  EXPECT_EQ(dialog->Seed->value(), 999999999);  // the largest variant fits
  dialog->Count->setValue(12);
  dialog->Diverging->setChecked(false);
  dialog->Point->setChecked(true);
  dialog->Places[0]->setChecked(false);
  dialog->Rays->setChecked(true);
  dialog->Variants->setChecked(true);
  dialog->Problems->setChecked(true);
  // A value typed after NewSeed replaces the drawn one in the options.
  dialog->Seed->setValue(17);  // typed, to print an old sheet again
  expected.variants = 2;
  expected.problems = true;
  expected.count = 12;
  expected.choice.diverging = false;
  expected.choice.point = true;
  expected.choice.places[0] = false;
  expected.rays = true;
  expected.seed = 17;
  EXPECT_EQ(Describe(dialog->Options()), Describe(expected));
}

TEST_F(WorksheetDialogTest, AChoiceThatLeavesNothingToChooseSaysSoAndMakesNothing) {
  EXPECT_TRUE(dialog->Problem->isHidden());
  EXPECT_TRUE(dialog->SaveButton->isEnabled());
  // Point is already off by default, so unchecking Segment leaves no object kind: the problem
  // shows and both buttons are disabled until Point is checked.
  dialog->Segment->setChecked(false);
  EXPECT_FALSE(dialog->Problem->isHidden());
  EXPECT_EQ(dialog->Problem->text(), QStringLiteral("Выберите хотя бы один вид предмета."));
  EXPECT_FALSE(dialog->SaveButton->isEnabled());
  EXPECT_FALSE(dialog->PrintButton->isEnabled());
  dialog->Point->setChecked(true);
  EXPECT_TRUE(dialog->Problem->isHidden());
  EXPECT_TRUE(dialog->PrintButton->isEnabled());
}

TEST_F(WorksheetDialogTest, SavesAndPrintsTheSheetItShows) {
  answer = dir.filePath(QStringLiteral("sheet.pdf"));
  dialog->Count->setValue(4);
  // Four tasks at three to a page make two task pages and two answer pages, so the PDF's page tree
  // counts 4.
  ASSERT_TRUE(dialog->SaveAs());
  ASSERT_EQ(suggestions.size(), 1);
  EXPECT_TRUE(
      suggestions[0].endsWith(QStringLiteral("/Фокорама — карточки заданий № 4242.pdf")))
      << suggestions[0].toStdString();
  QFile saved(answer);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("/Count 4"));

  // The next suggestion is in the folder saved to last.
  answer.clear();
  // The save is cancelled here; the test only checks that the suggestion now sits in the folder of
  // the first save.
  EXPECT_FALSE(dialog->SaveAs());
  EXPECT_EQ(suggestions[1],
            dir.filePath(QStringLiteral("Фокорама — карточки заданий № 4242.pdf")));

  printTo = dir.filePath(QStringLiteral("printed.pdf"));
  ASSERT_TRUE(dialog->Print());
  QFile printed(printTo);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.readAll().contains("/Count 4"));
  EXPECT_TRUE(reporter.boxes.empty());

  // A file that cannot be written: one box that names it.
  answer = dir.filePath(QStringLiteral("нет/sheet.pdf"));
  EXPECT_FALSE(dialog->SaveAs());
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].first, "Фокорама");
  EXPECT_NE(reporter.boxes[0].second.find("Не удалось сохранить карточки заданий в файл"),
            std::string::npos);
}

TEST(WorksheetInTheWindow, ThePictureMenuOpensTheDialogAndItKeepsItsChoices) {
  WindowDriver d;
  QAction* worksheet = d.MenuAction(QStringLiteral("Карточки заданий..."));
  ASSERT_TRUE(worksheet && d.area().actions().contains(worksheet));
  EXPECT_EQ(worksheet->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  std::vector<WorksheetDialog*> seen;
  auto openAndClose = [&](int count) {
    // singleShot(0) fires once trigger has shown the dialog modally, so the lambda finds it as the
    // active modal widget; reject then closes it and lets trigger return.
    QTimer::singleShot(0, [&seen, count] {
      auto* d = dynamic_cast<WorksheetDialog*>(QApplication::activeModalWidget());
      seen.push_back(d);
      if (!d) return;
      if (count) d->Count->setValue(count);
      d->reject();
    });
    worksheet->trigger();
  };
  openAndClose(9);
  // The second opening sets nothing (count 0 is skipped) and must find the same dialog still
  // showing 9.
  openAndClose(0);
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[1]->Count->value(), 9);
}

}  // namespace
}  // namespace foko
