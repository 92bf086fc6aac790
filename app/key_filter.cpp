#include "app/key_filter.h"

#include <QApplication>

namespace foko {

// Placeholder until the key watcher lands.
std::unique_ptr<QObject> LibraryStartUp(QApplication&) { return std::make_unique<QObject>(); }

}  // namespace foko
