#include "app/windows.h"

#include <QScreen>
#include <QWidget>

namespace foko {

void CentreOnScreen(QWidget& window, const QScreen& screen, QSize outer) {
  QRect frame = window.frameGeometry();
  if (outer.isValid()) frame.setSize(outer);
  frame.moveCenter(screen.availableGeometry().center());
  window.move(frame.topLeft());
}

void ChainTabOrder(const std::vector<QWidget*>& widgets) {
  QWidget* previous = nullptr;
  for (QWidget* w : widgets) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace foko
