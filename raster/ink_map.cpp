#include "raster/ink_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace foko {
namespace {

// v limited to [lo, hi] before it becomes an integer (NaN gives lo).
int64_t Clamped(double v, int64_t lo, int64_t hi) {
  if (!(v >= static_cast<double>(lo))) return lo;
  if (v > static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(v);
}

// n pixels of 4 bytes from p on made white, a cell of 16 at a time. Our own
// loop rather than memset: as fast where it matters, and instruction
// counters (callgrind) that put a byte loop of their own in memset's place
// count what the program does.
void White(unsigned char* p, int64_t n) {
  typedef uint32_t Four __attribute__((vector_size(16)));
  const Four white = {~0u, ~0u, ~0u, ~0u};
  int64_t i = 0;
  for (; i + 16 <= n; i += 16, p += 64) {
    std::memcpy(p, &white, sizeof white);
    std::memcpy(p + 16, &white, sizeof white);
    std::memcpy(p + 32, &white, sizeof white);
    std::memcpy(p + 48, &white, sizeof white);
  }
  for (; i < n; ++i, p += 4) std::memset(p, 0xFF, 4);
}

}  // namespace

void InkMap::Reset(int64_t width, int64_t height) {
  width_ = std::max<int64_t>(width, 0);
  height_ = std::max<int64_t>(height, 0);
  words_ = (width_ + kCell * 64 - 1) / (kCell * 64);
  bits_.assign(static_cast<size_t>(words_ * height_), 0);
  for (int64_t y = 0; y < height_; ++y) MarkRow(y);
}

void InkMap::Clean() {
  std::fill(bits_.begin(), bits_.end(), 0);
}

void InkMap::Mark(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  if (x0 > x1 || y0 > y1) return;
  const int64_t c0 = x0 / kCell, c1 = x1 / kCell;
  const int64_t w0 = c0 / 64, w1 = c1 / 64;
  for (int64_t w = w0; w <= w1; ++w) {
    // The cells c0 … c1 that fall in word w.
    const int64_t lo = w == w0 ? c0 % 64 : 0, hi = w == w1 ? c1 % 64 : 63;
    const uint64_t mask = (~uint64_t{0} >> (63 - hi)) & (~uint64_t{0} << lo);
    uint64_t* p = bits_.data() + y0 * words_ + w;
    for (int64_t y = y0; y <= y1; ++y, p += words_) *p |= mask;
  }
}

void InkMap::MarkBand(double ax, double ay, double bx, double by, double r) {
  if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by) &&
        std::isfinite(r))) {
    Mark(0, 0, width_ - 1, height_ - 1);
    return;
  }
  r = std::fabs(r);
  // Rows in groups of kRows: the band's columns over a group are those of
  // the segment's part within r of the group's rows, widened by r.
  constexpr int64_t kRows = 8;
  const int64_t top = Clamped(std::floor(std::min(ay, by) - r), 0, height_);
  const int64_t bottom = Clamped(std::floor(std::max(ay, by) + r), -1, height_ - 1);
  const double dx = bx - ax, dy = by - ay;
  for (int64_t y0 = top; y0 <= bottom; y0 += kRows) {
    const int64_t y1 = std::min(y0 + kRows - 1, bottom);
    const double lo = static_cast<double>(y0) - r, hi = static_cast<double>(y1 + 1) + r;
    double xa, xb;
    if (dy == 0) {
      xa = ax, xb = bx;
    } else {
      double t0 = (lo - ay) / dy, t1 = (hi - ay) / dy;
      if (t0 > t1) std::swap(t0, t1);
      t0 = std::max(t0, 0.0), t1 = std::min(t1, 1.0);
      if (t0 > t1) continue;
      xa = ax + t0 * dx, xb = ax + t1 * dx;
    }
    if (xa > xb) std::swap(xa, xb);
    Mark(Clamped(std::floor(xa - r), -1, width_), y0, Clamped(std::floor(xb + r), -1, width_), y1);
  }
}

