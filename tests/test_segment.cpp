#include <gtest/gtest.h>

#include "scene/primitives.h"
#include "tests/support/construction_fixture.h"

namespace foko {
namespace {

using testing::Drawn;
using testing::StartScene;

// F = 5, k = 10, lens centre at (460, 210): the object 15 before a
// converging lens, AB 15 high, A'B' of height 0.
TEST(RisLine, StartValuesDrawTheWholeConstructionInOrder) {
  const Drawn d(RisLine, StartScene('+', 15, 15, 0));
  const std::vector<std::string> expected = {
      "obj solid 310,60 310,210",   // AB
      "obj solid 310,210 310,210",  // A'B' of zero height
      "text A 298,54",
      "text B 298,196",
      "ray solid 310,60 460,60",  // A to C
      "text C 462,54",
      "ray solid 460,60 920,1440",  // through F to the right edge
      "ray dot 460,60 0,-1320",     // its backward extension
      "ray solid 310,60 460,285",   // A through the front focus to D
      "ray dot 310,60 410,210",     // A to the front focus
      "ray solid 460,285 920,285",  // leaving D parallel to the axis
      "text D 462,279",
      "ray solid 310,60 920,670",  // through O
      "ray dot 310,60 0,-250",
      "img solid 535,210 535,285",  // A1B1 at x = 7.5, 7.5 below the axis
      "text A 539,279",
      "text 1 547,283",
      "text B 539,212",
      "text 1 547,216",
  };
  EXPECT_EQ(d.calls, expected);
  EXPECT_EQ(d.scene.A2, 7.5);
  EXPECT_EQ(d.scene.H2, 7.5);
  EXPECT_EQ(d.scene.H4, 0);
  EXPECT_TRUE(testing::HasPanel(d.canvas));
}

TEST(RisLine, Scenes) {
  struct Case {
    const char* name;
    char sign;
    double F, A1, H1, H3;
    std::vector<std::string> present;
    std::vector<std::string> absentLabels;
    bool image;
    double A2, H2, H4;
  };
  // clang-format off
  const Case cases[] = {
      {"object at 2F, converging: equal inverted image at 2F",
       '+', 5, 10, 15, 0,
       {"img solid 560,210 560,360"},
       {"A'", "B'", "C'", "D'"},
       true, 10, 15, 0},
      {"object in the front focus: no ray through the focus, no D, no image",
       '+', 5, 5, 15, 0,
       {"ray solid 410,60 920,1590", "ray dot 410,60 0,-1170"},
       {"1", "D"},
       false, 0, 0, 0},
      {"object inside F: upright virtual image, the parallel part extended back to it",
       '+', 5, 2.5, 15, 0,
       {"ray solid 460,-90 920,-90", "ray dot 460,-90 0,-90", "img solid 410,210 410,-90",
        "text A 414,-96"},
       {},
       true, 5, 30, 0},
      {"diverging lens: no ray through the focus, labels left of the image",
       '-', 5, 15, 15, 7,
       {"ray solid 460,60 920,-1320", "img solid 422,210 422,172", "img solid 422,210 422,228",
        "text A 406,166", "text 1 414,170", "text B 406,196", "text 1 414,200",
        "text A' 406,222", "text 1 414,226", "text B' 406,212", "text 1 414,216"},
       {"D", "D'"},
       true, 3.75, 3.75, 1.75},
      {"object at the lens: image on the object, backward rays to the edges",
       '+', 5, 0, 15, 7,
       {"ray dot 460,60 460,0", "ray dot 460,280 460,420", "img solid 460,210 460,60",
        "img solid 460,210 460,280"},
       {},
       true, 0, 15, 7},
      {"H1 = 0, H3 > 0: only A'B' is constructed",
       '+', 5, 15, 0, 15,
       {"obj solid 310,210 310,210", "text A' 298,354", "text B' 298,212",
        "img solid 535,210 535,135", "text A' 539,129", "text 1 547,133", "text B' 539,196",
        "text 1 547,200"},
       {"A", "B", "C", "D"},
       true, 7.5, 0, 7.5},
      {"F = 0: refracted rays end at the sentinel height, no image",
       '+', 0, 0, 15, 0,
       {"ray solid 460,60 920,-9790", "ray dot 460,60 0,-9790"},
       {"1"},
       false, 0, 0, 0},
  };
  // clang-format on
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TScene s = StartScene(tc.sign, tc.A1, tc.H1, tc.H3);
    s.F = tc.F;
    const Drawn d(RisLine, s);
    for (const std::string& call : tc.present) EXPECT_EQ(d.Count(call), 1) << call;
    for (const std::string& text : tc.absentLabels) EXPECT_FALSE(d.HasLabel(text)) << text;
    EXPECT_EQ(d.HasStyle("img"), tc.image);
    EXPECT_EQ(d.scene.A2, tc.A2);
    EXPECT_EQ(d.scene.H2, tc.H2);
    EXPECT_EQ(d.scene.H4, tc.H4);
    EXPECT_TRUE(testing::HasPanel(d.canvas));
  }
}

// The ray through the front focus («Л. 3») as the textbooks draw it, real
// rays solid and backward extensions dotted: what the box adds, for AB
// (15 high) and A'B' (7), lens centre at (460, 210), F at x = 410.
TEST(RisLine, RayThroughTheFrontFocusAsTheTextbooksDrawIt) {
  struct Case {
    const char* name;
    double A1;
    std::vector<std::string> calls;
    bool labelsD;
  };
  // clang-format off
  const Case cases[] = {
      {"beyond F: through the focus to the lens, then parallel to the right edge", 15,
       {"ray solid 310,60 460,285", "ray dot 310,60 410,210", "ray solid 460,285 920,285",
        "ray solid 310,280 460,175", "ray dot 310,280 410,210", "ray solid 460,175 920,175"},
       true},
      // The incident ray runs from A to the lens, its extension back to the
      // focus; after the lens the ray goes right, and its extension left
      // passes through the virtual image (A1 at y = 30, A'1 at -14).
      {"inside F: parallel to the right edge, extended back to the left edge", 2.5,
       {"ray solid 435,60 460,-90", "ray dot 435,60 410,210",
        "ray solid 460,-90 920,-90", "ray dot 460,-90 0,-90",
        "ray solid 435,280 460,350", "ray dot 435,280 410,210",
        "ray solid 460,350 920,350", "ray dot 460,350 0,350"},
       true},
      {"just off the lens: the same", 0.1,
       {"ray solid 459,60 460,57", "ray dot 459,60 410,210",
        "ray solid 460,57 920,57", "ray dot 460,57 0,57",
        "ray solid 459,280 460,281", "ray dot 459,280 410,210",
        "ray solid 460,281 920,281", "ray dot 460,281 0,281"},
       true},
      {"at the lens: the same from the object's ends", 0,
       {"ray solid 460,60 460,60", "ray dot 460,60 410,210",
        "ray solid 460,60 920,60", "ray dot 460,60 0,60",
        "ray solid 460,280 460,280", "ray dot 460,280 410,210",
        "ray solid 460,280 920,280", "ray dot 460,280 0,280"},
       true},
      // The line from A through the focus is vertical: no point D, no ray.
      {"in the focal plane: nothing", 5, {}, false},
  };
  // clang-format on
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const TScene scene = StartScene('+', tc.A1, 15, 7);
    EXPECT_EQ(Drawn::Of(Check::Ray3, RisLine, scene), tc.calls);
    const Drawn d(RisLine, scene);
    EXPECT_EQ(d.HasLabel("D"), tc.labelsD);
    EXPECT_EQ(d.HasLabel("D'"), tc.labelsD);
  }
}

