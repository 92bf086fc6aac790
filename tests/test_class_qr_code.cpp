/*
 * Checks MakeQrCode and DrawQrCode from three sides. The first side is the side length in modules
 * for texts of given byte counts. The second is the finder and timing patterns at fixed places in
 * the module grid. The third is a drawing made only of one-pixel horizontal black runs that cover
 * exactly the dark modules. A last test renders a code with a quiet zone into a grayscale PGM file
 * and has the external zbarimg tool read it back, so that test needs zbarimg on the path. Each
 * test builds its own code, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "classroom/qr_code.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/temp_folder.h"

namespace foko {
namespace {

// The size grows with the text: version v has 17 + 4 v modules a side, and
// at level M in 8-bit mode version 1 holds 14 bytes, 2 holds 26, 3 holds 42,
// 10 holds 213.
TEST(MakeQrCode, SizeFollowsTheTextAtLevelM) {
  // One case per text length: a run of that many 'a' bytes and the side it must give.
  struct Row {
    const char* name;
    std::size_t bytes;
    int size;
  };
  // Each boundary pair shows the step between versions: 26 bytes still fit version 2 (17 + 4·2 =
  // 25), and 27 need version 3 (17 + 4·3 = 29).
  const Row rows[] = {
      {"one byte", 1, 21},
      {"fills version 1", 14, 21},
      {"one more: version 2", 15, 25},
      {"fills version 2", 26, 25},
      {"a LAN address: version 3", 27, 29},
      {"fills version 10", 213, 57},
  };
  // The dark grid is row-major, size·size entries, so a 25-module code has 625 flags.
  for (const Row& row : rows) {
    const std::optional<QrCode> code = MakeQrCode(std::string(row.bytes, 'a'));
    ASSERT_TRUE(code) << row.name;
    EXPECT_EQ(code->size, row.size) << row.name;
    EXPECT_EQ(code->dark.size(), static_cast<std::size_t>(row.size * row.size)) << row.name;
  }
  // Both ends fail with an empty optional rather than a code: no bytes at all, and more bytes than
  // any version holds at level M.
  EXPECT_FALSE(MakeQrCode("")) << "nothing to encode";
  EXPECT_FALSE(MakeQrCode(std::string(3000, 'a'))) << "beyond version 40";
}

// The three finder patterns and the timing lines, which every reader looks
// for first, are where the standard puts them.
TEST(MakeQrCode, FinderPatternsInThreeCornersAndTimingLines) {
  // A LAN-style address gives a code larger than version 1, so the timing lines below have modules
  // between the finders to check.
  const QrCode code = *MakeQrCode("http://192.168.1.34:8080/");
  const int n = code.size;
  // Compares the 7×7 block whose top-left module is (left, top) with the finder shape.
  auto finderAt = [&](int left, int top) {
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        // The shape is dark on the outer ring and on the 3×3 centre, with a light ring at offsets
        // 1 and 5 between them.
        const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
        const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
        if (code.Dark(left + x, top + y) != (ring || centre)) return false;
      }
    return true;
  };
  EXPECT_TRUE(finderAt(0, 0));
  EXPECT_TRUE(finderAt(n - 7, 0));
  EXPECT_TRUE(finderAt(0, n - 7));
  // The bottom-right corner is where no finder goes, so the same shape must not appear there.
  EXPECT_FALSE(finderAt(n - 7, n - 7)) << "the fourth corner has none";
  // The timing lines run between the finders' separators, from module 8 to n − 9. For n = 29 that
  // is 8…20, and each module is dark exactly where its index is even.
  for (int i = 8; i < n - 8; ++i) {
    EXPECT_EQ(code.Dark(i, 6), i % 2 == 0) << "row timing at " << i;
    EXPECT_EQ(code.Dark(6, i), i % 2 == 0) << "column timing at " << i;
  }
}

TEST(DrawQrCode, EachDarkModuleIsItsSquareOfBlackPixels) {
  const QrCode code = *MakeQrCode("http://10.0.0.1:1/");
  RecordingCanvas canvas(400, 400);
  // An unusual pen is set so the next check can tell whether DrawQrCode restores it.
  canvas.pen = CanvasPen{0x123456, 3, PenStyle::psDot};
  constexpr int kModule = 3;
  DrawQrCode(canvas, code, 10, 20, kModule);
  EXPECT_EQ(canvas.pen, (CanvasPen{0x123456, 3, PenStyle::psDot})) << "the pen is left as it was";
  std::vector<bool> black(400 * 400);
  // Line calls are the only marks inspected, and each must be one pixel wide, solid, with colour
  // 0.
  for (const CanvasCall& call : canvas.Of(CanvasCall::kLine)) {
    ASSERT_EQ(call.pen, (CanvasPen{0, 1, PenStyle::psSolid}));
    ASSERT_EQ(call.y1, call.y2) << "horizontal runs";
    // x2 is inclusive, so a run from 10 to 12 blackens three pixels.
    for (Pixel x = call.x1; x <= call.x2; ++x) black[call.y1 * 400 + x] = true;
  }
  // Every pixel in the code's square at offset (10, 20) must be black exactly when its module is
  // dark. For example, pixel x = 7 with a module of 3 belongs to module 2.
  for (int y = 0; y < code.size * kModule; ++y)
    for (int x = 0; x < code.size * kModule; ++x)
      ASSERT_EQ(black[(20 + y) * 400 + 10 + x], code.Dark(x / kModule, y / kModule))
          << x << "," << y;
}

// A phone's reader reads it back: the code drawn with its quiet zone,
// written as a picture and read by zbarimg.
TEST(MakeQrCode, AReaderReadsTheAddressBack) {
  const std::string url = "http://192.168.100.200:65535/";
  const QrCode code = *MakeQrCode(url);
  // A 4-module quiet zone of 4-pixel modules around the code.
  constexpr int kModule = 4, kQuiet = 4;
  // The URL is 29 bytes, so the code is version 3 (29 modules), and the side is (29 + 2·4)·4 = 148
  // pixels.
  const int side = (code.size + 2 * kQuiet) * kModule;
  // One byte per pixel, all white (0xFF) to start, so the quiet zone needs no drawing.
  std::string pixels(static_cast<std::size_t>(side * side), '\xFF');
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Module coordinates with the quiet zone taken off. Pixels that land outside 0…size−1 stay
      // white.
      const int mx = x / kModule - kQuiet, my = y / kModule - kQuiet;
      if (mx >= 0 && my >= 0 && mx < code.size && my < code.size && code.Dark(mx, my))
        pixels[static_cast<std::size_t>(y * side + x)] = 0;
    }
  TempFolder temp("class_qr");
  const std::string path = temp.Path() + "/code.pgm";
  // Binary PGM: the "P5" header with width, height and maximum 255, then the raw bytes. Binary
  // mode keeps them unchanged.
  std::ofstream(path, std::ios::binary) << "P5\n" << side << " " << side << "\n255\n" << pixels;
  // --raw prints only the decoded text, and -q drops the summary lines, so the output is the URL
  // and a newline.
  FILE* reader = popen(("zbarimg --raw -q " + path).c_str(), "r");
  ASSERT_NE(reader, nullptr);
  std::string read;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, reader)) read += buffer;
  // pclose returns zbarimg's exit status, which is nonzero when no code is found or the tool
  // cannot run.
  ASSERT_EQ(pclose(reader), 0) << "zbarimg (zbar-tools) found no code";
  EXPECT_EQ(read, url + "\n");
}

}  // namespace
}  // namespace foko
