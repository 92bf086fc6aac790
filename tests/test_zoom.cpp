// The presentation zoom: its steps, the picture magnified as vectors, the
// window's keys, wheel and menu, dragging and exports at a zoom, and the
// zoom remembered between sessions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/zoom_memory.h"
#include "lesson/zoom.h"
#include "output/export.h"
#include "render/painter_canvas.h"
#include "render/qimage_canvas.h"
#include "render/qt_program.h"
#include "render/zoom_canvas.h"
#include "scene/redraw.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/picture_probe.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST(ZoomSteps, StepUpAndDown) {
  struct Row {
    const char* name;
    int from, steps, want;
  };
  const Row rows[] = {
      {"one up from 100", 100, 1, 125},
      {"two up from 125", 125, 2, 200},
      {"up stops at 300", 300, 1, 300},
      {"many up at once stop at 300", 100, 1000, 300},
      {"one down from 200", 200, -1, 150},
      {"down stops at 100", 100, -1, 100},
      {"many down at once stop at 100", 300, -1000, 100},
      {"between steps, up goes to the next above", 170, 1, 200},
      {"between steps, down goes to the next below", 170, -1, 150},
      {"above the last, down comes to it", 400, -1, 300},
      {"below the first, up comes to it", 50, 1, 100},
      {"no step keeps the zoom", 150, 0, 150},
      {"the extreme count of steps", 150, INT_MIN, 100},
  };
  for (const Row& r : rows) EXPECT_EQ(StepZoom(r.from, r.steps), r.want) << r.name;
}

TEST(ZoomSteps, OnlyKnownStepsAreTaken) {
  for (int z : kZoomSteps) EXPECT_EQ(KnownZoom(z), z);
  for (int z : {0, -200, 99, 101, 175, 301, 100000}) EXPECT_EQ(KnownZoom(z), 100) << z;
}

TEST(PictureArea, IsTheAreaDividedByTheZoomRoundedDown) {
  struct Row {
    const char* name;
    QSize area;
    int percent;
    QSize want;
  };
  const Row rows[] = {
      {"100 % is the area", {953, 524}, 100, {953, 524}},
      {"200 % halves", {1840, 980}, 200, {920, 490}},
      {"odd sizes round down", {1841, 981}, 200, {920, 490}},
      {"125 %", {1000, 500}, 125, {800, 400}},
      {"150 %", {1001, 500}, 150, {667, 333}},
      {"300 % of a thirds-less area", {953, 524}, 300, {317, 174}},
      {"a tiny area keeps one pixel", {1, 2}, 300, {1, 1}},
      {"an empty area is one pixel", {0, 0}, 200, {1, 1}},
  };
  for (const Row& r : rows) EXPECT_EQ(PictureArea(r.area, r.percent), r.want) << r.name;
}

TEST(DevicePixels, CoverTheAreaWithoutGrowingByRounding) {
  EXPECT_EQ(DevicePixels(920, 2), 1840);
  EXPECT_EQ(DevicePixels(476, 1.5), 714);
  EXPECT_EQ(DevicePixels(667, 1.5), 1001);        // 1000.5 rounded up
  EXPECT_EQ(DevicePixels(333, 1.25 * 1.5), 625);  // 624.375
  EXPECT_EQ(DevicePixels(0, 2), 1);
  EXPECT_EQ(DevicePixels(30000, 3), kMaxDevicePixels);
}

// The start scene drawn on a canvas, as the window draws it.
void DrawStart(Canvas& canvas, SceneControls controls = {}, char separator = ',') {
  TScene scene;
  const RedrawResult r = SpeedButton1Click(controls, separator, scene, DefaultStyles, canvas);
  ASSERT_EQ(r.outcome, RedrawOutcome::Drawn) << r.message;
  canvas.Flush();
}

