/*
 * Redraw clamps the size to at least 1×1 and reallocates the buffer only when the size changes. It
 * then runs the core handler over the kept scene and styles, writes any fault over the picture,
 * and flattens the canvas's changed regions into quadruples.
 */
#include "web/web_picture.h"

#include <algorithm>

namespace foko {

// The page's decimal separator: the comma of a Russian keyboard.
constexpr char kDecimalSeparator = ',';

WebPicture::WebPicture(TextRenderer* text) : buffer_(1, 0), canvas_(nullptr, 0, 0, 0, text) {
  // Gives the canvas a 1×1 buffer before any Redraw, with a row stride of 4 bytes, which is one
  // pixel.
  canvas_.SetBuffer(reinterpret_cast<uint8_t*>(buffer_.data()), 1, 1, 4);
}

const RedrawResult& WebPicture::Redraw(const SceneControls& controls, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != canvas_.Width() || height != canvas_.Height()) {
    // A resize zeroes every pixel, while an unchanged size keeps the previous image for the
    // handler to whiten selectively.
    buffer_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    canvas_.SetBuffer(reinterpret_cast<uint8_t*>(buffer_.data()), width, height,
                      int64_t{4} * width);
  }
  result_ = SpeedButton1Click(controls, kDecimalSeparator, scene_, styles_, canvas_);
  if (result_.outcome == RedrawOutcome::Fault) ShowInputError(canvas_, result_.message);
  changes_.clear();
  for (const InkMap::Region& r : canvas_.TakeChanges()) {
    // Within the picture, so within int32.
    changes_.insert(changes_.end(),
                    {static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                     static_cast<int32_t>(r.width), static_cast<int32_t>(r.height)});
  }
  return result_;
}

}  // namespace foko
