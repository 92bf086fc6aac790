#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "scene/primitives.h"
#include "scene/redraw.h"
#include "tests/support/construction_fixture.h"
#include "tests/support/null_canvas.h"
#include "tests/support/picture_digest.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// Records when the drawing was handed over, so a test can see that nothing
// was drawn after the last flush.
class FlushingCanvas : public RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  void Flush() override {
    ++flushes;
    callsAtFlush = calls.size();
  }
  int flushes = 0;
  size_t callsAtFlush = 0;
};

// Stand-ins for the constructions: the lens, then a marker naming which ran.
void SegmentMarker(DrawContext& ctx) {
  RisLinza(ctx);
  ctx.canvas.Text(0, 0, "segment");
}
void PointMarker(DrawContext& ctx) {
  RisLinza(ctx);
  ctx.canvas.Text(0, 0, "point");
}
// Converts the right edge into scene units as the constructions do, which
// divides by the scale.
void EdgeConverter(DrawContext& ctx) {
  RisLinza(ctx);
  const double xR = SceneDiv(ctx.scene.X0, ctx.scene.K);
  PlotSegment(ctx.canvas, ctx.scene, ctx.styles[RayStyle], PenStyle::psSolid, 0, 0, xR, 0);
  ctx.canvas.Text(0, 0, "segment");
}

constexpr Constructions kMarkers{SegmentMarker, PointMarker};

// A scene as an earlier redraw left it, with values no control gives.
TScene OldScene() {
  TScene s;
  s.F = 1;
  s.K = 2;
  s.Digits = 3;
  s.A1 = 4;
  s.H1 = 5;
  s.H3 = 6;
  s.LensSign = '-';
  s.X0 = 7;
  s.Y0 = 8;
  return s;
}

TEST(SpeedButton1Click, StartValuesDrawTheSegmentConstruction) {
  TScene s;
  FlushingCanvas c(920, 420);
  const RedrawResult r = SpeedButton1Click(SceneControls{}, ',', s, DefaultStyles, c, kMarkers);
  EXPECT_EQ(r.outcome, RedrawOutcome::Drawn);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(s.F, 5);
  EXPECT_EQ(s.K, 10);
  EXPECT_EQ(s.Digits, 2);
  EXPECT_EQ(s.A1, 15);
  EXPECT_EQ(s.H1, 15);
  EXPECT_EQ(s.H3, 0);
  EXPECT_EQ(s.LensSign, '+');
  EXPECT_EQ(s.X0, 460);
  EXPECT_EQ(s.Y0, 210);
  EXPECT_EQ(c.calls.front().kind, CanvasCall::kClear);
  EXPECT_EQ(c.Texts("segment").size(), 1u);
  EXPECT_TRUE(c.Texts("point").empty());
  EXPECT_EQ(c.callsAtFlush, c.calls.size());
}

