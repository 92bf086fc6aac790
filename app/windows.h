// What the program's windows share: the title they show, and placing a
// window and ordering its keyboard focus.
#pragma once

#include <QSize>
#include <QString>
#include <vector>

class QScreen;
class QWidget;

namespace foko {

// The program's title: the main window's caption, the title of the program's
// message boxes and documents, and the application name (which also names
// the configuration folder).
inline constexpr const char* kAppTitle = "Фокорама";
inline QString AppTitle() {
  return QString::fromUtf8(kAppTitle);
}

// Moves window so that its outer rectangle is centred in the screen's
// available area. The outer size is frameGeometry()'s unless given (a size
// just asked for, which the window may not report yet); before the window
// manager has framed the window it is the client size.
void CentreOnScreen(QWidget& window, const QScreen& screen, QSize outer = {});

// Tab moves the focus from each widget to the next, in the order given.
void ChainTabOrder(const std::vector<QWidget*>& widgets);

}  // namespace foko
