#include "classroom/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace foko {

std::optional<QrCode> MakeQrCode(std::string_view text) {
  if (text.empty() || text.size() > 4096) return std::nullopt;
  // Version 0: the smallest that holds the text.
  const std::unique_ptr<QRcode, void (*)(QRcode*)> encoded(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      QRcode_free);
  if (!encoded || encoded->width <= 0) return std::nullopt;
  QrCode code;
  code.size = encoded->width;
  code.dark.resize(static_cast<std::size_t>(code.size) * static_cast<std::size_t>(code.size));
  // The lowest bit of each byte is the module; the others say what it is.
  for (std::size_t i = 0; i < code.dark.size(); ++i) code.dark[i] = encoded->data[i] & 1;
  return code;
}

void DrawQrCode(Canvas& canvas, const QrCode& code, Pixel left, Pixel top, int moduleSize) {
  if (moduleSize < 1) return;
  const CanvasPen pen = canvas.pen;
  canvas.pen = CanvasPen{0, 1, PenStyle::psSolid};
  const Pixel m = moduleSize;
  for (int y = 0; y < code.size; ++y) {
    // A run of dark modules in a row is one line per pixel row.
    for (int x = 0; x < code.size;) {
      if (!code.Dark(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < code.size && code.Dark(end + 1, y)) ++end;
      for (Pixel row = 0; row < m; ++row)
        canvas.Line(left + x * m, top + y * m + row, left + (end + 1) * m - 1, top + y * m + row);
      x = end + 1;
    }
  }
  canvas.pen = pen;
}

}  // namespace foko
