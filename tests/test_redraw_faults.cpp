// Extreme values on the real window: a redraw that cannot be drawn shows its
// red line over the picture drawn before, opens no box, neither from the
// timer's redraws behind it, and the next valid input draws the picture a
// fresh window draws. Values that can be drawn are drawn, also pens far wider
// than the area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/message_reporter.h"
#include "render/qimage_canvas.h"
#include "scene/primitives.h"
#include "settings/styles_file.h"
#include "tests/support/picture_probe.h"
#include "tests/support/window_driver.h"
#include "util/cp1251.h"

namespace foko {
namespace {

using testing::WindowDriver;

// Records the error boxes the window would open.
class RecordingBox : public ErrorBox {
 public:
  struct Shown {
    QString caption, text;
  };
  void Show(const QString& caption, const QString& text) override {
    shown.push_back({caption, text});
  }
  std::vector<Shown> shown;
};

class RedrawFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto owned = std::make_unique<RecordingBox>();
    box = owned.get();
    reporter = std::make_unique<MessageReporter>(std::move(owned));
  }

  // A window on the program's own scene, shown at its default size, its
  // redraw timer running.
  std::unique_ptr<WindowDriver> Make(const std::string& settingsPath = {}) {
    MainWindowEnv env;
    env.settingsPath = settingsPath.empty()
                           ? (dir.path() + QStringLiteral("/none.ini")).toStdString()
                           : settingsPath;
    env.reporter = reporter.get();
    return std::make_unique<WindowDriver>(
        std::move(env), WindowDriver::Options{.size = {}, .stopTimer = false, .activate = false});
  }

  static QImage Picture(const WindowDriver& d) { return d.area().canvas().image().copy(); }

  // The redraw timer fires only while it is on.
  static void Ticks(WindowDriver& d, int n) {
    for (int i = 0; i < n; ++i)
      if (d.Timer()->isActive()) d.window().Timer1Timer();
  }

  QTemporaryDir dir;
  RecordingBox* box = nullptr;
  std::unique_ptr<MessageReporter> reporter;
};

enum class Expect { Drawn, Fault, RedLine };

struct Typed {
  int edit;  // 1 focal length, 2 scale, 3 decimals
  const char* text;
};

constexpr const char* kCheckScale = "проверьте значение в поле ввода \"Коэффициент\"";
constexpr const char* kCheckBoth = "проверьте значения в полях ввода \"Фокус\" и \"Коэффициент\"";

struct ExtremeCase {
  const char* name;
  std::vector<Typed> typed;  // in this order; undone in the reverse one
  Expect expect;
  std::string line = {};  // the red line of a fault
};

// The picture with the red line written over it, as the window writes it.
QImage WithRedLine(const QImage& picture, const std::string& line) {
  QImageCanvas canvas(picture.size());
  canvas.SetPicture(picture);
  ShowInputError(canvas, line);
  return canvas.image().copy();
}

