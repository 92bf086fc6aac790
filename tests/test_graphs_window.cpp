#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/drawing_area.h"
#include "app/graphs_window.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/modes/graphs_link.h"
#include "app/windows.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

struct GraphsTest : ::testing::Test {
  // At the size it opens at, active.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    MainWindowEnv env;
    env.settingsPath = dir.filePath(QStringLiteral("Настройки программы.ini")).toStdString();
    env.reporter = &reporter;
    env.askSavePath = [this](QWidget*, const QString&) { return answer; };
    d = std::make_unique<WindowDriver>(std::move(env), WindowDriver::Options{.size = {}});
  }

  // «Графики» in the picture's menu, and the window it shows (none until
  // first shown).
  QAction* GraphsEntry() const {
    QAction* a = d->MenuAction(QStringLiteral("Графики"));
    EXPECT_NE(a, nullptr);
    return a;
  }
  GraphsWindow* Graphs() const { return d->Mode<GraphsLink>()->Graphs(); }

  GraphsWindow& Open() {
    GraphsEntry()->trigger();
    QApplication::processEvents();
    EXPECT_NE(Graphs(), nullptr);
    return *Graphs();
  }

  // The scene's dots as the window draws them: the first on the a2 plot,
  // the second on the Г plot.
  std::vector<CanvasCall> Dots(const GraphsWindow& g) {
    const Picture picture = g.CurrentPicture();
    RecordingCanvas c(picture.size.width(), picture.size.height());
    picture.draw(c);
    return c.Of(CanvasCall::kEllipse);
  }

  QTemporaryDir dir;
  RecordingReporter reporter;
  QString answer;
  std::unique_ptr<WindowDriver> d;
};

TEST_F(GraphsTest, F9InThePictureMenuTogglesTheWindowAndClosingUnchecksIt) {
  QAction* a = GraphsEntry();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), QStringLiteral("Графики"));
  EXPECT_EQ(a->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_TRUE(d->area().actions().contains(a));
  EXPECT_EQ(Graphs(), nullptr);  // nothing made until asked for

  d->Key(Qt::Key_F9);
  ASSERT_NE(Graphs(), nullptr);
  GraphsWindow* g = Graphs();
  EXPECT_TRUE(g->isVisible());
  EXPECT_TRUE(g->isWindow());
  EXPECT_FALSE(g->isModal());
  EXPECT_TRUE(a->isChecked());
  // F9 closes it from its own window as well.
  EXPECT_TRUE(g->actions().contains(a));
  a->trigger();
  EXPECT_FALSE(g->isVisible());
  EXPECT_FALSE(a->isChecked());

  a->trigger();
  EXPECT_TRUE(g->isVisible());
  g->close();
  EXPECT_FALSE(a->isChecked());
  EXPECT_EQ(Graphs(), g);  // kept for the next F9
}

