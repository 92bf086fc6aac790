// A canvas in front of another: every drawing call, with the pen, fill and
// font it was made with, goes on to the inner canvas. A canvas that changes
// what is drawn (only some steps, only some of the picture) or where it goes
// (the zoom's canvases) overrides only that.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "scene/canvas.h"

namespace foko {

class ForwardingCanvas : public Canvas {
 public:
  // Starts with the inner canvas's pen, fill and font, so that a drawing
  // finds this canvas as it would find the inner one.
  explicit ForwardingCanvas(Canvas& inner) : inner_(&inner) {
    pen = inner.pen;
    fill = inner.fill;
    font = inner.font;
  }

  int Width() const override { return inner_->Width(); }
  int Height() const override { return inner_->Height(); }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override {
    if (Pass()) inner_->Line(x1, y1, x2, y2);
  }
  int Fineness() const override { return inner_->Fineness(); }
  void FineLine(double x1, double y1, double x2, double y2) override {
    if (Pass()) inner_->FineLine(x1, y1, x2, y2);
  }
  void SetPixel(Pixel x, Pixel y, TColor color) override {
    if (Pass()) inner_->SetPixel(x, y, color);
  }
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override {
    if (Pass()) inner_->CheckerBand(left, top, right, bottom, color);
  }
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override {
    if (Pass()) inner_->Ellipse(left, top, right, bottom);
  }
  void Text(Pixel x, Pixel y, std::string_view utf8) override {
    if (Pass()) inner_->Text(x, y, utf8);
  }
  // The inner canvas ends with the state the whole drawing leaves.
  void Flush() override {
    HandOn();
    inner_->Flush();
  }
  void Step(StepMark mark) override { inner_->Step(mark); }

 protected:
  // Whether the next drawing call goes through; every one does unless a
  // canvas says otherwise.
  virtual bool Passes() { return true; }

  // Clearing: the inner canvas's Clear(), white with its fill and font as
  // this canvas's Clear() has just set them.
  void FillWhite() override {
    if (Pass()) inner_->Clear();
  }

  // For a canvas whose inner canvas is one of its own members: it sets it
  // once they exist.
  ForwardingCanvas() = default;
  Canvas& Inner() const { return *inner_; }
  void SetInner(Canvas& inner) { inner_ = &inner; }

 private:
  bool Pass() {
    if (!Passes()) return false;
    HandOn();
    return true;
  }
  void HandOn() {
    inner_->pen = pen;
    inner_->fill = fill;
    inner_->font = font;
  }

  Canvas* inner_ = nullptr;
};

// Leaves out what is drawn under some step marks (the panel of a worksheet's
// task, the panel's lines on the image while a task asks where it is).
class LeavingOut : public ForwardingCanvas {
 public:
  LeavingOut(Canvas& inner, std::initializer_list<StepMark> leftOut)
      : ForwardingCanvas(inner), leftOut_(leftOut) {}

  void Step(StepMark mark) override {
    current_ = mark;
    ForwardingCanvas::Step(mark);
  }

 protected:
  bool Passes() override {
    return std::find(leftOut_.begin(), leftOut_.end(), current_) == leftOut_.end();
  }

 private:
  std::vector<StepMark> leftOut_;
  StepMark current_ = StepMark::Given;
};

}  // namespace foko