TEST_F(RedrawFaults, ExtremeInputsOpenNoBoxAndTheNextValidInputDraws) {
  const std::string tooLarge = std::string("Слишком большое значение для экрана: ") + kCheckBoth;
  const ExtremeCase cases[] = {
      {"scale 0", {{2, "0"}}, Expect::Fault, std::string("Коэффициент равен нулю: ") + kCheckScale},
      {"scale 1e300", {{2, "1e300"}}, Expect::Fault, tooLarge},
      {"scale -1e300", {{2, "-1e300"}}, Expect::Fault, tooLarge},
      {"scale 1e-300: everything at the lens", {{2, "1e-300"}}, Expect::Drawn},
      {"focal length 0", {{1, "0"}}, Expect::Drawn},
      {"focal length 1e300", {{1, "1e300"}}, Expect::Fault, tooLarge},
      {"focal length -1e300", {{1, "-1e300"}}, Expect::Fault, tooLarge},
      {"focal length 1e-300: refracted ray beyond any pixel",
       {{1, "1e-300"}},
       Expect::Fault,
       tooLarge},
      {"focal length 1e300 at scale 1e-300", {{2, "1e-300"}, {1, "1e300"}}, Expect::Drawn},
      {"focal length 1e300, then scale 0",
       {{1, "1e300"}, {2, "0"}},
       Expect::Fault,
       std::string("Коэффициент равен нулю: ") + kCheckScale},
      {"decimals 2147483648: not a 32-bit integer", {{3, "2147483648"}}, Expect::RedLine},
      {"decimals -2147483648", {{3, "-2147483648"}}, Expect::Drawn},
  };
  auto fresh = Make();
  const QImage start = Picture(*fresh);
  fresh.reset();

  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto form = Make();
    WindowDriver* f = form.get();
    ASSERT_EQ(Picture(*f), start);
    ASSERT_TRUE(f->Timer()->isActive());
    box->shown.clear();

    for (const Typed& t : tc.typed) f->Edit(t.edit)->setText(QString::fromLatin1(t.text));
    // The timer's redraws after the start fault again, each writing the
    // same line once over the same picture.
    Ticks(*f, 6);
    EXPECT_FALSE(f->Timer()->isActive());
    const QImage after = Picture(*f);

    EXPECT_TRUE(box->shown.empty());
    if (tc.expect == Expect::Fault) {
      // Nothing of the half-drawn picture: the start picture and one line.
      EXPECT_EQ(after, WithRedLine(start, tc.line));
    } else if (tc.expect == Expect::RedLine) {
      EXPECT_GT(RedLinePixels(after), 50);
    } else {
      // The lens stands at the centre of the area.
      EXPECT_EQ(QColor(after.pixel(f->Scene().X0, 300)), QColor(128, 0, 0));
    }

    // Back to the start values: the start picture, without a message.
    for (auto t = tc.typed.rbegin(); t != tc.typed.rend(); ++t)
      f->Edit(t->edit)->setText(t->edit == 1 ? "5" : t->edit == 2 ? "10" : "2");
    Ticks(*f, 6);
    EXPECT_TRUE(box->shown.empty());
    EXPECT_EQ(Picture(*f), start);
  }
}

TEST_F(RedrawFaults, DecimalsOutOfRangeShowTwoPlaces) {
  auto form = Make();
  const QImage start = Picture(*form);
  form->Edit(3)->setText(QStringLiteral("-2147483648"));
  EXPECT_EQ(form->Scene().Digits, -2147483647 - 1);
  EXPECT_EQ(Picture(*form), start);
  EXPECT_TRUE(box->shown.empty());
}

TEST_F(RedrawFaults, HugeFocalLengthAtATinyScaleFindsItsImage) {
  auto form = Make();
  form->Edit(2)->setText(QStringLiteral("1e-300"));
  form->Edit(1)->setText(QStringLiteral("1e300"));
  EXPECT_TRUE(box->shown.empty());
  // Object at 3F, h1 = 15: the image stands at 1.5 F, half as high.
  EXPECT_NEAR(form->Scene().A2 / 1.5e300, 1.0, 1e-12);
  EXPECT_NEAR(form->Scene().H2, 7.5, 1e-9);
}

