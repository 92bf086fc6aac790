// Image buffers for the pictures the window redraws again and again. A
// redraw touches a few pixels of every row of a buffer tens of megabytes
// large, one memory page per row: with the system's small pages the address
// translations cost more than the writing (and vary with where the memory
// happens to lie), so large buffers ask for huge pages where the system
// offers them on request.
#pragma once

#include <QImage>
#include <QSize>

namespace foko {

// A new image of `size` and `format`, its content undefined, as
// QImage(size, format) gives; null when the memory is not there.
QImage NewPictureImage(QSize size, QImage::Format format);

}  // namespace foko