TEST(SpeedButton1Click, ReadsTheControls) {
  struct Case {
    const char* name;
    std::function<void(SceneControls&)> set;
    char separator;
    double F, A1, H1;
    int32_t Digits;
    char LensSign;
    const char* construction;
  };
  const Case cases[] = {
      {"comma locale, 7,5", [](SceneControls& k) { k.Edit1 = "7,5"; }, ',', 7.5, 22.5, 15, 2, '+',
       "segment"},
      {"point locale, 7.5", [](SceneControls& k) { k.Edit1 = "7.5"; }, '.', 7.5, 22.5, 15, 2, '+',
       "segment"},
      {"distance 1: F / 50", [](SceneControls& k) { k.TrackBar1 = 1; }, ',', 5, 5.0 / 50, 15, 2,
       '+', "segment"},
      {"F 17,5 at distance 1: 0.35 rounded once, not 0.35000000000000003",
       [](SceneControls& k) {
         k.Edit1 = "17,5";
         k.TrackBar1 = 1;
       },
       ',', 17.5, 0.35, 15, 2, '+', "segment"},
      {"distance 50: in the focal plane", [](SceneControls& k) { k.TrackBar1 = 50; }, ',', 5, 5, 15,
       2, '+', "segment"},
      {"distance 500: ten focal lengths", [](SceneControls& k) { k.TrackBar1 = 500; }, ',', 5, 50,
       15, 2, '+', "segment"},
      {"height 200", [](SceneControls& k) { k.TrackBar2 = 200; }, ',', 5, 15, 20, 2, '+',
       "segment"},
      {"height 0", [](SceneControls& k) { k.TrackBar2 = 0; }, ',', 5, 15, 0, 2, '+', "segment"},
      {"decimals -1 accepted", [](SceneControls& k) { k.Edit3 = "-1"; }, ',', 5, 15, 15, -1, '+',
       "segment"},
      {"diverging lens", [](SceneControls& k) { k.SpeedButton2Down = true; }, ',', 5, 15, 15, 2,
       '-', "segment"},
      {"point object",
       [](SceneControls& k) {
         k.SpeedButton3Down = false;
         k.SpeedButton4Down = true;
       },
       ',', 5, 15, 15, 2, '+', "point"},
  };
  for (const auto& tc : cases) {
    SceneControls controls;
    tc.set(controls);
    TScene s = OldScene();
    RecordingCanvas c(920, 420);
    const RedrawResult r = SpeedButton1Click(controls, tc.separator, s, DefaultStyles, c, kMarkers);
    EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << tc.name;
    EXPECT_EQ(s.F, tc.F) << tc.name;
    EXPECT_EQ(s.A1, tc.A1) << tc.name;
    EXPECT_EQ(s.H1, tc.H1) << tc.name;
    EXPECT_EQ(s.Digits, tc.Digits) << tc.name;
    EXPECT_EQ(s.LensSign, tc.LensSign) << tc.name;
    const auto markers = c.Of(CanvasCall::kText);
    ASSERT_FALSE(markers.empty()) << tc.name;
    EXPECT_EQ(markers.back().text, tc.construction) << tc.name;
  }
}

// Distance slider at 1: a fiftieth of the focal length, for every focal
// length a user types with one decimal.
TEST(SpeedButton1Click, DistanceOneIsAFiftiethOfEveryFocalLength) {
  for (int tenths = 1; tenths <= 200; ++tenths) {
    SceneControls controls;
    controls.Edit1 = std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
    controls.TrackBar1 = 1;
    TScene s;
    RecordingCanvas c(920, 420);
    SpeedButton1Click(controls, ',', s, DefaultStyles, c, kMarkers);
    EXPECT_EQ(s.A1, s.F / 50) << "F = " << controls.Edit1;
  }
}

// What the user reads in the panel and where the object and image stand,
// with the real constructions, where a value lies on a half of the last
// shown decimal or of a pixel.
TEST(SpeedButton1Click, ValuesNearAHalfShowAsRoundedOnce) {
  std::setlocale(LC_ALL, "C");
  struct Case {
    const char* name;
    std::function<void(SceneControls&)> set;
    const char* panelLine;
    const char* call;  // a drawing call of the construction, as the fixture describes it
  };
  const auto point = [](SceneControls& k) {
    k.SpeedButton3Down = false;
    k.SpeedButton4Down = true;
  };
  const Case cases[] = {
      {"F 17,5, distance 1, one decimal: a1 = 0,3 and the object at x 457",
       [](SceneControls& k) {
         k.Edit1 = "17,5";
         k.Edit3 = "1";
         k.TrackBar1 = 1;
       },
       "a1 = 0,3", "obj solid 457,60 457,210"},
      {"segment at distance 18, height 60: h2 = 9,375 exactly",
       [](SceneControls& k) {
         k.TrackBar1 = 18;
         k.TrackBar2 = 60;
       },
       "h2 = 9,38", "img solid 432,210 432,116"},
      {"point at distance 34, height 1: a2 = 10,625 exactly, shown rounded up",
       [point](SceneControls& k) {
         point(k);
         k.TrackBar1 = 34;
         k.TrackBar2 = 1;
       },
       "a2 = 10,63", "ellipse img 352,208 357,213"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    SceneControls controls;
    tc.set(controls);
    TScene s;
    RecordingCanvas c(920, 420);
    const RedrawResult r = SpeedButton1Click(controls, ',', s, testing::DistinctStyles(), c);
    ASSERT_EQ(r.outcome, RedrawOutcome::Drawn);
    EXPECT_EQ(c.Texts(tc.panelLine).size(), 1u) << tc.panelLine;
    const auto calls = testing::Described(testing::ConstructionCalls(c));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), tc.call), 1) << tc.call;
  }
}