// Faults from every side (timer ticks, a resize, typing) open no box; the
// red line always stands alone over the last complete picture, also when a
// bad input and a fault take turns.
TEST_F(RedrawFaults, FaultsAndBadInputsTakingTurnsShowOneLineOverTheLastPicture) {
  auto form = Make();
  WindowDriver* f = form.get();
  f->Edit(1)->setText(QStringLiteral("7"));
  const QImage seven = Picture(*f);
  const std::string badFocus = "Неверно введено дробное число в поле ввода \"Фокус\"";

  f->Edit(1)->setText(QStringLiteral("1e30"));  // a fault
  for (int i = 0; i < 5; ++i) f->window().Timer1Timer();
  EXPECT_EQ(Picture(*f),
            WithRedLine(seven, std::string("Слишком большое значение для экрана: ") + kCheckBoth));
  f->Edit(1)->setText(QStringLiteral("1e309"));  // not a double: a bad input
  EXPECT_EQ(Picture(*f), WithRedLine(seven, badFocus));
  f->Edit(2)->setText(QStringLiteral("0"));  // the bad input comes first
  EXPECT_EQ(Picture(*f), WithRedLine(seven, badFocus));
  f->Edit(1)->setText(QStringLiteral("1e30"));  // now the scale of 0 divides
  EXPECT_EQ(Picture(*f), WithRedLine(seven, std::string("Коэффициент равен нулю: ") + kCheckScale));

  // A resize: the area starts over white, and the timer counts its three
  // ticks and stops, as after any resize.
  f->window().resize(1000, 500);
  QApplication::processEvents();
  QImage blank(Picture(*f).size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(Picture(*f), WithRedLine(blank, std::string("Коэффициент равен нулю: ") + kCheckScale));
  EXPECT_TRUE(f->Timer()->isActive());
  Ticks(*f, 6);
  EXPECT_FALSE(f->Timer()->isActive());
  EXPECT_EQ(f->Scene().RedrawCountdown, 0);
  EXPECT_TRUE(box->shown.empty());

  f->Edit(2)->setText(QStringLiteral("10"));
  f->Edit(1)->setText(QStringLiteral("5"));
  EXPECT_EQ(RedLinePixels(Picture(*f)), 0);
  EXPECT_EQ(QColor(Picture(*f).pixel(f->Scene().X0, 150)), QColor(128, 0, 0));
}

// The geometry keeps its answer when a product on the way leaves the double
// range but the point sought does not.
TEST(GeometryBeyondTheDoubleRange, ImagesAndRayEndsStayFinite) {
  double X = 0, Y = 0;
  // Object 3e300 before a lens of focal length 1e300, 15 high.
  ASSERT_TRUE(CrossLines(X, Y, 0, 15, 1e300, 0, -3e300, 15, 0, 0));
  EXPECT_NEAR(X / 1.5e300, 1.0, 1e-12);
  EXPECT_NEAR(Y, -7.5, 1e-9);
  // Focal length 1.5e307: the cross products themselves pass the double
  // range, and the image at 1.5 F is still found.
  ASSERT_TRUE(CrossLines(X, Y, 0, 15, 1.5e307, 0, -4.5e307, 15, 0, 0));
  EXPECT_NEAR(X / 2.25e307, 1.0, 1e-12);
  EXPECT_NEAR(Y, -7.5, 1e-9);
  // The ordinary case is as before, exactly.
  ASSERT_TRUE(CrossLines(X, Y, 0, 15, 5, 0, -15, 15, 0, 0));
  EXPECT_EQ(X, 7.5);
  EXPECT_EQ(Y, -7.5);
  // A ray from (0, 15) through (5, 0) at x = 4.6e307: -1.38e308.
  EXPECT_NEAR(LineYAtX(4.6e307, 0, 15, 5, 0) / -1.38e308, 1.0, 1e-12);
  EXPECT_NEAR(LineXAtY(-1.38e308, 0, 15, 5, 0) / 4.6e307, 1.0, 1e-12);
  // Beyond the double range the answer is an infinity, which the mapping
  // reports as a fault.
  EXPECT_TRUE(std::isinf(LineYAtX(1e308, 0, 15, 1e-10, 0)));
  EXPECT_THROW(RProduct(LineYAtX(1e308, 0, 15, 1e-10, 0), 1), DrawFault);
}

// A settings file edited by hand to the widest pens; the width is read as a
// 32-bit integer, so 2147483647 is the widest there is.
std::string WideSettings(const QString& path, const char* width, bool solid) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  for (std::string_view name : kElementNames) {
    file.write((Utf8ToCp1251(std::string(name) + "_толщина=") + width + "\r\n").c_str());
    file.write(
        (Utf8ToCp1251(std::string(name) + "_стиль=") + (solid ? "1" : "0") + "\r\n").c_str());
  }
  file.close();
  return path.toStdString();
}

