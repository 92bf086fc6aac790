/*
 * Shows each report as a modal error box, or drops it if a box is already open or no box was
 * given.
 */
#include "app/message_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace foko {

void QMessageErrorBox::Show(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

MessageReporter::MessageReporter(std::unique_ptr<ErrorBox> box) : box_(std::move(box)) {}

void MessageReporter::Error(std::string_view caption, std::string_view text) {
  if (open_ || !box_) return;
  open_ = true;
  // The guard clears open_ when Show returns or throws, so later reports can open a box again.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{open_};
  box_->Show(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace foko
