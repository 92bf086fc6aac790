// What the program's windows and dialogs share: placing a window and
// ordering its keyboard focus (the title is AppTitle, render/qt_program.h).
#pragma once

#include <QRect>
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

// Where a window that goes with the main one (the graphs, the help) opens:
// its outer rectangle, within the screen's available area, `wanted` in size
// if it can be, never below `least` (both are cut to the screen first).
// Beside the main window where its free side has room for the wanted size
// (the right side first), else as wide as the roomier side allows when
// that is at least the least width: then it covers nothing of the main
// window. Where neither side has room, it must cover some of the main
// window: the least size at the screen's edge on the roomier side, so that
// it covers as little as it can, and at the top, where the information
// panel's description stands and a real image (below the axis) does not.
// The top is aligned with the main window's, kept on the screen.
QRect PlaceBeside(const QRect& main, QSize wanted, QSize least, const QRect& screen);

// Gives `window` the outer rectangle `outer`: its client area is that less
// the frame the window manager has put around `framed`, a shown window of
// the program (the window's own frame is not known before it is first
// shown, and the frames are alike), at least its minimum size.
void SetOuterGeometry(QWidget& window, const QRect& outer, const QWidget& framed);

// Tab moves the focus from each widget to the next, in the order given.
void ChainTabOrder(const std::vector<QWidget*>& widgets);

}  // namespace foko