TEST(RisLine, ImageDistanceComesFromABWhenBothHaveAnImage) {
  // The two crossings round to either side of 10.625 here (distance slider
  // at 34, heights 0.1 and 0.3): AB gives 10.625000000000002, A'B' 10.625,
  // and the panel shows the one of AB.
  const Drawn d(RisLine, StartScene('+', 3.4, 0.1, 0.3));
  EXPECT_EQ(d.scene.A2, 10.625000000000002);
  EXPECT_EQ(d.canvas.Texts("a2 = 10,63").size(), 1u);
}

TEST(RisLine, ObjectAtTheLensHasNoForwardRayThroughTheCentre) {
  const Drawn d(RisLine, StartScene('+', 0, 15, 7));
  // The ray through O would be vertical; only its backward half is drawn.
  for (const std::string& call : d.calls) EXPECT_FALSE(call.starts_with("ray solid 460,60 920,-"));
}

TEST(RisLine, BothHeightsZeroDrawOnlyTheZeroLengthObject) {
  const Drawn d(RisLine, StartScene('+', 15, 0, 0));
  const std::vector<std::string> expected = {"obj solid 310,210 310,210",
                                             "obj solid 310,210 310,210"};
  EXPECT_EQ(d.calls, expected);
  EXPECT_EQ(d.scene.A2, 0);
  EXPECT_EQ(d.scene.H2, 0);
  EXPECT_EQ(d.scene.H4, 0);
}

