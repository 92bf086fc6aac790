#include <gtest/gtest.h>

#include "scene/primitives.h"
#include "tests/support/construction_fixture.h"

namespace foko {
namespace {

using testing::Drawn;
using testing::StartScene;

// F = 5, k = 10, lens centre at (460, 210): the point 15 before a converging
// lens, the upper ray meeting the lens 15 above the axis.
TEST(RisPoint, StartValuesDrawTheWholeConstructionInOrder) {
  TScene s = StartScene('+', 15, 15, 0);
  s.H2 = 1.25;  // a point has no image height: left as the segment left it
  const Drawn d(RisPoint, s);
  const std::vector<std::string> expected = {
      "ellipse obj 308,208 313,213",  // the object point A
      "text A 298,196",
      "ray solid 310,210 460,60",  // A to C
      "text C 462,54",
      "ray solid 460,210 920,-250",  // secondary axis through O
      "ray solid 460,210 0,670",
      "ray solid 510,0 510,420",  // focal plane
      "ray dot 460,60 510,160",   // C to D = (5, 5)
      "text D 512,154",
      "ray solid 460,60 535,210",  // C to the image point at 7.5
      "ellipse img 533,208 538,213",
      "text A 539,196",
      "text 1 547,200",
  };
  EXPECT_EQ(d.calls, expected);
  EXPECT_EQ(d.scene.A2, 7.5);
  EXPECT_EQ(d.scene.H2, 1.25);
  EXPECT_EQ(d.scene.H4, 99);
  EXPECT_TRUE(testing::HasPanel(d.canvas));
}

TEST(RisPoint, Scenes) {
  struct Case {
    const char* name;
    char sign;
    double A1, H1, H3;
    std::vector<std::string> present;
    std::vector<std::string> absentLabels;
    bool imageDot;
    double A2;
  };
  // clang-format off
  const Case cases[] = {
      {"object in the front focus: both rays leave the lens parallel to the axis",
       '+', 5, 15, 7,
       {"ray solid 460,60 920,60", "ray solid 460,280 920,280", "text D 512,54",
        "text D' 512,274"},
       {"1"},
       false, 0},
      {"diverging lens: D at -F, labels 10 px to the left",
       '-', 15, 15, 7,
       {"ray solid 410,0 410,420", "ray dot 460,60 410,260", "text D 400,254", "text D' 400,181",
        "ray solid 460,60 920,-1780"},
       {},
       true, 3.75},
      {"object inside F: virtual image beyond the object",
       '+', 2.5, 15, 0,
       {"ray dot 460,60 410,210", "ellipse img 408,208 413,213"},
       {},
       true, 5},
      {"lower ray only: the image distance comes from it",
       '+', 15, 0, 7,
       {"ray solid 310,210 460,280", "text C' 462,274", "ellipse img 533,208 538,213"},
       {"C", "D"},
       true, 7.5},
  };
  // clang-format on
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const Drawn d(RisPoint, StartScene(tc.sign, tc.A1, tc.H1, tc.H3));
    for (const std::string& call : tc.present) EXPECT_EQ(d.Count(call), 1) << call;
    for (const std::string& text : tc.absentLabels) EXPECT_FALSE(d.HasLabel(text)) << text;
    EXPECT_EQ(d.HasStyle("img"), tc.imageDot);
    EXPECT_NEAR(d.scene.A2, tc.A2, 1e-12);
    EXPECT_TRUE(testing::HasPanel(d.canvas));
  }
}

// The refracted rays («Л. 4») as the textbooks draw them, real rays solid
// and backward extensions dotted: what the box adds, for the ray to C
// (15 above the axis) and to C' (7 below), lens centre at (460, 210), the
// focal planes at x = 410 and 510.
TEST(RisPoint, RefractedRaysAsTheTextbooksDrawThem) {
  struct Case {
    const char* name;
    char sign;
    double A1;
    std::vector<std::string> calls;
  };
  // clang-format off
  const Case cases[] = {
      // From C through D (dotted, under the solid ray) to the real image.
      {"converging, beyond F: to the image point", '+', 15,
       {"ray dot 460,60 510,160", "ray solid 460,60 535,210",
        "ray dot 460,280 510,233", "ray solid 460,280 535,210"}},
      {"converging, at F: parallel from the lens to the right edge", '+', 5,
       {"ray solid 460,60 920,60", "ray solid 460,280 920,280"}},
      // Through D (510, -90) and (510, 350) to the right edge; extended back
      // to the virtual image at x = -5.
      {"converging, inside F: to the right edge, extended back to the image", '+', 2.5,
       {"ray solid 460,60 920,-1320", "ray dot 460,60 410,210",
        "ray solid 460,280 920,924", "ray dot 460,280 410,210"}},
      {"converging, just off the lens: the same", '+', 0.1,
       {"ray solid 460,60 920,-67560", "ray dot 460,60 459,210",
        "ray solid 460,280 920,31836", "ray dot 460,280 459,210"}},
      // Away from the axis to the right edge; extended back through the
      // image (x = -3.75) to D in the front focal plane.
      {"diverging, beyond F: to the right edge, extended back through the image to D", '-', 15,
       {"ray solid 460,60 920,-1780", "ray dot 460,60 410,260",
        "ray solid 460,280 920,1139", "ray dot 460,280 410,187"}},
      {"diverging, at F: the same", '-', 5,
       {"ray solid 460,60 920,-2700", "ray dot 460,60 410,360",
        "ray solid 460,280 920,1568", "ray dot 460,280 410,140"}},
      {"diverging, inside F: the same", '-', 2.5,
       {"ray solid 460,60 920,-4080", "ray dot 460,60 410,510",
        "ray solid 460,280 920,2212", "ray dot 460,280 410,70"}},
      {"diverging, just off the lens: the same", '-', 0.1,
       {"ray solid 460,60 920,-70320", "ray dot 460,60 410,7710",
        "ray solid 460,280 920,33124", "ray dot 460,280 410,-3290"}},
      // The incident rays run along the lens: nothing is refracted.
      {"diverging, at the lens: nothing", '-', 0, {}},
  };
  // clang-format on
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(Drawn::Of(Check::Ray4, RisPoint, StartScene(tc.sign, tc.A1, 15, 7)), tc.calls);
  }
}

