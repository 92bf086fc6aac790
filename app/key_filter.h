// Start-up of the utility library and the key watcher behind the hidden
// author window.
#pragma once

#include <QObject>
#include <memory>

class QApplication;

namespace foko {

// Runs once before the main window is created; the returned object is the
// key watcher and must live until the program ends.
std::unique_ptr<QObject> LibraryStartUp(QApplication& app);

}  // namespace foko