// With the graphs window in front, F2 … F5 still choose the lens and the
// object, and Ctrl+Plus still zooms.
TEST_F(GraphsTest, LensObjectAndZoomKeysWorkFromTheGraphsWindow) {
  GraphsWindow& g = Open();
  g.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
  QTest::keyClick(&g, Qt::Key_F3);
  EXPECT_TRUE(d->Button(2)->isChecked());
  QTest::keyClick(&g, Qt::Key_F5);
  EXPECT_TRUE(d->Button(4)->isChecked());
  QTest::keyClick(&g, Qt::Key_F2);
  EXPECT_TRUE(d->Button(1)->isChecked());
  QTest::keyClick(&g, Qt::Key_F4);
  EXPECT_TRUE(d->Button(3)->isChecked());
  QTest::keyClick(&g, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(d->window().Zoom(), 125);
  QTest::keyClick(&g, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(d->window().Zoom(), 100);
}

// Dragging the distance slider (or anything that moves it) moves both dots
// to the lens formula's values.
TEST_F(GraphsTest, PointFollowsTheSliderForBothLenses) {
  GraphsWindow& g = Open();
  for (QToolButton* lens : {d->Button(1), d->Button(2)}) {
    lens->click();
    const bool converging = lens == d->Button(1);
    for (const int position : {0, 25, 60, 100, 150, 320, 500}) {
      SCOPED_TRACE(position);
      d->Slider(1)->setValue(position);
      const GraphLayout l = g.Layout();
      const double u = position / 50.0;
      const double v = converging ? u / (u - 1) : -u / (u + 1);
      const double gamma = position == 0 ? 1 : std::fabs(v) / u;
      const std::vector<CanvasCall> dots = Dots(g);
      ASSERT_EQ(dots.size(), 2u);
      const auto centre = [](const CanvasCall& d) {
        return QPoint(static_cast<int>((d.x1 + d.x2 - 1) / 2),
                      static_cast<int>((d.y1 + d.y2 - 1) / 2));
      };
      const auto near = [](QPoint a, Pixel x, Pixel y) {
        return std::abs(a.x() - x) <= 1 && std::abs(a.y() - y) <= 1;
      };
      const QPoint on = centre(dots[0]), onGamma = centre(dots[1]);
      EXPECT_TRUE(near(on, l.distance.x.ToPixel(u), l.distance.y.ToPixel(std::clamp(v, -5.0, 5.0))))
          << on.x() << "," << on.y();
      EXPECT_TRUE(near(onGamma, l.magnification.x.ToPixel(u),
                       l.magnification.y.ToPixel(std::min(gamma, 5.0))))
          << onGamma.x() << "," << onGamma.y();
    }
  }
  // At F of the converging lens there is no image and no dot.
  d->Button(1)->click();
  d->Slider(1)->setValue(50);
  EXPECT_TRUE(Dots(g).empty());
  EXPECT_EQ(g.Scene().values, "F = 5.00; a1 = 5.00; a2 → ∞ (изображения нет)");
}

// A press on a plot, or on the a1 labels under it, sets the slider as if it
// had been moved there; a drag goes on to the end of its range.
TEST_F(GraphsTest, ClickAndDragOnTheGraphSetTheSlider) {
  for (const int zoom : {100, 200}) {
    SCOPED_TRACE(zoom);
    d->window().SetZoom(zoom);
    GraphsWindow& g = Open();
    // The graphs at their size, whatever room the test screen gives them.
    g.resize(QSize(kGraphWidth, kGraphHeight) * zoom / 100);
    const GraphLayout l = g.Layout();
    const double z = zoom / 100.0;
    auto at = [&](double u, Pixel y) {
      return QPoint(static_cast<int>(l.distance.x.ToPixel(u) * z + z / 2),
                    static_cast<int>(y * z + z / 2));
    };
    const Pixel middle1 = (l.distance.y.from + l.distance.y.to) / 2;
    const Pixel labels2 = l.magnification.y.from + 8;
    QTest::mouseClick(&g, Qt::LeftButton, {}, at(2, middle1));
    EXPECT_EQ(d->Slider(1)->value(), 100);
    QTest::mouseClick(&g, Qt::LeftButton, {}, at(7, labels2));
    EXPECT_EQ(d->Slider(1)->value(), 350);
    EXPECT_EQ(g.Scene().u, 7);  // and the graphs have followed the redraw

    QTest::mousePress(&g, Qt::LeftButton, {}, at(4, middle1));
    EXPECT_EQ(d->Slider(1)->value(), 200);
    QTest::mouseMove(&g, at(0.5, middle1 - 100));
    EXPECT_EQ(d->Slider(1)->value(), 25);
    QTest::mouseMove(&g, QPoint(g.width() - 1, 5));
    EXPECT_EQ(d->Slider(1)->value(), 500);
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(g.width() - 1, 5));

    // The titles above a plot are not the plot.
    QTest::mouseClick(&g, Qt::LeftButton, {}, at(1, 8));
    EXPECT_EQ(d->Slider(1)->value(), 500);
    GraphsEntry()->trigger();
  }
}

// How far the converging lens's a2 curve, as painted on the device pixels,
// strays from the true curve along a stretch where it is nearly straight
// (a1 from 3,3F to 5,8F, clear of the scene's dot and the labels): the
// centre of its ink in each device column against where the curve is, the
// largest deviation less the smallest, in device pixels. Corners where the
// chords meet show as a spread; a smooth curve has next to none.
double CurveSpread(const Picture& picture, const GraphLayout& l) {
  QImage image;
  EXPECT_TRUE(RenderImage(picture, image).ok);
  const double scale = picture.pixelScale;
  const PlotAxis& x = l.distance.x;
  const PlotAxis& y = l.distance.y;
  const auto column = [&](double u) {
    return (x.from + (u - x.lo) / (x.hi - x.lo) * (x.to - x.from) + 0.5) * scale;
  };
  double least = 1e9, most = -1e9;
  for (int X = static_cast<int>(column(3.3)); X <= static_cast<int>(column(5.8)); ++X) {
    // The curve at the column's centre, in picture and device pixels.
    const double px = (X + 0.5) / scale - 0.5;
    const double u = x.lo + (px - x.from) / (x.to - x.from) * (x.hi - x.lo);
    const double v = u / (u - 1);
    const double want = (y.from + (v - y.lo) / (y.hi - y.lo) * (y.to - y.from) + 0.5) * scale;
    double weight = 0, sum = 0;
    for (int Y = static_cast<int>(want - 5 * scale); Y <= static_cast<int>(want + 5 * scale); ++Y) {
      const QColor c = image.pixelColor(X, Y);
      const double ink = std::max(0, c.blue() - c.red());  // the curve's blue
      weight += ink;
      sum += ink * (Y + 0.5);
    }
    if (weight == 0) return 1e9;  // no curve there
    const double off = sum / weight - want;
    least = std::min(least, off);
    most = std::max(most, off);
  }
  return most - least;
}

// At 200 % and 300 % (and on a high-DPI screen, the same scale) the graphs
// are painted two or three device pixels to a picture pixel. The curves
// stay within a fraction of a device pixel of their course; chords ending
// on whole picture pixels strayed by one to two device pixels, corners
// that showed. (At 100 % a device pixel is a picture pixel: the raster's
// steps are the screen's own.)
TEST_F(GraphsTest, CurvesAreSmoothWhenMagnified) {
  for (const int zoom : {200, 300}) {
    SCOPED_TRACE(zoom);
    d->window().SetZoom(zoom);
    GraphsWindow& g = Open();
    // The size the graphs have at 100 %, whatever the test screen allows.
    g.resize(QSize(kGraphWidth, kGraphHeight) * zoom / 100);
    const Picture picture = g.CurrentPicture();
    ASSERT_EQ(picture.size, QSize(kGraphWidth, kGraphHeight));
    EXPECT_LT(CurveSpread(picture, g.Layout()), 0.5);
  }
}

TEST_F(GraphsTest, TheMainPictureIsTheSameWithTheGraphsOpen) {
  const QImage before = d->area().canvas().image().copy();
  Open();
  d->window().SpeedButton1Click();
  EXPECT_EQ(d->area().canvas().image(), before);
}

// Saved like the picture, by the same format table: SVG keeps the texts.
TEST_F(GraphsTest, GraphSavesAsPngOfTheWindowAndSvgWithItsTexts) {
  GraphsWindow& g = Open();
  const QString png = dir.filePath(QStringLiteral("g.png"));
  const QString svg = dir.filePath(QStringLiteral("g.svg"));
  answer = svg;
  g.SaveAction->trigger();
  ASSERT_TRUE(g.SaveTo(png));
  QImage image(png);
  EXPECT_EQ(image.size(), g.size() * g.devicePixelRatioF());
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // Text as text (a generator splits it where the script changes).
  EXPECT_TRUE(text.contains(QStringLiteral(">Увеличение: Г = <")));
  EXPECT_TRUE(text.contains(QStringLiteral(">h2/h1 = |a2|/a1<")));
  EXPECT_TRUE(text.contains(QStringLiteral("F = 5.00; a1 = 15.00; a2 = 7.50")));
  EXPECT_TRUE(reporter.boxes.empty());

  EXPECT_FALSE(g.SaveTo(dir.filePath(QStringLiteral("нет такой папки/g.png"))));
  ASSERT_EQ(reporter.boxes.size(), 1u);
}

// The graphs at 100 % and 200 % beside the main window at its design size,
// centred as it opens, and maximised, on the screens of classrooms.
TEST(PlaceBeside, OnTheScreenAndOffTheMainWindowWhereTheScreenAllows) {
  struct Row {
    const char* name;
    QSize screen;
    int zoom;
    bool maximised;
    QRect want;
  };
  const Row rows[] = {
      // 476 and 475 pixels beside it: narrower than 520, but off it.
      {"1920×1080, 100 %", {1920, 1080}, 100, false, {1444, 278, 476, 620}},
      // No side has the room of 880: the least size at the right edge, at
      // the top as far as it fits.
      {"1920×1080, 200 %", {1920, 1080}, 200, false, {1040, 240, 880, 840}},
      {"1920×1080, 100 %, maximised", {1920, 1080}, 100, true, {1480, 0, 440, 420}},
      {"1920×1080, 200 %, maximised", {1920, 1080}, 200, true, {1040, 0, 880, 840}},
      {"1366×768, 100 %", {1366, 768}, 100, false, {926, 122, 440, 420}},
      {"1366×768, 200 %: cut to the screen's height", {1366, 768}, 200, false, {486, 0, 880, 768}},
      {"1366×768, 200 %, maximised", {1366, 768}, 200, true, {486, 0, 880, 768}},
      {"1280×800, 100 %", {1280, 800}, 100, false, {840, 138, 440, 420}},
      {"1280×800, 200 %", {1280, 800}, 200, false, {400, 0, 880, 800}},
      {"3840×2160, 100 %: all of it to the right", {3840, 2160}, 100, false, {2404, 818, 520, 620}},
      {"3840×2160, 200 %", {3840, 2160}, 200, false, {2404, 818, 1040, 1240}},
      {"3840×2160, 200 %, maximised", {3840, 2160}, 200, true, {2960, 0, 880, 840}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QRect screen(QPoint(0, 0), row.screen);
    QRect main(QPoint(0, 0), QSize(kDesignWidth, kDesignHeight));
    main.moveCenter(screen.center());
    if (row.maximised) main = screen;
    const QSize wanted = QSize(kGraphWidth, kGraphHeight) * row.zoom / 100;
    const QSize least = QSize(kGraphMinWidth, kGraphMinHeight) * row.zoom / 100;
    const QRect r = PlaceBeside(main, wanted, least, screen);
    EXPECT_EQ(r, row.want);
    EXPECT_TRUE(screen.contains(r));
    // Off the main window whenever one side has the least width.
    const int room = std::max(screen.right() - main.right(), main.left() - screen.left()) - 8;
    if (room >= std::min(least.width(), screen.width())) {
      EXPECT_FALSE(r.intersects(main));
    }
  }
  // The free side on the left when the main window stands at the right, as
  // wide as it is there when that is less than wanted.
  const QRect screen(0, 0, 1920, 1080);
  EXPECT_EQ(PlaceBeside(QRect(900, 50, 953, 524), {520, 620}, {440, 420}, screen),
            QRect(372, 50, 520, 620));
  EXPECT_EQ(PlaceBeside(QRect(470, 50, 1100, 524), {520, 620}, {440, 420}, screen),
            QRect(0, 50, 462, 620));
}

// F9 opens the graphs where that rule puts them beside the window as it
// stands now, and again after the window has moved: the outer rectangle
// the rule gives, the client area that less the frame (never below the
// window's least size).
TEST_F(GraphsTest, OpensWhereTheRulePutsItAndFollowsTheZoom) {
  const auto expectPlaced = [this](const GraphsWindow& g, int zoom) {
    WindowDriver::Settle();  // a shown window is moved by the platform
    const QWidget& w = d->window();
    const QRect r = PlaceBeside(w.frameGeometry(), QSize(kGraphWidth, kGraphHeight) * zoom / 100,
                                QSize(kGraphMinWidth, kGraphMinHeight) * zoom / 100,
                                w.screen()->availableGeometry());
    const QSize frame = w.frameGeometry().size() - w.size();
    EXPECT_EQ(g.pos(), r.topLeft());
    EXPECT_EQ(g.size(), (r.size() - frame).expandedTo(g.minimumSize()));
  };
  GraphsWindow& g = Open();
  expectPlaced(g, 100);
  d->window().SetZoom(200);
  expectPlaced(g, 200);
  GraphsEntry()->trigger();
  d->window().move(d->window().pos() + QPoint(30, 20));
  GraphsEntry()->trigger();
  expectPlaced(g, 200);
}

}  // namespace
}  // namespace foko
