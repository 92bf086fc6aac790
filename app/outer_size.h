// The window's sizes are outer sizes, frame and caption included, while the
// toolkit sizes the client area: the client size that gives an outer size.
// Pure; no toolkit involved.
#pragma once

namespace foko {

// How far the window manager's frame reaches beyond the client area on each
// side, in pixels; all 0 without a window manager.
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool None() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

struct ClientSize {
  int width = 0, height = 0;
  friend bool operator==(const ClientSize&, const ClientSize&) = default;
};

// The client size of a window outerWidth × outerHeight in the given frame.
// Negative margins count as 0; a frame wider or higher than the outer size
// leaves 0.
ClientSize ClientSizeForOuter(int outerWidth, int outerHeight, const FrameMargins& frame);

}  // namespace foko
