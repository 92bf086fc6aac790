#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lesson/task_chooser.h"
#include "scene/redraw.h"
#include "tests/support/null_canvas.h"
#include "scene/primitives.h"

namespace foko {
namespace {

// The drawing area of the window at its design size, in picture pixels.
constexpr int kWidth = 841, kHeight = 409;

struct Drawn {
  TScene scene;
  bool segment = true;
};

Drawn Draw(const SceneControls& c, int width = kWidth, int height = kHeight) {
  Drawn d;
  d.segment = c.SpeedButton3Down;
  NullCanvas canvas(width, height);
  const RedrawResult r = SpeedButton1Click(c, '.', d.scene, DefaultStyles, canvas);
  EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << r.message;
  return d;
}

bool InsidePicture(const TScene& s, ScenePoint p, int width, int height) {
  const Pixel x = PixelX(s, p.x), y = PixelY(s, p.y);
  return x >= kTaskMargin && x <= width - kTaskMargin && y >= kTaskMargin &&
         y <= height - kTaskMargin;
}

std::vector<Task> Over(const TaskChoice& choice, const SceneControls& base, int seeds, int count,
                       int width = kWidth, int height = kHeight) {
  std::vector<Task> all;
  for (int seed = 0; seed < seeds; ++seed) {
    const std::vector<Task> tasks = ChooseTasks(choice, base, width, height, seed, count);
    EXPECT_EQ(static_cast<int>(tasks.size()), count) << "seed " << seed;
    all.insert(all.end(), tasks.begin(), tasks.end());
  }
  return all;
}

TEST(ChooseTasks, OverASeedRangeEveryClassLensAndKindAppears) {
  TaskChoice choice;
  choice.point = true;
  std::set<Place> places;
  std::set<bool> diverging, segment;
  for (const Task& t : Over(choice, SceneControls{}, 40, 5)) {
    places.insert(t.place);
    diverging.insert(t.controls.SpeedButton2Down);
    segment.insert(t.controls.SpeedButton3Down);
  }
  EXPECT_EQ(places.size(), 5u);
  EXPECT_EQ(diverging.size(), 2u);
  EXPECT_EQ(segment.size(), 2u);
}

// What the student sees must be on the picture: the object, the image of A
// where there is one, and for a point its rays' ends at the lens. The scene
// is in the class the task names, and the edits and check boxes are the
// base's.
TEST(ChooseTasks, EveryTaskIsInItsClassWithObjectAndImageInsideThePicture) {
  TaskChoice choice;
  choice.point = true;
  SceneControls base;
  base.Edit1 = "4";
  base.Edit2 = "12";
  base.Edit3 = "3";
  base.checks[Check::LabelsAB] = true;
  struct Area {
    const char* name;
    int width, height;
  };
  for (const Area area :
       {Area{"design", kWidth, kHeight}, Area{"small", 420, 300}, Area{"wide", 1800, 400}}) {
    SCOPED_TRACE(area.name);
    int images = 0;
    for (const Task& t : Over(choice, base, 30, 4, area.width, area.height)) {
      const Drawn d = Draw(t.controls, area.width, area.height);
      const TScene& s = d.scene;
      EXPECT_EQ(PlaceOf(s.A1, s.F), t.place);
      EXPECT_GT(s.A1, 0);
      EXPECT_EQ(t.controls.Edit1, "4");
      EXPECT_EQ(t.controls.Edit2, "12");
      EXPECT_EQ(t.controls.Edit3, "3");
      EXPECT_EQ(t.controls.checks, base.checks);
      EXPECT_NE(t.controls.SpeedButton3Down, t.controls.SpeedButton4Down);
      EXPECT_TRUE(InsidePicture(s, {-s.A1, d.segment ? s.H1 : 0}, area.width, area.height));
      if (d.segment) {
        EXPECT_GT(s.H1, 0);
        EXPECT_EQ(s.H3, 0);
      } else {
        EXPECT_TRUE(InsidePicture(s, {0, s.H1}, area.width, area.height));
        EXPECT_TRUE(InsidePicture(s, {0, -s.H3}, area.width, area.height));
      }
      const auto image = ImageOfA(s, d.segment);
      const bool noImage = t.place == Place::AtF && !t.controls.SpeedButton2Down;
      EXPECT_EQ(image.has_value(), !noImage);
      if (image) {
        ++images;
        EXPECT_TRUE(InsidePicture(s, *image, area.width, area.height))
            << "image at " << image->x << ", " << image->y << "; a1 = " << s.A1;
      }
    }
    EXPECT_GT(images, 0);
  }
}

TEST(ChooseTasks, TheSameSeedGivesTheSameTasks) {
  TaskChoice choice;
  choice.point = true;
  auto key = [](const std::vector<Task>& tasks) {
    std::string k;
    for (const Task& t : tasks)
      k += std::to_string(t.controls.TrackBar1) + "/" + std::to_string(t.controls.TrackBar2) + "/" +
           std::to_string(t.controls.TrackBar3) + (t.controls.SpeedButton2Down ? "-" : "+") +
           (t.controls.SpeedButton3Down ? "s" : "p") + " ";
    return k;
  };
  const SceneControls base;
  const std::string first = key(ChooseTasks(choice, base, kWidth, kHeight, 2026, 8));
  EXPECT_EQ(key(ChooseTasks(choice, base, kWidth, kHeight, 2026, 8)), first);
  // The first tasks of a longer list are the same tasks.
  EXPECT_EQ(key(ChooseTasks(choice, base, kWidth, kHeight, 2026, 3)),
            first.substr(0, key(ChooseTasks(choice, base, kWidth, kHeight, 2026, 3)).size()));
  EXPECT_NE(key(ChooseTasks(choice, base, kWidth, kHeight, 2027, 8)), first);
  // Pinned: the same numbers on every machine and library.
  EXPECT_EQ(key(ChooseTasks(choice, base, kWidth, kHeight, 1, 3)),
            "336/57/0-s 50/54/87-p 71/69/0+s ");
}

TEST(ChooseTasks, KeepsToTheChosenLensKindAndPlaces) {
  TaskChoice choice;
  choice.converging = false;
  choice.segment = false;
  choice.point = true;
  choice.places = {false, true, false, true, false};  // at 2F and at F
  for (const Task& t : Over(choice, SceneControls{}, 20, 3)) {
    EXPECT_TRUE(t.controls.SpeedButton2Down);
    EXPECT_TRUE(t.controls.SpeedButton4Down);
    EXPECT_TRUE(t.place == Place::At2F || t.place == Place::AtF);
    // Exactly on the mark, as the classic positions put the slider.
    EXPECT_EQ(t.controls.TrackBar1, t.place == Place::At2F ? kClassicPositions[1].distance
                                                           : kClassicPositions[3].distance);
  }
}

TEST(ChooseTasks, ChoosesNothingItCannotShow) {
  const SceneControls base;
  TaskChoice none;
  none.places = {};
  EXPECT_TRUE(ChooseTasks(none, base, kWidth, kHeight, 1, 3).empty());
  TaskChoice noLens;
  noLens.converging = noLens.diverging = false;
  EXPECT_TRUE(ChooseTasks(noLens, base, kWidth, kHeight, 1, 3).empty());

  SceneControls unreadable = base;
  unreadable.Edit2 = "десять";
  EXPECT_TRUE(ChooseTasks(TaskChoice{}, unreadable, kWidth, kHeight, 1, 3).empty());

  // At k = 40 the double focus (2 × 5 × 40 = 400 px) is beyond the edge of
  // a picture 841 px wide: only the classes inside it are chosen.
  SceneControls large = base;
  large.Edit2 = "40";
  TaskChoice far;
  far.places = {true, true, false, false, false};
  EXPECT_TRUE(ChooseTasks(far, large, kWidth, kHeight, 1, 3).empty());
  for (const Task& t : Over(TaskChoice{}, large, 10, 3))
    EXPECT_TRUE(t.place == Place::AtF || t.place == Place::InsideF || t.place == Place::Between);
}

TEST(ChooseTasks, ReadsEditsWithADecimalComma) {
  SceneControls base;
  base.Edit1 = "2,5";
  const std::vector<Task> tasks = ChooseTasks(TaskChoice{}, base, kWidth, kHeight, 5, 2);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].controls.Edit1, "2,5");
}

