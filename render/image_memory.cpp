#include "render/image_memory.h"

#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace foko {
namespace {

// Below this a buffer spans few pages and is left to QImage.
constexpr qsizetype kLargeBytes = qsizetype{4} << 20;
constexpr size_t kHugePage = size_t{2} << 20;

void Release(void* memory) {
  std::free(memory);
}

}  // namespace

QImage NewPictureImage(QSize size, QImage::Format format) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Rows of 32-bit pixels, as QImage lays them out (4-byte aligned).
  if (size.width() > 0 && size.height() > 0 && QImage::toPixelFormat(format).bitsPerPixel() == 32) {
    const qsizetype stride = qsizetype{size.width()} * 4;
    if (stride <= std::numeric_limits<qsizetype>::max() / size.height()) {
      const qsizetype bytes = stride * size.height();
      if (bytes >= kLargeBytes) {
        const size_t rounded = (static_cast<size_t>(bytes) + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = nullptr;
        if (posix_memalign(&memory, kHugePage, rounded) == 0) {
          // Advice only: where huge pages are off, the memory is as any other.
          madvise(memory, rounded, MADV_HUGEPAGE);
          QImage image(static_cast<uchar*>(memory), size.width(), size.height(), stride, format,
                       Release, memory);
          if (!image.isNull()) return image;
          std::free(memory);
        }
      }
    }
  }
#endif
  return QImage(size, format);
}

}  // namespace foko