TEST(RisLine, ChecksSwitchTheirElementsOnly) {
  // Without rays and labels only the object and the image remain.
  CheckSet checks{};
  checks[Check::Ray5] = true;  // the image
  const Drawn d(RisLine, StartScene('+', 15, 15, 0), checks);
  const std::vector<std::string> expected = {
      "obj solid 310,60 310,210", "obj solid 310,210 310,210", "img solid 535,210 535,285"};
  EXPECT_EQ(d.calls, expected);
  EXPECT_EQ(d.scene.A2, 7.5);  // the image is computed whatever is drawn
}

// Both segments constructed with every element: turning one check box off
// takes exactly its own elements away, in both halves, and leaves every
// other call as it was.
TEST(RisLine, EachCheckBoxSwitchesItsOwnElements) {
  struct Case {
    const char* name;
    Check box;
    std::vector<std::string> gone;
  };
  // clang-format off
  const Case cases[] = {
      {"Л. 1: incident rays", Check::Ray1,
       {"ray solid 310,60 460,60", "ray solid 310,280 460,280"}},
      {"Л. 2: refracted parallel rays and their extensions", Check::Ray2,
       {"ray solid 460,60 920,1440", "ray solid 460,280 920,-364",
        "ray dot 460,60 0,-1320", "ray dot 460,280 0,924"}},
      {"Л. 3: rays through the front focus", Check::Ray3,
       {"ray solid 310,60 460,285", "ray dot 310,60 410,210", "ray solid 460,285 920,285",
        "ray solid 310,280 460,175", "ray dot 310,280 410,210", "ray solid 460,175 920,175"}},
      {"Л. 4: rays through the centre", Check::Ray4,
       {"ray solid 310,60 920,670", "ray solid 310,280 920,-5",
        "ray dot 310,60 0,-250", "ray dot 310,280 0,425"}},
      {"Л. 5: image segments", Check::Ray5,
       {"img solid 535,210 535,285", "img solid 535,210 535,175"}},
      {"Л. AB: object labels", Check::LabelsAB,
       {"text A 298,54", "text B 298,196", "text A' 298,274", "text B' 298,212"}},
      {"Т. C: labels C and C'", Check::PointC,
       {"text C 462,54", "text C' 462,274"}},
      {"Т. D: labels D and D'", Check::PointD,
       {"text D 462,279", "text D' 462,169"}},
      {"Л. A1B1: image labels", Check::LabelsA1B1,
       {"text A 539,279", "text 1 547,283", "text B 539,212", "text 1 547,216",
        "text A' 539,169", "text 1 547,173", "text B' 539,196", "text 1 547,200"}},
  };
  // clang-format on
  const TScene scene = StartScene('+', 15, 15, 7);
  const Drawn all(RisLine, scene);
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CheckSet checks = testing::AllChecks();
    checks[tc.box] = false;
    const Drawn off(RisLine, scene, checks);
    EXPECT_EQ(off.calls, testing::Without(all.calls, tc.gone));
  }
}

TEST(RisLine, ScaleZeroIsAFaultAndLeavesThePanelUnwritten) {
  TScene s = StartScene('+', 15, 15, 0);
  s.K = 0;
  RecordingCanvas canvas(920, 420);
  const StyleSet styles = testing::DistinctStyles();
  DrawContext ctx{canvas, s, styles, testing::AllChecks(), ','};
  EXPECT_THROW(RisLine(ctx), DrawFault);
  EXPECT_FALSE(testing::HasPanel(canvas));
  // What was drawn before the edges were needed stays: object, its labels,
  // the incident ray.
  EXPECT_EQ(testing::Described(testing::ConstructionCalls(canvas)).size(), 6u);
  EXPECT_EQ(s.A2, 99);  // not reached
}

}  // namespace
}  // namespace foko
