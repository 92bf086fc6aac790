// The standard dialogs that ask where a file goes or which printer prints:
// the picture's save dialog with its formats, the scene file dialog and the
// print dialog.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace foko {

// The standard file dialog with the picture formats: asks where to save the
// picture, suggesting a path; empty when cancelled. The answer carries a
// known picture extension.
QString AskSavePath(QWidget* parent, const QString& suggested);

// The print dialog: lets the user choose and set up the printer; false when
// cancelled.
bool AskPrinter(QWidget* parent, QPrinter& printer);

// The scene file dialog: a path to save to (with the suggested one) or to
// open; empty when cancelled.
enum class SceneDialog { Save, Open };
QString AskScenePath(QWidget* parent, SceneDialog kind, const QString& suggested);

// A save dialog for one kind of document: the title, its one name filter
// and the suffix added to a name without one; a path to save to,
// suggesting one; empty when cancelled.
QString AskDocumentPath(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suffix, const QString& suggested);

// The save dialog of a class session's results (a CSV table): a path to
// save to, suggesting one; empty when cancelled. The answer ends in .csv.
QString AskResultsPath(QWidget* parent, const QString& suggested);

}  // namespace foko
