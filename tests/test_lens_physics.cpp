// The constructions against the thin lens formula, over every position of
// the distance slider.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/construction_fixture.h"

namespace foko {
namespace {

using testing::Drawn;
using testing::kImageColor;
using testing::StartScene;

constexpr double kF = 5, kH1 = 15, kH3 = 7;

// The slider's distance, as the redraw computes it.
double DistanceAt(int position) {
  return position / 50.0 * kF;
}

// Image x of a thin lens for an object at distance A1 (x = -A1).
double ImageX(char sign, double A1) {
  return sign == '+' ? A1 * kF / (A1 - kF) : -A1 * kF / (A1 + kF);
}

void ExpectRelative(double actual, double expected, const char* what) {
  EXPECT_LE(std::fabs(actual - expected), 1e-12 * std::fabs(expected))
      << what << " = " << actual << ", expected " << expected;
}

std::vector<CanvasCall> ImageCalls(const RecordingCanvas& c, CanvasCall::Kind kind) {
  std::vector<CanvasCall> out;
  for (const CanvasCall& call : c.Of(kind))
    if ((kind == CanvasCall::kLine ? call.pen.color : call.fill.color) == kImageColor)
      out.push_back(call);
  return out;
}

// A pixel coordinate is the scene value scaled by 10 and rounded.
void ExpectPixel(Pixel actual, double exact) {
  EXPECT_LE(std::fabs(static_cast<double>(actual) - exact), 0.5 + 1e-9)
      << "pixel " << actual << ", exact " << exact;
}

TEST(LensPhysics, SegmentImagesFollowTheLensFormula) {
  for (char sign : {'+', '-'}) {
    for (int p = 0; p <= 500; ++p) {
      SCOPED_TRACE(::testing::Message() << sign << " position " << p);
      const double A1 = DistanceAt(p);
      const Drawn d(RisLine, StartScene(sign, A1, kH1, kH3));
      const auto images = ImageCalls(d.canvas, CanvasCall::kLine);
      if (sign == '+' && p == 50) {  // object in the focus: image at infinity
        EXPECT_TRUE(images.empty());
        EXPECT_EQ(d.scene.A2, 0);
        EXPECT_EQ(d.scene.H2, 0);
        EXPECT_EQ(d.scene.H4, 0);
        continue;
      }
      ASSERT_EQ(images.size(), 2u);
      if (p == 0) {  // object at the lens: the image is the object itself
        EXPECT_EQ(d.scene.A2, 0);
        EXPECT_EQ(d.scene.H2, kH1);
        EXPECT_EQ(d.scene.H4, kH3);
        continue;
      }
      const double X = ImageX(sign, A1);
      ExpectRelative(d.scene.A2, std::fabs(X), "A2");
      // The image lies on the ray through the centre: Y·A1 = -H·X.
      const double Y = -kH1 * X / A1, Y3 = kH3 * X / A1;
      ExpectRelative(d.scene.H2, std::fabs(Y), "H2");
      ExpectRelative(d.scene.H4, std::fabs(Y3), "H4");
      // Drawn where it is, on the right side and the right way up.
      for (const CanvasCall& line : images) {
        ExpectPixel(line.x1, 460 + 10 * X);
        EXPECT_EQ(line.y1, 210);
      }
      ExpectPixel(images[0].y2, 210 - 10 * Y);
      ExpectPixel(images[1].y2, 210 - 10 * Y3);
    }
  }
}

TEST(LensPhysics, PointImagesFollowTheLensFormula) {
  for (char sign : {'+', '-'}) {
    for (int p = 0; p <= 500; ++p) {
      SCOPED_TRACE(::testing::Message() << sign << " position " << p);
      const double A1 = DistanceAt(p);
      const Drawn d(RisPoint, StartScene(sign, A1, kH1, kH3));
      const auto dots = ImageCalls(d.canvas, CanvasCall::kEllipse);
      if (p == 0 || (sign == '+' && p == 50)) {
        EXPECT_TRUE(dots.empty());
        EXPECT_EQ(d.scene.A2, 0);
        continue;
      }
      const double X = ImageX(sign, A1);
      ExpectRelative(d.scene.A2, std::fabs(X), "A2");
      ASSERT_EQ(dots.size(), 2u);  // one per ray
      for (const CanvasCall& dot : dots) {
        ExpectPixel(dot.x1 + 2, 460 + 10 * X);
        EXPECT_EQ(dot.y1 + 2, 210);
      }
    }
  }
}

}  // namespace
}  // namespace foko
