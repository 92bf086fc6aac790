#include "app/windows.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace foko {

void CentreOnScreen(QWidget& window, const QScreen& screen, QSize outer) {
  QRect frame = window.frameGeometry();
  if (outer.isValid()) frame.setSize(outer);
  frame.moveCenter(screen.availableGeometry().center());
  window.move(frame.topLeft());
}

QRect PlaceBeside(const QRect& main, QSize wanted, QSize least, const QRect& screen) {
  // This far from the main window.
  constexpr int kGap = 8;
  wanted = wanted.boundedTo(screen.size());
  least = least.boundedTo(wanted);
  // The room on either side of the main window, in whole pixels.
  const int rightRoom = screen.right() - (main.right() + kGap);
  const int leftRoom = (main.left() - kGap) - screen.left();
  const bool rightRoomier = rightRoom >= leftRoom;
  QSize size = wanted;
  int x = 0;
  if (wanted.width() <= rightRoom) {
    x = main.right() + 1 + kGap;
  } else if (wanted.width() <= leftRoom) {
    x = main.left() - kGap - wanted.width();
  } else if (std::max(rightRoom, leftRoom) >= least.width()) {
    size.setWidth(std::max(rightRoom, leftRoom));
    x = rightRoomier ? main.right() + 1 + kGap : screen.left();
  } else {
    size = least;
    x = rightRoomier ? screen.right() + 1 - size.width() : screen.left();
  }
  const int y = std::clamp(main.top(), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - size.height()));
  return QRect(QPoint(x, y), size);
}

void SetOuterGeometry(QWidget& window, const QRect& outer, const QWidget& framed) {
  const QRect frame = framed.frameGeometry(), client = framed.geometry();
  const QSize margins(frame.width() - client.width(), frame.height() - client.height());
  const QSize size = (outer.size() - margins).expandedTo(window.minimumSize());
  window.resize(size);
  if (QWindow* handle = window.windowHandle())
    handle->setFramePosition(outer.topLeft());
  else
    window.move(outer.topLeft());
}

void ChainTabOrder(const std::vector<QWidget*>& widgets) {
  QWidget* previous = nullptr;
  for (QWidget* w : widgets) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace foko
