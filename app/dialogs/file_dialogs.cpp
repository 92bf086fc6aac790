/*
 * Wraps the standard Qt file and print dialogs so that each caller gets one answer: a path, or an
 * empty string (or false) when the user cancels. The picture save dialog keeps the selected name
 * filter and the file's extension in step while it is open. Its final path goes through
 * SavePathFor, using the format of the selected filter, or else the format read from the suggested
 * path. The scene dialog serves both saving and opening, and the document and results dialogs
 * share AskDocumentPath with a single filter and suffix.
 */
#include "app/dialogs/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "lesson/scene_file.h"
#include "output/export.h"

namespace foko {

QString AskSavePath(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, QStringLiteral("Сохранить рисунок как"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(PictureFilters());
  // The starting format is read from the suggested path, with the default format passed for
  // FormatOfPath to use; it picks the filter shown first and is the last fallback of the answer.
  const PictureFormat start = FormatOfPath(suggested, DefaultPictureFormat());
  dialog.selectNameFilter(FilterOfFormat(start));
  // QFileDialog appends the default suffix only to a typed name that has none.
  dialog.setDefaultSuffix(ExtensionOf(start));
  dialog.selectFile(suggested);
  // Choosing another format changes the name's extension (and mark) with it.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const std::optional<PictureFormat> format = FormatOfFilter(filter);
        // A filter that names no known format leaves both the suffix and the typed name as they
        // are.
        if (!format) return;
        dialog.setDefaultSuffix(ExtensionOf(*format));
        const QStringList typed = dialog.selectedFiles();
        // With nothing typed, or with a folder selected, there is no file name to rename.
        if (typed.isEmpty() || QFileInfo(typed.first()).isDir()) return;
        // Only the bare file name is renamed and selected again, so the folder being browsed stays
        // as it is.
        dialog.selectFile(RenamedForFormat(QFileInfo(typed.first()).fileName(), *format));
      });
  // Cancelling, or accepting with nothing selected, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The format comes from the filter selected at the moment of acceptance; an unrecognised filter
  // falls back to the starting format.
  return SavePathFor(dialog.selectedFiles().first(),
                     FormatOfFilter(dialog.selectedNameFilter()).value_or(start));
}

bool AskPrinter(QWidget* parent, QPrinter& printer) {
  // The dialog edits the caller's printer directly, so after acceptance the printer carries the
  // user's choices.
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  return dialog.exec() == QDialog::Accepted;
}

QString AskScenePath(QWidget* parent, SceneDialog kind, const QString& suggested) {
  // The extension is converted with its explicit length, so it needs no terminating null.
  const QString kSceneSuffix = QString::fromUtf8(
      kSceneFileExtension.data(), static_cast<qsizetype>(kSceneFileExtension.size()));
  const bool save = kind == SceneDialog::Save;
  QFileDialog dialog(parent,
                     save ? QStringLiteral("Сохранить сцену") : QStringLiteral("Открыть сцену"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("Сцена Фокорамы (*.") + kSceneSuffix + QStringLiteral(")"));
  dialog.setDefaultSuffix(kSceneSuffix);
  // If the suggestion is a folder, the dialog opens there with no name filled in; otherwise the
  // path is preselected.
  if (QFileInfo(suggested).isDir())
    dialog.setDirectory(suggested);
  else
    dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // In Open mode, ExistingFile means the answer names a file that exists.
  return dialog.selectedFiles().first();
}

QString AskDocumentPath(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suffix, const QString& suggested) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString AskResultsPath(QWidget* parent, const QString& suggested) {
  // A thin wrapper: the CSV title, filter and suffix are fixed, and AskDocumentPath does the rest.
  return AskDocumentPath(parent, QStringLiteral("Сохранить результаты урока"),
                         QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("csv"), suggested);
}

}  // namespace foko
