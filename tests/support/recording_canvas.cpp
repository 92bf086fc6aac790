#include "tests/support/recording_canvas.h"

namespace foko {

CanvasCall RecordingCanvas::Make(CanvasCall::Kind kind) const {
  CanvasCall c;
  c.kind = kind;
  c.pen = pen;
  c.fill = fill;
  c.font = font;
  return c;
}

void RecordingCanvas::FillWhite() {
  calls.push_back(Make(CanvasCall::kClear));
}

void RecordingCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  CanvasCall c = Make(CanvasCall::kLine);
  c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
  calls.push_back(c);
}

void RecordingCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  CanvasCall c = Make(CanvasCall::kPixel);
  c.x1 = x, c.y1 = y, c.color = color;
  calls.push_back(c);
}

void RecordingCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  CanvasCall c = Make(CanvasCall::kEllipse);
  c.x1 = left, c.y1 = top, c.x2 = right, c.y2 = bottom;
  calls.push_back(c);
}

void RecordingCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  CanvasCall c = Make(CanvasCall::kText);
  c.x1 = x, c.y1 = y, c.text = std::string(utf8);
  calls.push_back(c);
}

std::vector<CanvasCall> RecordingCanvas::Of(CanvasCall::Kind kind) const {
  std::vector<CanvasCall> out;
  for (const auto& c : calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

std::vector<CanvasCall> RecordingCanvas::Texts(std::string_view text) const {
  std::vector<CanvasCall> out;
  for (const auto& c : calls)
    if (c.kind == CanvasCall::kText && c.text == text) out.push_back(c);
  return out;
}

}  // namespace foko