// A vector rendering of the scene on an area of `size`, `scale` times as
// large: the reference a magnified picture must equal.
QImage VectorRendering(QSize size, int scale, SceneControls controls = {}, char separator = ',') {
  QImage image(size * scale, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.scale(scale, scale);
    PainterCanvas canvas(painter, size);
    DrawStart(canvas, controls, separator);
  }
  return image;
}

// All the elements, both halves of the segment, every label and dotted
// image lines.
SceneControls FullScene() {
  SceneControls c;
  c.TrackBar3 = 80;
  c.checks = CheckSet{true, true, true, true, true, true, true, true, true, true};
  return c;
}

TEST(AreaCanvas, AtZoom100AndRatio1IsTheRasterCanvasPixelForPixel) {
  for (const SceneControls& controls : {SceneControls{}, FullScene()}) {
    AreaCanvas area(QSize(920, 420));
    area.Fit(QSize(920, 420), 100, 1);
    EXPECT_FALSE(area.Scaled());
    DrawStart(area, controls);
    QImageCanvas raster(QSize(920, 420));
    DrawStart(raster, controls);
    EXPECT_EQ(area.image(), raster.image());
  }
}

TEST(AreaCanvas, At200PercentIsTheHalfAreaMagnifiedAsVectors) {
  for (const SceneControls& controls : {SceneControls{}, FullScene()}) {
    AreaCanvas area(QSize(1840, 980));
    area.Fit(QSize(1840, 980), 200, 1);
    ASSERT_TRUE(area.Scaled());
    EXPECT_EQ(area.PictureSize(), QSize(920, 490));
    DrawStart(area, controls);
    const QImage& zoomed = area.image();
    ASSERT_EQ(zoomed.size(), QSize(1840, 980));
    EXPECT_EQ(Rgb(zoomed), VectorRendering(QSize(920, 490), 2, controls));

    // Not the 100 % picture with its pixels doubled: texts and slanted
    // rays have detail within 2 × 2 blocks.
    QImageCanvas small(QSize(920, 490));
    DrawStart(small, controls);
    const QImage doubled = small.image().scaled(1840, 980);
    EXPECT_NE(Rgb(zoomed), Rgb(doubled));
    EXPECT_EQ(MixedBlocks(doubled, doubled.rect()), 0);
    // The information panel at the top right.
    EXPECT_GT(MixedBlocks(zoomed, QRect(1840 - 700, 0, 700, 200)), 200);
  }
}

TEST(AreaCanvas, ThinLinesAndDotsScaleWithTheZoom) {
  AreaCanvas area(QSize(300, 300));
  area.Fit(QSize(300, 300), 300, 1);  // 100 × 100 picture pixels
  area.Clear();
  area.pen = CanvasPen{0, 1, PenStyle::psSolid};
  area.Line(10, 50, 90, 50);  // horizontal, one picture pixel wide
  area.fill = CanvasFill{0, true};
  area.Ellipse(48, 18, 53, 23);  // a 5-pixel dot
  area.Flush();
  const QImage& image = area.image();
  // Three device rows black, the rows beside them white.
  for (int y = 149; y <= 153; ++y)
    EXPECT_EQ(QColor(image.pixel(150, y)), QColor(y >= 150 && y < 153 ? Qt::black : Qt::white))
        << y;
  // The dot is 15 device pixels across, centred on picture pixel 50.
  int dark = 0;
  for (int x = 140; x < 170; ++x) dark += qGray(image.pixel(x, 61)) < 128;
  EXPECT_GE(dark, 13);
  EXPECT_LE(dark, 15);
}

