// The window on a high-DPI screen: run with QT_SCALE_FACTOR=2, so that
// every widget has a device pixel ratio of 2. The picture is drawn at the
// device's pixels, not at 1× and stretched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "render/painter_canvas.h"
#include "render/qt_program.h"
#include "render/zoom_canvas.h"
#include "scene/redraw.h"
#include "tests/support/picture_probe.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

struct HighDpiWindow : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(d.area().devicePixelRatioF(), 2) << "run with QT_SCALE_FACTOR=2";
    ASSERT_EQ(d.area().size(), QSize(920, 420));
  }
  const QImage& Screen() const { return d.area().canvas().image(); }

  WindowDriver d;
};

// The window's scene drawn as vectors on an area of `size`, `scale` times
// as large.
QImage VectorRendering(WindowDriver& d, QSize size, int scale) {
  QImage image(size * scale, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  PainterCanvas canvas(painter, size);
  TScene scene;
  const RedrawResult r =
      SpeedButton1Click(d.Controls(), SystemDecimalSeparator(), scene, d.window().Styles(), canvas);
  EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << r.message;
  return image;
}

TEST_F(HighDpiWindow, PictureIsDrawnAtTheDevicesPixels) {
  EXPECT_EQ(d.area().canvas().PictureSize(), QSize(920, 420));
  ASSERT_EQ(Screen().size(), QSize(1840, 840));
  EXPECT_EQ(Screen().convertToFormat(QImage::Format_RGB32), VectorRendering(d, {920, 420}, 2));
  // The information panel's glyphs have detail within 2 × 2 device pixels:
  // real text at device resolution, not a 1× picture stretched.
  EXPECT_GT(MixedBlocks(Screen(), QRect(1840 - 700, 0, 700, 200)), 200);
}

TEST_F(HighDpiWindow, AreaShowsTheImageDevicePixelForDevicePixel) {
  const QPixmap shown = d.area().grab();
  EXPECT_EQ(shown.devicePixelRatio(), 2);
  const QImage image = shown.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(1840, 840));
  EXPECT_EQ(image, Screen().convertToFormat(QImage::Format_RGB32));
}

TEST_F(HighDpiWindow, PngIsSavedAtTheDevicesResolution) {
  const QString path = d.Folder(QStringLiteral("picture.png"));
  ASSERT_TRUE(d.window().SavePictureTo(path));
  const QImage saved(path);
  ASSERT_EQ(saved.size(), QSize(1840, 840));
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            Screen().convertToFormat(QImage::Format_RGB32));
}

TEST_F(HighDpiWindow, ZoomMultipliesWithTheRatio) {
  d.window().SetZoom(200);
  EXPECT_EQ(d.area().canvas().PictureSize(), QSize(460, 210));
  EXPECT_EQ(d.area().canvas().Scale(), 4);
  ASSERT_EQ(Screen().size(), QSize(1840, 840));
  EXPECT_EQ(Screen().convertToFormat(QImage::Format_RGB32), VectorRendering(d, {460, 210}, 4));
}

}  // namespace
}  // namespace foko