// The scene's values over every slider position at the start values,
// against the formulas written out in long double, each kept value rounded
// to a double once: A1, H1 and H3 from the sliders; for the segment the
// crossing of the refracted parallel ray with the ray through the centre
// (its two products, X, and Y from the kept X); for the point the height of
// D and where the refracted ray meets the axis.
namespace reference {
using L = long double;
double D(L v) {
  return static_cast<double>(v);
}
double A1(int p, double F) {
  return D(L(p) / 50 * F);
}
double H(int p) {
  return D(L(p) / 10);
}
// Segment end at height h (H1, or -H3): the image's x and y, if any.
bool Crossing(double A1, double Fs, double h, double& X, double& Y) {
  const double M = D((L(0) - h) * (L(Fs) - 0));
  const double N = D((L(0) - -A1) * (L(0) - h));
  if (Fs == 0 || M == N) return false;
  X = D((L(-A1) * M - L(0) * N) / (L(M) - N));
  Y = D((L(X) - 0) * (L(0) - h) / (L(Fs) - 0) + h);
  return true;
}
// Point ray through the lens at height h: the image's x.
double PointImage(double A1, double Fs, double h) {
  const double yD = D((L(Fs) - 0) * (L(-h) - 0) / (L(-A1) - 0) + 0);
  return D((L(0) - h) * (L(Fs) - 0) / (L(yD) - h) + 0);
}
}  // namespace reference

