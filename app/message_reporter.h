// Error boxes of the program: a modal box with the error icon, never more
// than one at a time.
#pragma once

#include <QString>
#include <memory>
#include <string_view>

#include "util/reporter.h"

namespace foko {

// Shows one error and returns when the user has closed it. The seam between
// the reporter's rules and the modal box, so tests can record messages.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  virtual void Show(const QString& caption, const QString& text) = 0;
};

// A modal QMessageBox with the error icon over the active window.
class QMessageErrorBox : public ErrorBox {
 public:
  void Show(const QString& caption, const QString& text) override;
};

// While a box is open, timer ticks and other events still run and may report
// again; such reports are dropped, so boxes never pile up or nest.
class MessageReporter : public Reporter {
 public:
  explicit MessageReporter(std::unique_ptr<ErrorBox> box);
  void Error(std::string_view caption, std::string_view text) override;
  bool BoxOpen() const { return open_; }

 private:
  std::unique_ptr<ErrorBox> box_;
  bool open_ = false;
};

}  // namespace foko
