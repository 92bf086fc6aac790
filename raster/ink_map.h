// Which parts of an image buffer may hold something other than white, in
// cells of 16 pixels of one row. A canvas that draws into the same buffer
// again then whitens only what the last picture drew instead of filling the
// whole image: a picture covers a small part of its area, and at 3840 × 2160
// one fill is most of what a redraw would otherwise cost.
//
// The map describes the buffer's memory: whoever writes a pixel other than
// white marks it (or a region around it), and a cell not marked is white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace foko {

class InkMap {
 public:
  static constexpr int64_t kCell = 16;  // pixels of a row per cell

  // A buffer of width × height whose content is not known: all of it may be
  // ink.
  void Reset(int64_t width, int64_t height);
  // The buffer is known to be white throughout.
  void Clean();

  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }

  // Pixel (x, y), inside the buffer.
  void MarkPixel(int64_t x, int64_t y) {
    const int64_t cell = x / kCell;
    bits_[static_cast<size_t>(y * words_ + cell / 64)] |= uint64_t{1} << (cell % 64);
  }
  // Columns x0 … x1 of rows y0 … y1, clipped to the buffer.
  void Mark(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  // Every pixel within r of the segment from (ax, ay) to (bx, by), in pixel
  // coordinates where pixel (x, y) covers [x, x + 1) × [y, y + 1); rows are
  // taken in groups of a few, so more than that is marked.
  void MarkBand(double ax, double ay, double bx, double by, double r);
  // Row y has been written in full: all ink, or all white.
  void MarkRow(int64_t y);
  void CleanRow(int64_t y);

  // Marks every cell the other map marks; of a map of another size, every
  // cell.
  void Unite(const InkMap& other);

  // Rectangles of pixels that cover every marked cell, for copying only
  // what a picture changed: rows in bands of `rows`, in each band the runs
  // of cells marked on any of its rows, runs less than `gap` cells apart
  // joined. Within the buffer, top to bottom.
  struct Region {
    int64_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Region&, const Region&) = default;
  };
  std::vector<Region> Regions(int64_t rows, int64_t gap) const;

  // Writes white (every byte 0xFF: white in 32-bit RGB and premultiplied
  // ARGB) over the ink of row y of a buffer of 4-byte pixels, whose first
  // pixel is at `row`; the row is then clean.
  void WhitenRow(unsigned char* row, int64_t y);
  // The same for every row; `bits` is the first row, rows `stride` bytes
  // apart.
  void Whiten(unsigned char* bits, int64_t stride);

 private:
  int64_t width_ = 0, height_ = 0;
  int64_t words_ = 0;  // 64-bit words per row
  std::vector<uint64_t> bits_;
};

}  // namespace foko