TEST(ScaledCanvas, DottedBandKeepsARegularCheckerboardAtAnyScale) {
  struct Row {
    const char* name;
    double scale;
    int cell;  // device pixels per square of the board
  };
  const Row rows[] = {{"1.25", 1.25, 1}, {"1.5", 1.5, 2}, {"2", 2, 2}, {"3", 3, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ScaledCanvas c(QSize(40, 40), r.scale);
    c.CheckerBand(10, 4, 13, 35, 0x0000FF);  // red
    const QImage& image = c.image();
    const int x0 = static_cast<int>(std::lround(10 * r.scale));
    const int x1 = static_cast<int>(std::lround(14 * r.scale));
    const int y0 = static_cast<int>(std::lround(4 * r.scale));
    const int y1 = static_cast<int>(std::lround(36 * r.scale));
    int red = 0, white = 0;
    for (int y = y0 - 2; y < y1 + 2; ++y)
      for (int x = x0 - 2; x < x1 + 2; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        const bool on = inside && (x / r.cell + y / r.cell) % 2 == 0;
        const QColor want = on ? QColor(Qt::red) : QColor(Qt::white);
        ASSERT_EQ(QColor(image.pixel(x, y)), want) << x << "," << y;
        (on ? red : white) += inside;
      }
    // Half the band, give or take an edge.
    EXPECT_NEAR(red, white, (x1 - x0) * r.cell + (y1 - y0) * r.cell);
  }
}

// The board as Qt's pattern fill lays it: a brush of 2 × 2 cells anchored at
// the image's corner, under the painter's clip to the picture's area.
QImage BoardByPatternFill(QSize picture, double scale, QRect band, int cell) {
  QImage image(DevicePixels(picture.width(), scale), DevicePixels(picture.height(), scale),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QImage board(2 * cell, 2 * cell, QImage::Format_ARGB32_Premultiplied);
  board.fill(Qt::transparent);
  {
    QPainter b(&board);
    b.fillRect(0, 0, cell, cell, Qt::red);
    b.fillRect(cell, cell, cell, cell, Qt::red);
  }
  QPainter p(&image);
  p.scale(scale, scale);
  p.setClipRect(QRectF(QPointF(0, 0), QSizeF(picture)));
  p.resetTransform();
  const auto edge = [scale](int v, int limit) {
    return static_cast<int>(std::clamp<double>(std::round(v * scale), 0, limit));
  };
  const int x0 = edge(band.left(), image.width()), x1 = edge(band.right() + 1, image.width());
  const int y0 = edge(band.top(), image.height()), y1 = edge(band.bottom() + 1, image.height());
  p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), QBrush(board));
  return image;
}

// Bands inside the picture and up to its right and bottom edges, at scales
// whose device edges fall on whole, half and other pixels: the same pixels
// as the pattern fill.
TEST(ScaledCanvas, DottedBandIsThePatternFillsBoard) {
  struct Row {
    const char* name;
    QSize picture;
    double scale;
    int cell;
    QRect band;
  };
  const Row rows[] = {
      {"inside at 2", {40, 40}, 2, 2, QRect(QPoint(10, 4), QPoint(13, 35))},
      {"to the edges at 2", {40, 40}, 2, 2, QRect(QPoint(33, 30), QPoint(39, 39))},
      {"to the edges at 1.25", {477, 41}, 1.25, 1, QRect(QPoint(470, 20), QPoint(476, 40))},
      {"to the edges at 1.5", {41, 43}, 1.5, 2, QRect(QPoint(30, 29), QPoint(40, 42))},
      {"to the edges at 1.75", {41, 43}, 1.75, 2, QRect(QPoint(35, 36), QPoint(40, 42))},
      {"to the edges at 2.5", {41, 43}, 2.5, 3, QRect(QPoint(30, 1), QPoint(40, 42))},
      {"odd start at 3", {41, 43}, 3, 3, QRect(QPoint(7, 5), QPoint(40, 42))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ScaledCanvas c(r.picture, r.scale);
    c.CheckerBand(r.band.left(), r.band.top(), r.band.right(), r.band.bottom(), 0x0000FF);
    const QImage want = BoardByPatternFill(r.picture, r.scale, r.band, r.cell);
    const QImage& got = c.image();
    ASSERT_EQ(got.size(), want.size());
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x)
        ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
  }
}

