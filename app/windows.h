// What the program's windows and dialogs share: placing a window and
// ordering its keyboard focus (the title is AppTitle, render/qt_program.h).
#pragma once

#include <QSize>
#include <QString>
#include <vector>

#include "render/qt_program.h"

class QScreen;
class QWidget;

namespace foko {

// Moves window so that its outer rectangle is centred in the screen's
// available area. The outer size is frameGeometry()'s unless given (a size
// just asked for, which the window may not report yet); before the window
// manager has framed the window it is the client size.
void CentreOnScreen(QWidget& window, const QScreen& screen, QSize outer = {});

// Tab moves the focus from each widget to the next, in the order given.
void ChainTabOrder(const std::vector<QWidget*>& widgets);

}  // namespace foko
