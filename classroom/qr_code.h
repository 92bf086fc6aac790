// The QR code of the session's address for the projector: the module
// matrix (libqrencode, error correction level M, 8-bit mode) and its drawing
// on the program's canvas.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "scene/canvas.h"

namespace foko {

struct QrCode {
  int size = 0;            // modules per side: 21 for version 1, 4 more per version
  std::vector<bool> dark;  // row by row
  bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// The code of text; none for an empty text or one too long for any version.
std::optional<QrCode> MakeQrCode(std::string_view text);

// Draws the dark modules in black, moduleSize pixels each, the top-left
// module at (left, top). The quiet zone (four modules of white around the
// code, which a phone's camera needs) and the white under the code are the
// caller's. The pen is left as it was.
void DrawQrCode(Canvas& canvas, const QrCode& code, Pixel left, Pixel top, int moduleSize);

}  // namespace foko