// A canvas drawing again whitens only what the pictures before it drew:
// whatever those were, and after a kept picture was put back (as the window
// does when a drawing fails), each picture equals one drawn on a new canvas.
TEST(AreaCanvas, RedrawsOverEarlierPicturesEqualFreshOnes) {
  struct Mode {
    const char* name;
    QSize area;
    int percent;
    double ratio;
  };
  const Mode modes[] = {{"100 %", {1100, 300}, 100, 1},
                        {"200 %", {1100, 300}, 200, 1},
                        {"ratio 2", {550, 150}, 100, 2},
                        {"125 % at ratio 1.5", {700, 200}, 125, 1.5}};
  const auto styles = [](int32_t width, bool solid) {
    StyleSet s = DefaultStyles;
    for (TLineStyle& style : s) style.Width = width, style.Solid = solid;
    return s;
  };
  struct Step {
    const char* name;
    SceneControls controls;
    StyleSet styles = DefaultStyles;
    bool putBackKept = false;  // afterwards, as if the next drawing failed
  };
  SceneControls far = FullScene(), near = FullScene(), point = FullScene(), digits;
  far.TrackBar3 = 400;
  near.TrackBar3 = 30;
  point.SpeedButton3Down = false, point.SpeedButton4Down = true, point.SpeedButton2Down = true;
  digits.Edit3 = "18";
  const Step steps[] = {
      {"full scene", FullScene()},
      {"object far away", far},
      {"object near the lens, kept", near, DefaultStyles, true},
      {"wide dotted pens", far, styles(9, false)},
      {"pens covering the area", point, styles(2147483647, true)},
      {"diverging point", point},
      {"18 decimals", digits, DefaultStyles, true},
      {"start scene", SceneControls{}},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    AreaCanvas reused(m.area);
    reused.Fit(m.area, m.percent, m.ratio);
    QImage kept;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      AreaCanvas fresh(m.area);
      fresh.Fit(m.area, m.percent, m.ratio);
      for (AreaCanvas* c : {&reused, &fresh}) {
        TScene scene;
        SpeedButton1Click(step.controls, ',', scene, step.styles, *c);
        c->Flush();
      }
      ASSERT_EQ(reused.image(), fresh.image());
      if (step.putBackKept && !kept.isNull()) {
        const QImage copy = kept.copy();
        reused.SetPicture(kept);
        ASSERT_EQ(reused.image(), copy);
      }
      kept = reused.image();
    }
  }
}

// A window on the offscreen screen with the drawing area 920 × 420.
struct ZoomWindow : ::testing::Test {
  void SetUp() override { Open(MainWindowEnv{}); }
  void Open(MainWindowEnv env) {
    ASSERT_TRUE(dir.isValid());
    settingsPath = dir.filePath(QStringLiteral("Настройки программы.ini"));
    env.settingsPath = settingsPath.toStdString();
    env.reporter = &reporter;
    env.askSavePath = [this](QWidget*, const QString&) { return answer; };
    d = std::make_unique<WindowDriver>(std::move(env));
    ASSERT_EQ(d->area().size(), QSize(920, 420));
  }
  const QImage& Screen() const { return d->area().canvas().image(); }
  TForm1& Form() const { return d->window(); }
  // An entry of the picture's menu.
  QAction* Entry(const char* text) const {
    QAction* a = d->MenuAction(QString::fromUtf8(text));
    EXPECT_NE(a, nullptr) << text;
    return a;
  }

  QTemporaryDir dir;
  QString settingsPath;
  RecordingReporter reporter;
  QString answer;
  std::unique_ptr<WindowDriver> d;
};

TEST_F(ZoomWindow, OpensAt100PercentWithTheRasterPicture) {
  EXPECT_EQ(Form().Zoom(), 100);
  QImageCanvas raster(QSize(920, 420));
  DrawStart(raster, d->Controls(), SystemDecimalSeparator());
  EXPECT_EQ(Screen(), raster.image());
  EXPECT_FALSE(Entry("Уменьшить рисунок")->isEnabled());
  EXPECT_FALSE(Entry("Обычный размер")->isEnabled());
}