// The image of A, from the construction's magnitudes, with its side and
// orientation. F = 5, h1 = 2.
TEST(ImageOfA, SideAndOrientationFollowTheKindOfImage) {
  struct Row {
    const char* name;
    bool diverging, segment;
    int distance;  // slider position: a1 = position / 10
    std::optional<ScenePoint> image;
  };
  const Row rows[] = {
      {"converging, 3F: real, inverted", false, true, 150, ScenePoint{7.5, -1}},
      {"converging, F/2: virtual, upright", false, true, 25, ScenePoint{-5, 4}},
      {"converging, at F: none", false, true, 50, std::nullopt},
      {"diverging, at F: virtual, upright", true, true, 50, ScenePoint{-2.5, 1}},
      {"point, converging, 3F: on the axis", false, false, 150, ScenePoint{7.5, 0}},
      {"point, diverging, 2F: on the axis", true, false, 100, ScenePoint{-10.0 / 3, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SceneControls c;
    c.SpeedButton2Down = r.diverging;
    c.SpeedButton3Down = r.segment;
    c.SpeedButton4Down = !r.segment;
    c.TrackBar1 = r.distance;
    c.TrackBar2 = 20;
    c.TrackBar3 = 0;
    const Drawn d = Draw(c);
    const auto image = ImageOfA(d.scene, r.segment);
    ASSERT_EQ(image.has_value(), r.image.has_value());
    if (!image) continue;
    EXPECT_NEAR(image->x, r.image->x, 1e-9);
    EXPECT_NEAR(image->y, r.image->y, 1e-9);
  }
}

}  // namespace
}  // namespace foko