TEST_F(RedrawFaults, PensWiderThanTheAreaDrawWithoutAMessage) {
  const auto solid = Make(WideSettings(dir.path() + "/solid.ini", "2147483647", true));
  EXPECT_TRUE(box->shown.empty());
  // The image, drawn last with a solid pen, covers all but the texts.
  const QImage s = Picture(*solid);
  EXPECT_EQ(QColor(s.pixel(s.width() / 2, s.height() - 1)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(s.pixel(0, s.height() / 2)), QColor(0, 0, 255));

  const auto dotted = Make(WideSettings(dir.path() + "/dotted.ini", "2147483647", false));
  EXPECT_TRUE(box->shown.empty());
  // The rays' round dots cover everything green; the image, a vertical line
  // from the axis 75 pixels down, is a checkerboard band as wide as the area
  // over it.
  const QImage d = Picture(*dotted);
  const int x0 = dotted->Scene().X0, y0 = dotted->Scene().Y0, w = d.width();
  const QColor green(0, 128, 0), blue(0, 0, 255);
  EXPECT_EQ(QColor(d.pixel(0, d.height() - 1)), green);
  EXPECT_EQ(QColor(d.pixel(x0, y0 - 10)), green);
  for (int y : {y0 + 40, y0 + 41}) {
    for (int x : {0, 1, x0 - 1, x0, w - 1})
      EXPECT_EQ(QColor(d.pixel(x, y)), (x + y) % 2 == 0 ? blue : green) << x << "," << y;
  }
}

// Rows covered from edge to edge are written only once the picture is read;
// what is read must be what writing every call at once gives, and a copy of
// the picture taken earlier must not change.
TEST(WidePens, PictureIsTheSameWhetherReadBetweenCallsOrOnlyAtTheEnd) {
  struct Call {
    CanvasPen pen;
    Pixel x1, y1, x2, y2;
    bool band;  // a checkerboard band instead of a line
  };
  const Call calls[] = {
      {{0x0000FF, 1000, PenStyle::psSolid}, 0, 50, 200, 50, false},      // covers all
      {{0x00FF00, 1, PenStyle::psSolid}, 10, 10, 190, 90, false},        // thin
      {{0xFF0000, 0, PenStyle::psSolid}, 0, 20, 199, 80, true},          // whole rows
      {{0x00FFFF, 7, PenStyle::psDot}, -5, 30, 300, 70, false},          // round dots
      {{0xFF00FF, 1, PenStyle::psSolid}, 30, 0, 60, 40, true},           // parts of rows
      {{0x123456, 3000, PenStyle::psDot}, -100, -100, 900, 300, false},  // dots cover all
      {{0x654321, 0, PenStyle::psSolid}, 0, 0, 199, 99, true},           // whole rows
      {{0xABCDEF, 40, PenStyle::psSolid}, -30, 120, 230, 60, false},     // some whole rows
      {{0x00FF00, 1, PenStyle::psDot}, 199, 0, 0, 99, false},
  };
  QImageCanvas lazy(QSize(200, 100)), eager(QSize(200, 100));
  std::vector<std::pair<QImage, QImage>> kept;  // a shallow and a deep copy
  for (const Call& call : calls) {
    for (QImageCanvas* c : {&lazy, &eager}) {
      c->pen = call.pen;
      if (call.band)
        c->CheckerBand(call.x1, call.y1, call.x2, call.y2, call.pen.color);
      else
        c->Line(call.x1, call.y1, call.x2, call.y2);
    }
    const QImage& now = eager.image();
    kept.emplace_back(now, now.copy());
  }
  const QImage picture = lazy.image();
  EXPECT_EQ(picture, eager.image());
  for (const auto& [shallow, deep] : kept) EXPECT_EQ(shallow, deep);
  // Not one colour: the bands and thin lines show.
  EXPECT_NE(picture.pixel(0, 0), picture.pixel(1, 0));
  // Clearing and reading again gives white, and leaves earlier copies alone.
  const QImage before = lazy.image();
  const QImage deep = before.copy();
  lazy.Clear();
  EXPECT_EQ(lazy.image().pixel(0, 0), QColor(Qt::white).rgb());
  EXPECT_EQ(before, deep);
}

}  // namespace
}  // namespace foko