TEST(SpeedButton1Click, EverySliderPositionMatchesTheLongDoubleReference) {
  const double F = 5;
  int mismatches = 0;
  for (const bool diverging : {false, true}) {
    const double Fs = diverging ? -F : F;
    for (int p1 = 0; p1 <= 500; ++p1) {
      for (int p2 = 0; p2 <= 200; ++p2) {
        // The lower height runs the other way, so both ends take every value.
        const int p3 = 200 - p2;
        const double A1 = reference::A1(p1, F), H1 = reference::H(p2), H3 = reference::H(p3);
        double A2 = 0, H2 = 0, H4 = 0, X = 0, Y = 0;
        if (reference::Crossing(A1, Fs, H1, X, Y)) {
          A2 = std::fabs(X);
          H2 = std::fabs(Y);
        }
        if (reference::Crossing(A1, Fs, -H3, X, Y)) {
          if (A2 == 0) A2 = std::fabs(X);
          H4 = std::fabs(Y);
        }
        const bool noPointImage = A1 == 0 || (A1 == F && !diverging);
        double pointA2 = 0;
        if (!noPointImage && H1 > 0) pointA2 = std::fabs(reference::PointImage(A1, Fs, H1));
        if (!noPointImage && pointA2 == 0 && H3 > 0)
          pointA2 = std::fabs(reference::PointImage(A1, Fs, -H3));

        SceneControls controls;
        controls.TrackBar1 = p1;
        controls.TrackBar2 = p2;
        controls.TrackBar3 = p3;
        controls.SpeedButton2Down = diverging;
        TScene s;
        NullCanvas c(920, 420);
        SpeedButton1Click(controls, ',', s, DefaultStyles, c);
        const bool segmentOk =
            s.A1 == A1 && s.H1 == H1 && s.H3 == H3 && s.A2 == A2 && s.H2 == H2 && s.H4 == H4;
        controls.SpeedButton3Down = false;
        controls.SpeedButton4Down = true;
        SpeedButton1Click(controls, ',', s, DefaultStyles, c);
        const bool pointOk = s.A2 == pointA2;
        if (!segmentOk || !pointOk) {
          // Name the first few positions; the count tells the rest.
          if (++mismatches <= 5)
            ADD_FAILURE() << (diverging ? "diverging" : "converging") << ", positions " << p1
                          << ", " << p2 << ", " << p3 << (segmentOk ? "" : ": segment")
                          << (pointOk ? "" : ": point");
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The scenes whose rays are drawn as the textbooks draw them since the
// recording (their tables: test_segment, test_point): with F above zero and
// an object of some height, the segment before a converging lens at or
// inside F (at the lens too), and the point object off the lens before a
// converging lens at or inside F or before a diverging lens.
bool Mended(const testing::SweepLine& line, int distance) {
  if (line.focalLength != "5" || (line.h1 == 0 && line.h3 == 0)) return false;
  const bool atOrInsideF = distance <= kPositionsPerFocalLength;
  if (!line.point) return !line.diverging && atOrInsideF;
  return distance > 0 && (line.diverging || atOrInsideF);
}

// Every scene of the sweep (both lenses and objects, every check box on,
// every distance, heights 0 to 20, a typed F below zero) draws exactly the
// calls it drew when tests/data/picture_digests.txt was made: by
// make_picture_digests at commit 1ec7b55, before any ray was drawn
// differently. Each mended scene draws differently, so that the exception
// covers no more than it must.
TEST(SpeedButton1Click, EverySceneOutsideTheMendedOnesDrawsAsRecorded) {
  std::ifstream file(PICTURE_DIGESTS);
  ASSERT_TRUE(file) << PICTURE_DIGESTS;
  std::map<std::string, std::string> recorded;
  for (std::string text; std::getline(file, text);) {
    const size_t last = text.rfind(' ');
    ASSERT_NE(last, std::string::npos) << text;
    recorded[text.substr(0, last)] = text.substr(last + 1);
  }
  const std::vector<testing::SweepLine> lines = testing::SweepLines();
  ASSERT_EQ(recorded.size(), lines.size());
  int differences = 0, mended = 0;
  for (const testing::SweepLine& line : lines) {
    const std::string& digests = recorded[line.Key()];
    ASSERT_EQ(digests.size(), 8u * (kDistanceMax + 1)) << line.Key();
    for (int distance = 0; distance <= kDistanceMax; ++distance) {
      const std::string was = digests.substr(8 * static_cast<size_t>(distance), 8);
      const bool same = testing::Hex(testing::SceneDigest(line, distance)) == was;
      mended += Mended(line, distance);
      if (same != !Mended(line, distance) && ++differences <= 5)
        ADD_FAILURE() << line.Key() << " distance " << distance
                      << (same ? ": mended, yet drawn as before" : ": drawn differently");
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(mended, 0);
}

TEST(SpeedButton1Click, BadTextIsARedLineOverTheOldPicture) {
  const char* const kFocus = "Неверно введено дробное число в поле ввода \"Фокус\"";
  const char* const kScale = "Неверно введено дробное число в поле ввода \"Коэффициент\"";
  const char* const kDigits = "Неверно введено целое число в поле ввода \"Знак\"";
  struct Case {
    const char* name;
    std::function<void(SceneControls&)> set;
    char separator;
    const char* message;
    double F, K;  // the rest stays as the old scene had it
  };
  const Case cases[] = {
      {"focus emptied", [](SceneControls& k) { k.Edit1 = ""; }, ',', kFocus, 1, 2},
      {"point under a comma locale", [](SceneControls& k) { k.Edit1 = "7.5"; }, ',', kFocus, 1, 2},
      {"comma under a point locale", [](SceneControls& k) { k.Edit1 = "7,5"; }, '.', kFocus, 1, 2},
      {"scale in letters, focus taken",
       [](SceneControls& k) {
         k.Edit1 = "8";
         k.Edit2 = "abc";
       },
       ',', kScale, 8, 2},
      {"decimals with a separator", [](SceneControls& k) { k.Edit3 = "2,5"; }, ',', kDigits, 5, 10},
      {"decimals beyond int32", [](SceneControls& k) { k.Edit3 = "2147483648"; }, ',', kDigits, 5,
       10},
  };
  for (const auto& tc : cases) {
    SceneControls controls;
    controls.SpeedButton2Down = false;
    tc.set(controls);
    TScene s = OldScene();
    FlushingCanvas c(920, 420);
    c.fill = CanvasFill{};  // as a completed redraw leaves it
    const RedrawResult r = SpeedButton1Click(controls, tc.separator, s, DefaultStyles, c, kMarkers);
    EXPECT_EQ(r.outcome, RedrawOutcome::InputError) << tc.name;
    EXPECT_EQ(r.message, tc.message) << tc.name;
    ASSERT_EQ(c.calls.size(), 1u) << tc.name << ": nothing but the red line";
    const CanvasCall& line = c.calls[0];
    EXPECT_EQ(line.kind, CanvasCall::kText) << tc.name;
    EXPECT_EQ(line.text, tc.message) << tc.name;
    EXPECT_EQ(line.x1, 8) << tc.name;
    EXPECT_EQ(line.y1, 420 - 24) << tc.name;
    EXPECT_EQ(line.font, (CanvasFont{0x0000FF, true, 12})) << tc.name;
    EXPECT_FALSE(line.fill.solid) << tc.name;
    EXPECT_EQ(c.font, (CanvasFont{0, false, 8})) << tc.name << ": font back to the window's";
    EXPECT_EQ(c.flushes, 1) << tc.name;
    const TScene old = OldScene();
    EXPECT_EQ(s.F, tc.F) << tc.name;
    EXPECT_EQ(s.K, tc.K) << tc.name;
    EXPECT_EQ(s.Digits, old.Digits) << tc.name;
    EXPECT_EQ(s.A1, old.A1) << tc.name;
    EXPECT_EQ(s.H1, old.H1) << tc.name;
    EXPECT_EQ(s.H3, old.H3) << tc.name;
    EXPECT_EQ(s.LensSign, old.LensSign) << tc.name;
    EXPECT_EQ(s.X0, old.X0) << tc.name;
  }
}

TEST(SpeedButton1Click, FaultStopsTheDrawingAndKeepsWhatWasDrawn) {
  SceneControls controls;
  controls.Edit2 = "0";
  TScene s;
  FlushingCanvas c(920, 420);
  const RedrawResult r = SpeedButton1Click(controls, ',', s, DefaultStyles, c,
                                           Constructions{EdgeConverter, PointMarker});
  EXPECT_EQ(r.outcome, RedrawOutcome::Fault);
  EXPECT_EQ(r.message, "Коэффициент равен нулю: проверьте значение в поле ввода \"Коэффициент\"");
  EXPECT_EQ(c.calls.front().kind, CanvasCall::kClear);
  EXPECT_EQ(c.Of(CanvasCall::kLine).size(), 10u);  // axis, four marks, lens and its heads
  EXPECT_TRUE(c.Texts("segment").empty());
  EXPECT_EQ(c.flushes, 1);
  EXPECT_EQ(c.callsAtFlush, c.calls.size());
  EXPECT_EQ(s.K, 0);
}

// The real constructions with values far outside the sensible range: the
// redraw reports a fault or draws, and never lets anything escape.
TEST(SpeedButton1Click, ExtremeValuesNeverEscape) {
  struct Case {
    const char* name;
    const char* F;
    const char* K;
    bool segment;
    bool faultInLens;  // the lens marks already leave the pixel range
  };
  const Case cases[] = {
      {"scale 0, segment", "5", "0", true, false},
      {"scale 0, point", "5", "0", false, false},
      {"scale 1e300, segment", "5", "1e300", true, true},
      {"scale 1e300, point", "5", "1e300", false, true},
      {"focus 1e300", "1e300", "10", true, true},
      {"tiny scale, segment", "5", "1e-300", true, false},
      {"tiny scale, point", "5", "1e-300", false, false},
      {"huge focus, tiny scale", "1e300", "1e-300", true, false},
      {"negative focus", "-5", "10", true, false},
      {"negative scale", "5", "-10", false, false},
  };
  for (const auto& tc : cases) {
    SceneControls controls;
    controls.Edit1 = tc.F;
    controls.Edit2 = tc.K;
    controls.SpeedButton3Down = tc.segment;
    controls.SpeedButton4Down = !tc.segment;
    controls.checks.fill(true);
    TScene s;
    FlushingCanvas c(920, 420);
    RedrawResult r;
    ASSERT_NO_THROW(r = SpeedButton1Click(controls, ',', s, DefaultStyles, c)) << tc.name;
    EXPECT_EQ(c.callsAtFlush, c.calls.size()) << tc.name;
    if (tc.faultInLens) {
      EXPECT_EQ(r.outcome, RedrawOutcome::Fault) << tc.name;
      EXPECT_EQ(r.message,
                "Слишком большое значение для экрана: проверьте значения в полях ввода "
                "\"Фокус\" и \"Коэффициент\"")
          << tc.name;
      EXPECT_EQ(c.calls.size(), 2u) << tc.name << ": the area cleared and the axis drawn";
    } else if (r.outcome == RedrawOutcome::Fault) {
      EXPECT_NE(r.message.find(": проверьте значени"), std::string::npos) << tc.name;
    } else {
      EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << tc.name;
    }
  }
}

// The red line of a fault names its cause and only the edits that can cause
// it: the drawing divides by the scale alone.
TEST(FaultLine, NamesTheCauseAndTheEditsToCheck) {
  const std::string scaleOnly = "проверьте значение в поле ввода \"Коэффициент\"";
  const std::string focusOnly = "проверьте значение в поле ввода \"Фокус\"";
  const std::string both = "проверьте значения в полях ввода \"Фокус\" и \"Коэффициент\"";
  struct Case {
    const char* name;
    std::function<void()> raise;
    double F, K;
    std::string line;
  };
  const Case cases[] = {
      {"division with scale 0", [] { SceneDiv(460, 0); }, 5, 0,
       "Коэффициент равен нулю: " + scaleOnly},
      {"division with both 0: by the scale", [] { SceneDiv(460, 0); }, 0, 0,
       "Коэффициент равен нулю: " + scaleOnly},
      {"division with focal length 0", [] { throw DrawFault(FaultCause::DivisionByZero); }, 0, 10,
       "Фокус равен нулю: " + focusOnly},
      {"division with neither 0", [] { throw DrawFault(FaultCause::DivisionByZero); }, 5, 10,
       "Деление на ноль: " + both},
      {"coordinate too large", [] { R(1e30); }, 1e30, 10,
       "Слишком большое значение для экрана: " + both},
      {"no number", [] { R(std::numeric_limits<Real>::quiet_NaN()); }, 1e300, 1e-300,
       "Значение не является числом: " + both},
      {"anything else", [] { throw std::bad_alloc(); }, 5, 10,
       "Рисунок не может быть построен: " + both},
  };
  for (const Case& tc : cases) {
    TScene s;
    s.F = tc.F;
    s.K = tc.K;
    try {
      tc.raise();
      ADD_FAILURE() << tc.name << ": nothing raised";
    } catch (const std::exception& e) {
      EXPECT_EQ(FaultLine(e, s), tc.line) << tc.name;
    }
  }
}

}  // namespace
}  // namespace foko
