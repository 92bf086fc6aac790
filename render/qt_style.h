// How the scene's colours and fonts become Qt's: the one conversion both
// canvases and the settings dialog use, and the choice of the drawing font.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "scene/canvas.h"

namespace foko {

// The drawing area's font family: an Arial-metric sans serif, so that the
// information panel's fixed offsets from the right edge fit its texts.
inline constexpr const char* kDrawingFontFamily = "Liberation Sans";

// A colour stored as 0x00BBGGRR, and back.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

// The QFont for a canvas font (pixel size from points at 96 dpi). When the
// family is not installed, the face that stands in for it is narrowed to
// the drawing font's widths.
QFont DrawingFont(const CanvasFont& f,
                  const QString& family = QString::fromLatin1(kDrawingFontFamily));

}  // namespace foko
