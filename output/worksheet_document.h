// The worksheet on paper: its A4 pages painted as vectors, into a PDF file or
// onto a printer. Every picture is drawn by the redraw handler on the vector
// canvas (PaintPicture, export.h); the pages follow LayOutWorksheet.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "lesson/worksheet.h"
#include "output/command_line.h"
#include "output/export.h"
#include "scene/scene.h"

class QPrinter;

namespace foko {

// What the sheet is made of besides its options: the line styles and the
// decimal separator of the panels' numbers.
struct WorksheetLook {
  StyleSet styles = DefaultStyles;
  char decimalSeparator = ',';
};

// The whole sheet as a PDF document: the task pages, then the answer pages.
ExportResult RenderWorksheetPdf(const WorksheetOptions& options, const WorksheetLook& look,
                                QByteArray& out);
// Writes it to the file (the file system's bytes of the name, or a text
// name turned into them), replacing the file only once the new one is
// complete and only where a file may be written (CheckOutputTarget).
ExportResult SaveWorksheet(const WorksheetOptions& options, const WorksheetLook& look,
                           const std::string& path);
ExportResult SaveWorksheet(const WorksheetOptions& options, const WorksheetLook& look,
                           const QString& path);
// Prints it, the A4 pages fitted to the printer's paper.
ExportResult PrintWorksheet(const WorksheetOptions& options, const WorksheetLook& look,
                            QPrinter& printer);

// "Фокорама — карточки заданий, вариант 123.pdf".
QString DefaultWorksheetName(uint64_t seed);

// A random variant from the system's generator, 0 … kWorksheetSeedMax.
uint64_t RandomWorksheetSeed();

// The styles of the settings file at the path (the built-in ones where it
// has none or cannot be read) and the locale's decimal separator.
WorksheetLook LoadWorksheetLook(const std::string& settingsPath);

// --worksheet: writes the sheet the line asks for (a random variant when it
// names none) and says on out what it wrote, or on err why it could not.
// The program's exit status: 0 when written, 1 when not.
int WorksheetCommand(const CommandLine& line, const WorksheetLook& look,
                     const std::function<uint64_t()>& randomSeed, std::ostream& out,
                     std::ostream& err);

}  // namespace foko