TEST_F(ZoomWindow, KeysStepTheZoomAndRedraw) {
  struct Row {
    const char* name;
    QKeyCombination key;
    int want;
  };
  const Row rows[] = {
      {"Ctrl+Plus", Qt::CTRL | Qt::Key_Plus, 125},
      {"Ctrl+= as Plus", Qt::CTRL | Qt::Key_Equal, 150},
      {"Ctrl+Plus", Qt::CTRL | Qt::Key_Plus, 200},
      {"Ctrl+Minus", Qt::CTRL | Qt::Key_Minus, 150},
      {"Ctrl+0", Qt::CTRL | Qt::Key_0, 100},
      {"Ctrl+Minus at 100 %", Qt::CTRL | Qt::Key_Minus, 100},
  };
  for (const Row& r : rows) {
    QTest::keyClick(d->Edit(1), r.key.key(), r.key.keyboardModifiers());
    EXPECT_EQ(Form().Zoom(), r.want) << r.name;
    // The picture in force is the one for the new zoom, filling the area.
    EXPECT_EQ(Screen().size(), QSize(920, 420)) << r.name;
    EXPECT_EQ(d->area().canvas().PictureSize(), PictureArea(QSize(920, 420), r.want)) << r.name;
  }
  EXPECT_EQ(d->Edit(1)->text(), QStringLiteral("5"));  // the keys reached no edit
}

TEST_F(ZoomWindow, ContextMenuHoldsTheZoomActions) {
  const QList<QAction*> actions = d->area().actions();
  QAction* zoomIn = Entry("Увеличить рисунок");
  QAction* zoomOut = Entry("Уменьшить рисунок");
  QAction* zoomReset = Entry("Обычный размер");
  EXPECT_TRUE(actions.contains(zoomIn));
  EXPECT_TRUE(actions.contains(zoomOut));
  EXPECT_TRUE(actions.contains(zoomReset));
  zoomIn->trigger();
  zoomIn->trigger();
  zoomIn->trigger();
  zoomIn->trigger();
  EXPECT_EQ(Form().Zoom(), 300);
  EXPECT_FALSE(zoomIn->isEnabled());
  EXPECT_TRUE(zoomReset->text().contains(QStringLiteral("300")));
  zoomReset->trigger();
  EXPECT_EQ(Form().Zoom(), 100);
}

TEST_F(ZoomWindow, CtrlWheelZoomsAndThePlainWheelIsLeftAlone) {
  d->Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(Form().Zoom(), 125);
  d->Wheel(240, Qt::ControlModifier);
  EXPECT_EQ(Form().Zoom(), 200);
  // Half notches add up.
  d->Wheel(-60, Qt::ControlModifier);
  EXPECT_EQ(Form().Zoom(), 200);
  d->Wheel(-60, Qt::ControlModifier);
  EXPECT_EQ(Form().Zoom(), 150);
  const int distance = d->Slider(1)->value();
  d->Wheel(120, Qt::NoModifier);
  EXPECT_EQ(Form().Zoom(), 150);
  EXPECT_EQ(d->Slider(1)->value(), distance);
}

TEST_F(ZoomWindow, DragsTheObjectAtEveryZoom) {
  // The end A of AB at 5 focal lengths and height 5: 50 picture pixels
  // left of the lens and above the axis, where a step of either slider is
  // one picture pixel; at zoom z the picture is laid out for the area
  // divided by z and every picture pixel is z pixels of the area.
  for (int z : kZoomSteps) {
    SCOPED_TRACE(z);
    Form().SetZoom(z);
    d->Slider(1)->setValue(50);
    d->Slider(2)->setValue(50);
    const QSize picture = d->area().canvas().PictureSize();
    const int ax = picture.width() / 2 - 50, ay = picture.height() / 2 - 50;
    const auto area = [z](int p) {
      return (p * z + z / 2) / 100;
    };  // the middle of picture pixel p
    d->Press(QPoint(area(ax), area(ay)));
    ASSERT_TRUE(d->area().Holding());
    // 20 picture pixels left and 10 down, in several moves.
    for (int i = 1; i <= 4; ++i) d->MoveTo(QPoint(area(ax - 5 * i), area(ay + 5 * i / 2)));
    d->Release(QPoint(area(ax - 20), area(ay + 10)));
    EXPECT_EQ(d->Slider(1)->value(), 70);
    EXPECT_EQ(d->Slider(2)->value(), 40);
  }
}