TEST(RisPoint, DegenerateScenesDrawOnlyObjectIncidentRaysAndFocalPlane) {
  struct Case {
    const char* name;
    double A1, H1, H3;
    std::vector<std::string> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"object at the lens: incident rays along the lens, nothing refracted",
       0, 15, 7,
       {"ellipse obj 458,208 463,213", "text A 448,196", "ray solid 460,210 460,60",
        "ray solid 460,210 460,280", "text C 462,54", "text C' 462,274",
        "ray solid 510,0 510,420"}},
      {"both heights 0: no ray at all",
       15, 0, 0,
       {"ellipse obj 308,208 313,213", "text A 298,196", "ray solid 510,0 510,420"}},
  };
  // clang-format on
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const Drawn d(RisPoint, StartScene('+', tc.A1, tc.H1, tc.H3));
    EXPECT_EQ(d.calls, tc.expected);
    EXPECT_EQ(d.scene.A2, 0);
  }
}

TEST(RisPoint, BothRaysMarkTheSameImagePointTwice) {
  const Drawn d(RisPoint, StartScene('+', 15, 15, 7));
  EXPECT_EQ(d.Count("ellipse img 533,208 538,213"), 2);
  EXPECT_EQ(d.Count("text A 539,196"), 2);
  EXPECT_EQ(d.scene.A2, 7.5);  // from the upper ray
}

TEST(RisPoint, ImageDistanceComesFromTheUpperRayWhenBothHaveAnImage) {
  // The two rays round to either side of 10.625 here (distance slider at
  // 34, heights 0.1 and 0.7): the upper one gives 10.625, the lower one
  // 10.625000000000002, and the panel shows the upper one (both read 10,63
  // to two places).
  const Drawn d(RisPoint, StartScene('+', 3.4, 0.1, 0.7));
  EXPECT_EQ(d.scene.A2, 10.625);
  EXPECT_EQ(d.canvas.Texts("a2 = 10,63").size(), 1u);
}

// Both rays constructed with every element: turning one check box off takes
// exactly its own elements away, for both rays, and leaves every other call
// as it was.
TEST(RisPoint, EachCheckBoxSwitchesItsOwnElements) {
  struct Case {
    const char* name;
    Check box;
    std::vector<std::string> gone;
  };
  // clang-format off
  const Case cases[] = {
      {"Л. 1: incident rays", Check::Ray1,
       {"ray solid 310,210 460,60", "ray solid 310,210 460,280"}},
      {"Л. 2: secondary axes", Check::Ray2,
       {"ray solid 460,210 920,-250", "ray solid 460,210 0,670",
        "ray solid 460,210 920,425", "ray solid 460,210 0,-5"}},
      {"Л. 3: focal plane", Check::Ray3,
       {"ray solid 510,0 510,420"}},
      {"Л. 4: refracted rays", Check::Ray4,
       {"ray dot 460,60 510,160", "ray solid 460,60 535,210",
        "ray dot 460,280 510,233", "ray solid 460,280 535,210"}},
      {"Л. 5: image point, once per ray", Check::Ray5,
       {"ellipse img 533,208 538,213", "ellipse img 533,208 538,213"}},
      {"Л. AB: object label", Check::LabelsAB,
       {"text A 298,196"}},
      {"Т. C: labels C and C'", Check::PointC,
       {"text C 462,54", "text C' 462,274"}},
      {"Т. D: labels D and D'", Check::PointD,
       {"text D 512,154", "text D' 512,227"}},
      {"Л. A1B1: image label, once per ray", Check::LabelsA1B1,
       {"text A 539,196", "text 1 547,200", "text A 539,196", "text 1 547,200"}},
  };
  // clang-format on
  const TScene scene = StartScene('+', 15, 15, 7);
  const Drawn all(RisPoint, scene);
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CheckSet checks = testing::AllChecks();
    checks[tc.box] = false;
    const Drawn off(RisPoint, scene, checks);
    EXPECT_EQ(off.calls, testing::Without(all.calls, tc.gone));
  }
}

TEST(RisPoint, NoLabelOrPanelLineGetsTheDotsColourBehindIt) {
  for (char sign : {'+', '-'}) {
    const Drawn d(RisPoint, StartScene(sign, 15, 15, 7));
    ASSERT_FALSE(d.canvas.Of(CanvasCall::kEllipse).empty());
    for (const CanvasCall& c : d.canvas.Of(CanvasCall::kText))
      EXPECT_FALSE(c.fill.solid) << sign << " " << testing::Describe(c);
  }
}

TEST(RisPoint, ScaleZeroIsAFaultAndLeavesThePanelUnwritten) {
  TScene s = StartScene('+', 15, 15, 0);
  s.K = 0;
  RecordingCanvas canvas(920, 420);
  const StyleSet styles = testing::DistinctStyles();
  DrawContext ctx{canvas, s, styles, testing::AllChecks(), ','};
  EXPECT_THROW(RisPoint(ctx), DrawFault);
  EXPECT_FALSE(testing::HasPanel(canvas));
  EXPECT_EQ(s.A2, 99);
}

}  // namespace
}  // namespace foko
