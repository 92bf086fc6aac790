/*
 * Reads the locale's decimal point and keeps it only if it is one printable ASCII character.
 */
#include "render/qt_program.h"

#include <QLocale>

namespace foko {

char SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() > 0x20 && point.at(0).unicode() < 0x7F)
    return static_cast<char>(point.at(0).unicode());
  return '.';
}

}  // namespace foko