TEST_F(ZoomWindow, ExportsShowThePictureAtTheZoom) {
  Form().SetZoom(200);
  const Picture picture = Form().CurrentPicture();
  EXPECT_EQ(picture.size, QSize(460, 210));

  // PNG: what the screen shows, device pixel for device pixel.
  const QString png = dir.filePath(QStringLiteral("picture.png"));
  ASSERT_TRUE(Form().SavePictureTo(png));
  const QImage saved(png);
  ASSERT_EQ(saved.size(), QSize(920, 420));
  EXPECT_EQ(Rgb(saved), Rgb(Screen()));

  // SVG: vectors of the 460 × 210 picture at twice its size.
  QByteArray svg;
  ASSERT_TRUE(RenderSvg(picture, svg).ok);
  EXPECT_TRUE(svg.contains("width=\"920\" height=\"420\"")) << svg.left(600).toStdString();
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 920 420\""));
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST(DoublePng, IsKnownByItsName) {
  // The formats are named by their table only; a test knows them by a name.
  const auto of = [](const char* path) {
    return FormatOfPath(QString::fromUtf8(path), DefaultPictureFormat());
  };
  const PictureFormat png = DefaultPictureFormat(), png2x = of("a@2x.png"), svg = of("a.svg"),
                      pdf = of("a.pdf");
  EXPECT_NE(png2x, png);
  struct Row {
    const char* name;
    const char* path;
    PictureFormat want;
  };
  const Row rows[] = {
      {"plain PNG", "/tmp/a.png", png},
      {"double PNG", "/tmp/a@2x.png", png2x},
      {"capitals", "/tmp/a@2X.PNG", png2x},
      {"the mark elsewhere is no mark", "/tmp/a@2x b.png", png},
      {"an SVG stays one", "/tmp/a@2x.svg", svg},
      {"no known extension", "/tmp/a@2x.txt", pdf},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FormatOfPath(QString::fromUtf8(r.path), pdf), r.want) << r.name;
  EXPECT_EQ(PictureFileName(QStringLiteral("a"), png2x), QStringLiteral("a@2x.png"));
  EXPECT_EQ(PictureFileName(QStringLiteral("a@2x"), png2x), QStringLiteral("a@2x.png"));
  EXPECT_EQ(PictureFileName(QStringLiteral("a@2x"), svg), QStringLiteral("a.svg"));
  EXPECT_EQ(DefaultPictureName(QStringLiteral("рассеивающая линза"), png2x),
            QStringLiteral("Фокорама — рассеивающая линза@2x.png"));
  // What the save dialog makes of a typed name, by the filter chosen.
  struct Typed {
    const char* name;
    const char* typed;
    PictureFormat chosen;
    const char* want;
  };
  const Typed typed[] = {
      {"no extension gets the filter's", "/tmp/a", svg, "/tmp/a.svg"},
      {"no extension, double PNG", "/tmp/a", png2x, "/tmp/a@2x.png"},
      {"a PNG name under the double filter gets the mark", "/tmp/a.png", png2x, "/tmp/a@2x.png"},
      {"another picture extension keeps its format", "/tmp/схема.svg", png2x, "/tmp/схема.svg"},
      {"a dot that is no extension stays", "/tmp/опыт 2.1", pdf, "/tmp/опыт 2.1.pdf"},
  };
  for (const Typed& t : typed)
    EXPECT_EQ(SavePathFor(QString::fromUtf8(t.typed), t.chosen), QString::fromUtf8(t.want))
        << t.name;
  EXPECT_EQ(RenamedForFormat(QStringLiteral("опыт 2.1"), svg), QStringLiteral("опыт 2.1.svg"));
  EXPECT_EQ(RenamedForFormat(QStringLiteral("a@2x.png"), svg), QStringLiteral("a.svg"));
  EXPECT_EQ(RenamedForFormat(QStringLiteral("a.pdf"), png2x), QStringLiteral("a@2x.png"));
  EXPECT_EQ(PictureFilters().size(), 4);
  EXPECT_TRUE(PictureFilters().last().contains(QStringLiteral("*@2x.png")));
}

