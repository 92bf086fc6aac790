// What every Qt part of the program shares about the program and the user's
// desktop: the title it shows, and the user's decimal separator.
#pragma once

#include <QString>

#include "util/program.h"

namespace foko {

// The program's name (kProgramName) as windows, documents and the user's
// preferences show it.
inline QString AppTitle() {
  return QString::fromUtf8(kProgramName);
}

// Decimal separator of the user's locale, as one character ('.' when the
// locale's is not plain ASCII).
char SystemDecimalSeparator();

}  // namespace foko