void InkMap::MarkRow(int64_t y) {
  if (words_ == 0) return;
  uint64_t* p = bits_.data() + y * words_;
  std::fill(p, p + words_, ~uint64_t{0});
  // Cells past the right edge stay clear, so that whitening never reaches
  // beyond the row.
  const int64_t cells = (width_ + kCell - 1) / kCell;
  if (cells % 64) p[words_ - 1] = ~uint64_t{0} >> (64 - cells % 64);
}

void InkMap::CleanRow(int64_t y) {
  uint64_t* p = bits_.data() + y * words_;
  std::fill(p, p + words_, 0);
}

void InkMap::WhitenRow(unsigned char* row, int64_t y) {
  uint64_t* p = bits_.data() + y * words_;
  // Runs of marked cells, possibly across words, each written at once.
  int64_t runStart = -1, runEnd = -1;  // cells [runStart, runEnd)
  const auto write = [&] {
    if (runStart < 0) return;
    const int64_t x0 = runStart * kCell, x1 = std::min(runEnd * kCell, width_);
    White(row + x0 * 4, x1 - x0);
  };
  for (int64_t w = 0; w < words_; ++w) {
    uint64_t bits = p[w];
    if (!bits) continue;
    p[w] = 0;
    while (bits) {
      const int first = __builtin_ctzll(bits);
      const uint64_t from = bits >> first;
      const int length = ~from == 0 ? 64 - first : __builtin_ctzll(~from);
      const int64_t start = w * 64 + first;
      if (start == runEnd) {
        runEnd += length;
      } else {
        write();
        runStart = start, runEnd = start + length;
      }
      bits = first + length >= 64 ? 0 : bits & (~uint64_t{0} << (first + length));
    }
  }
  write();
}

void InkMap::Unite(const InkMap& other) {
  if (other.width_ != width_ || other.height_ != height_) {
    Mark(0, 0, width_ - 1, height_ - 1);
    return;
  }
  for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
}

std::vector<InkMap::Region> InkMap::Regions(int64_t rows, int64_t gap) const {
  std::vector<Region> out;
  rows = std::max<int64_t>(rows, 1);
  std::vector<uint64_t> band(static_cast<size_t>(words_));
  for (int64_t y0 = 0; y0 < height_; y0 += rows) {
    const int64_t y1 = std::min(y0 + rows, height_);
    std::fill(band.begin(), band.end(), 0);
    for (int64_t y = y0; y < y1; ++y)
      for (int64_t w = 0; w < words_; ++w)
        band[static_cast<size_t>(w)] |= bits_[static_cast<size_t>(y * words_ + w)];
    // Runs of marked cells [start, end), joined across short gaps.
    int64_t start = -1, end = -1;
    const auto emit = [&] {
      if (start < 0) return;
      const int64_t x0 = start * kCell, x1 = std::min(end * kCell, width_);
      out.push_back(Region{x0, y0, x1 - x0, y1 - y0});
    };
    // A run of marked cells at a time (the window's repaint asks for this
    // at every redraw).
    for (int64_t w = 0; w < words_; ++w) {
      uint64_t bits = band[static_cast<size_t>(w)];
      while (bits) {
        const int first = __builtin_ctzll(bits);
        const uint64_t from = bits >> first;
        const int length = ~from == 0 ? 64 - first : __builtin_ctzll(~from);
        const int64_t runStart = w * 64 + first, runEnd = runStart + length;
        if (start >= 0 && runStart - end < gap) {
          end = runEnd;
        } else {
          emit();
          start = runStart, end = runEnd;
        }
        bits = first + length >= 64 ? 0 : bits & (~uint64_t{0} << (first + length));
      }
    }
    emit();
  }
  return out;
}

void InkMap::Whiten(unsigned char* bits, int64_t stride) {
  for (int64_t y = 0; y < height_; ++y) WhitenRow(bits + y * stride, y);
}

}  // namespace foko