TEST_F(ZoomWindow, DoublePngIsThePictureMagnifiedTwice) {
  struct Row {
    int zoom;
    QSize picture;  // the picture's area
    int scale;      // device pixels per picture pixel in the file
  };
  for (const Row& r : {Row{100, {920, 420}, 2}, Row{200, {460, 210}, 4}}) {
    SCOPED_TRACE(r.zoom);
    Form().SetZoom(r.zoom);
    const QString path = dir.filePath(QStringLiteral("picture@2x.png"));
    ASSERT_TRUE(Form().SavePictureTo(path));
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(1840, 840));
    EXPECT_EQ(Rgb(saved),
              VectorRendering(r.picture, r.scale, d->Controls(), SystemDecimalSeparator()));
  }
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(ZoomWindow, ChangingTheZoomLeavesTheSettingsFileAlone) {
  const QByteArray before = "[x]\r\nnothing=1\r\n";
  {
    QFile f(settingsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
  }
  int saved = 0;
  MainWindowEnv env;
  env.zoomMemory.load = [] { return 150; };
  env.zoomMemory.save = [&saved](int z) { saved = z; };
  d.reset();
  Open(std::move(env));
  EXPECT_EQ(Form().Zoom(), 150);
  EXPECT_EQ(d->area().canvas().PictureSize(), QSize(613, 280));
  Entry("Увеличить рисунок")->trigger();
  EXPECT_EQ(saved, 200);
  QFile f(settingsPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST(UserZoomMemory, KeepsTheZoomInTheUsersOwnPreferences) {
  // A configuration folder of the test's own.
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString file = folder + QStringLiteral("/Фокорама/Фокорама.conf");
  QFile::remove(file);

  const ZoomMemory memory = UserZoomMemory();
  EXPECT_EQ(memory.load(), 100);  // nothing kept yet
  memory.save(200);
  EXPECT_EQ(memory.load(), 200);
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  // A value that is no step opens at 100 %.
  QSettings(file, QSettings::NativeFormat).setValue(QStringLiteral("picture/zoom"), 175);
  EXPECT_EQ(memory.load(), 100);
  QSettings(file, QSettings::NativeFormat).setValue(QStringLiteral("picture/zoom"), "много");
  EXPECT_EQ(memory.load(), 100);
  QFile::remove(file);
}

// Something that is no file in the preferences file's place (a FIFO would
// hang QSettings for ever) is neither read nor replaced: the window opens at
// 100 % and the choice holds for the session only.
TEST(UserZoomMemory, AFifoInThePreferencesPlaceIsLeftAlone) {
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Фокорама");
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::string file =
      QFile::encodeName(folder + QStringLiteral("/Фокорама.conf")).toStdString();
  QFile::remove(QString::fromStdString(file));
  ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
  const ChildRun run = RunInChild(
      [] {
        const ZoomMemory zoom = UserZoomMemory();
        const FormulaMemory formula = UserFormulaMemory();
        zoom.save(200);
        formula.save(true);
        return std::to_string(zoom.load()) + (formula.load() ? " on" : " off");
      },
      false, 10);
  EXPECT_TRUE(run.finished) << "hung on the FIFO";
  EXPECT_EQ(run.output, "100 off");
  struct stat st {};
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  QFile::remove(QString::fromStdString(file));
}

}  // namespace
}  // namespace foko
