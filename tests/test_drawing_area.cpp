// The drawing area shows each new picture by repainting only what changed
// on the screen: the rectangles it asks for cover every cell either picture
// drew, and what the screen shows afterwards is the picture, pixel for
// pixel, at every zoom and device pixel ratio (run again with
// QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "raster/ink_map.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

int64_t AreaOf(const QRegion& r) {
  int64_t a = 0;
  for (const QRect& q : r) a += int64_t{q.width()} * q.height();
  return a;
}

TEST(RegionOfInk, CoversTheMarkedCellsInAreaPixels) {
  struct Row {
    const char* name;
    double ratio;
    std::vector<QRect> marked;  // device pixels of a 2000 × 100 image
    QRegion want;               // area pixels
  };
  const Row rows[] = {
      {"nothing", 1, {}, QRegion()},
      // Cells of 16 pixels of a row, rows in bands of 32.
      {"one cell at ratio 1", 1, {QRect(40, 3, 1, 1)}, QRegion(32, 0, 16, 32)},
      {"one cell at ratio 2", 2, {QRect(40, 3, 1, 1)}, QRegion(16, 0, 8, 16)},
      // Device pixels 32 … 47 of rows 0 … 31 lie in area pixels 25.6 … 38.4.
      {"one cell at ratio 1.25", 1.25, {QRect(40, 3, 1, 1)}, QRegion(25, 0, 14, 26)},
      {"across two bands", 1, {QRect(0, 30, 20, 4)}, QRegion(0, 0, 32, 64)},
      {"cells far apart stay apart",
       1,
       {QRect(0, 0, 1, 1), QRect(600, 0, 1, 1)},
       QRegion(0, 0, 16, 32) + QRegion(592, 0, 16, 32)},
      {"cells close together are joined",
       1,
       {QRect(0, 0, 1, 1), QRect(100, 20, 1, 1)},
       QRegion(0, 0, 112, 32)},
      // Cells 63 and 64 lie in two words of the map's row.
      {"a run across two words of cells", 1, {QRect(1010, 5, 20, 1)}, QRegion(1008, 0, 32, 32)},
      {"a whole word of cells to the edge", 1, {QRect(1024, 0, 976, 1)}, QRegion(1024, 0, 976, 32)},
      {"each band its own runs",
       1,
       {QRect(0, 0, 1, 1), QRect(100, 40, 1, 1)},
       QRegion(0, 0, 16, 32) + QRegion(96, 32, 16, 32)},
  };
  for (const Row& r : rows) {
    InkMap ink;
    ink.Reset(2000, 100);
    ink.Clean();
    for (const QRect& m : r.marked) ink.Mark(m.left(), m.top(), m.right(), m.bottom());
    EXPECT_EQ(RegionOfInk(ink, r.ratio), r.want) << r.name;
  }
}

// The screen as the window system gets it: the window's buffer, which the
// platform copies from (the offscreen platform keeps it as an image).
QImage ShownArea(const WindowDriver& d) {
  QApplication::processEvents();
  QPaintDevice* device = d.window().backingStore()->paintDevice();
  if (!device || device->devType() != QInternal::Image) {
    ADD_FAILURE() << "the window's buffer is not an image";
    return QImage();
  }
  const QImage& window = *static_cast<QImage*>(device);
  const double ratio = d.area().devicePixelRatioF();
  const QRect at(d.area().mapTo(&d.window(), QPoint(0, 0)), d.area().size());
  const QRect pixels =
      QRectF(at.x() * ratio, at.y() * ratio, at.width() * ratio, at.height() * ratio)
          .toAlignedRect();
  return window.copy(pixels).convertToFormat(QImage::Format_RGB32);
}

// The picture the area holds, as it should show: the image at the area's
// top left, white where it does not reach.
QImage WantedArea(const WindowDriver& d, QSize size) {
  QImage want(size, QImage::Format_RGB32);
  want.fill(Qt::white);
  const QImage image = d.area().canvas().image().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < std::min(size.height(), image.height()); ++y)
    for (int x = 0; x < std::min(size.width(), image.width()); ++x)
      want.setPixel(x, y, image.pixel(x, y));
  return want;
}

// Counts what the area was asked to repaint.
struct PaintWatch : QObject {
  int64_t painted = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += AreaOf(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
};

TEST(DrawingArea, TheScreenShowsEveryNewPictureWhileRepaintingWhatChanged) {
  WindowDriver d;
  for (int box = 1; box <= 10; ++box) d.Tick(static_cast<Check>(box), true);
  const int areaPixels = d.area().width() * d.area().height();
  struct Row {
    const char* name;
    int zoom;  // reached with Ctrl+Plus
  };
  const Row rows[] = {{"100 %", 100}, {"125 %", 125}, {"200 %", 200}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int i = 0; i < 4 && d.area().Zoom() < r.zoom; ++i)
      QTest::keyClick(d.Edit(1), Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(d.area().Zoom(), r.zoom);
    PaintWatch watch;
    d.area().installEventFilter(&watch);
    int steps = 0;
    // The object through the picture, both lenses, both kinds of object,
    // and a value that cannot be drawn (its red line) and back.
    for (int position : {0, 37, 150, 151, 250, 400, 500, 120}) {
      d.SetSlider(1, position);
      ++steps;
      const QImage shown = ShownArea(d);
      ASSERT_EQ(shown, WantedArea(d, shown.size())) << "slider at " << position;
    }
    d.area().removeEventFilter(&watch);
    d.Click(2);
    d.Click(4);
    d.Type(2, QStringLiteral("0"));
    d.Type(2, QStringLiteral("10"));
    d.Click(1);
    d.Click(3);
    {
      const QImage shown = ShownArea(d);
      ASSERT_EQ(shown, WantedArea(d, shown.size())) << "after the buttons and k";
    }
    // Not the whole area at each step (on this small area with every ray
    // drawn the two pictures' ink covers 40 to 80 % of it).
    EXPECT_LT(watch.painted, int64_t{steps} * areaPixels * 9 / 10);
  }
}

}  // namespace
}  // namespace foko
