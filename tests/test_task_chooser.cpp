#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lesson/formula.h"
#include "lesson/task_chooser.h"
#include "lesson/task_session.h"
#include "lesson/worksheet.h"
#include "scene/primitives.h"
#include "scene/redraw.h"
#include "tests/support/null_canvas.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// The window's drawing area at its design size and maximised on a screen
// of 1920 × 1080, in picture pixels.
constexpr int kDesignWidth = 841, kDesignHeight = 409;
constexpr int kWideWidth = 1920, kWideHeight = 1080;

struct Drawn {
  TScene scene;
  bool segment = true;
};

Drawn Draw(const SceneControls& c, int width, int height) {
  Drawn d;
  d.segment = c.SpeedButton3Down;
  NullCanvas canvas(width, height);
  const RedrawResult r = SpeedButton1Click(c, '.', d.scene, DefaultStyles, canvas);
  EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << r.message;
  return d;
}

// A task as "place, lens, object": what must not come twice in a row.
std::string KindOf(const Task& t) {
  return std::to_string(static_cast<int>(t.place)) + (t.controls.SpeedButton2Down ? "-" : "+") +
         (t.controls.SpeedButton3Down ? "s" : "p");
}

std::string Name(uint64_t seed, size_t i, const Task& t) {
  return "seed " + std::to_string(seed) + " task " + std::to_string(i + 1) + " (" + KindOf(t) +
         ", distance " + std::to_string(t.controls.TrackBar1) + ", heights " +
         std::to_string(t.controls.TrackBar2) + "/" + std::to_string(t.controls.TrackBar3) +
         ", k " + t.controls.Edit2 + ")";
}

// The balance of a series, window of ten by window of ten: each allowed
// place as often as the others (to one), the diverging lens two or three
// times with both lenses (at most three in the first ten), the lens and
// object as allowed, and no task like the one before it where the choice
// has another.
void ExpectBalanced(const std::vector<Task>& tasks, const TaskChoice& choice, uint64_t seed) {
  std::vector<Place> places;
  for (size_t i = 0; i < kClassicPositions.size(); ++i)
    if (choice.places[i]) places.push_back(kClassicPositions[i].place);
  const int m = static_cast<int>(places.size());
  const bool bothLenses = choice.converging && choice.diverging;
  const bool repeatsAllowed = m == 1 && !(choice.segment && choice.point);
  for (size_t i = 0; i < tasks.size(); ++i) {
    const Task& t = tasks[i];
    SCOPED_TRACE(Name(seed, i, t));
    EXPECT_TRUE(std::count(places.begin(), places.end(), t.place) == 1);
    EXPECT_TRUE(t.controls.SpeedButton2Down ? choice.diverging : choice.converging);
    EXPECT_TRUE(t.controls.SpeedButton3Down ? choice.segment : choice.point);
    if (i > 0 && !repeatsAllowed) {
      EXPECT_NE(KindOf(t), KindOf(tasks[i - 1]));
    }
    const size_t first = i + 1 >= 10 ? i + 1 - 10 : 0;
    int diverging = 0;
    std::map<Place, int> counts;
    for (size_t j = first; j <= i; ++j) {
      diverging += tasks[j].controls.SpeedButton2Down;
      ++counts[tasks[j].place];
    }
    if (bothLenses) {
      EXPECT_LE(diverging, 3);
    }
    if (i + 1 < 10) continue;
    if (bothLenses) {
      EXPECT_GE(diverging, 2);
    }
    for (const Place p : places) {
      EXPECT_GE(counts[p], 10 / m) << "place " << static_cast<int>(p);
      EXPECT_LE(counts[p], (10 + m - 1) / m) << "place " << static_cast<int>(p);
    }
  }
}

// The labels of a picture as the eye reads them (the letter with its
// subscript), from what was drawn.
struct Label {
  std::string text;
  TextBox ink;
};

std::vector<Label> LabelsOf(const RecordingCanvas& canvas) {
  static const std::set<std::string> kLabels = {"A", "B", "A'", "B'", "F", "2F"};
  const FormulaRows rows = FormulaCapitalRows(8);
  std::vector<Label> labels;
  for (const CanvasCall& c : canvas.Of(CanvasCall::kText)) {
    const TextBox ink{c.x1, c.y1 + rows.top, c.x1 + FormulaTextWidth(c.text, 8),
                      c.y1 + rows.bottom};
    if (c.text == "1" && !labels.empty()) {
      labels.back().text += "1";
      labels.back().ink.right = std::max(labels.back().ink.right, ink.right);
      labels.back().ink.bottom = std::max(labels.back().ink.bottom, ink.bottom);
      continue;
    }
    if (kLabels.count(c.text)) labels.push_back({c.text, ink});
  }
  // A point's image is labelled once for each of its two rays.
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = labels.size() - 1; j > i; --j)
      if (labels[j].text == labels[i].text && labels[j].ink.left == labels[i].ink.left &&
          labels[j].ink.top == labels[i].ink.top)
        labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(j));
  return labels;
}

// The texts of the panel, each as the line of text it takes.
std::vector<TextBox> PanelOf(const RecordingCanvas& canvas) {
  std::vector<TextBox> boxes;
  for (const CanvasCall& c : canvas.Of(CanvasCall::kText))
    if (c.text.size() > 2 && c.text != "2F" && c.text != "A'" && c.text != "B'")
      boxes.push_back(
          {c.x1, c.y1, c.x1 + FormulaTextWidth(c.text, 8), c.y1 + FormulaLineHeight(8)});
  return boxes;
}

bool Apart(const TextBox& a, const TextBox& b) {
  return !TextBox{a.left - 1, a.top - 1, a.right + 1, a.bottom + 1}.Meets(b);
}

// What a task's answer shows must be clear on its picture: the object at
// least 0,3 F from the lens and in its class; the object, its image and a
// point's rays at the lens inside the frame; every label on the picture
// (or wholly beyond it), above the lines under it, apart from the others
// and from the other's line, and out of the panel's texts.
void ExpectClear(const Task& t, const TaskFrame& frame, const std::string& name) {
  SCOPED_TRACE(name);
  SceneControls c = t.controls;
  c.checks.fill(false);
  c.checks[Check::LabelsAB] = c.checks[Check::LabelsA1B1] = true;
  RecordingCanvas canvas(frame.width, frame.height);
  TScene s;
  ASSERT_EQ(SpeedButton1Click(c, '.', s, DefaultStyles, canvas).outcome, RedrawOutcome::Drawn);
  const bool segment = c.SpeedButton3Down;
  EXPECT_EQ(PlaceOf(s.A1, s.F), t.place);
  EXPECT_GE(s.A1, 0.3 * s.F);
  EXPECT_TRUE(segment ? s.H3 == 0 && s.H1 > 0 : s.H1 > 0 && s.H3 > 0);

  std::vector<ScenePoint> points{{-s.A1, 0}, {-s.A1, segment ? s.H1 : 0}};
  if (!segment) points.insert(points.end(), {{0, s.H1}, {0, -s.H3}});
  const auto image = ImageOfA(s, segment);
  EXPECT_EQ(image.has_value(), c.SpeedButton2Down || t.place != Place::AtF);
  if (image) points.push_back(*image);
  for (const ScenePoint& p : points) {
    const Pixel x = PixelX(s, p.x), y = PixelY(s, p.y);
    EXPECT_TRUE(x >= frame.margin && x <= frame.width - frame.margin && y >= frame.band &&
                y <= frame.height - frame.band)
        << "point " << p.x << ", " << p.y << " at " << x << ", " << y;
  }
  const Pixel objectX = PixelX(s, -s.A1);
  const TextBox object = segment ? TextBox{objectX - 1, PixelY(s, s.H1), objectX + 2, s.Y0 + 1}
                                 : TextBox{objectX - 3, s.Y0 - 3, objectX + 4, s.Y0 + 4};
  std::optional<TextBox> imageLine;
  if (image) {
    const Pixel x = PixelX(s, image->x), y = PixelY(s, image->y);
    imageLine = segment
                    ? TextBox{x - 1, std::min(y, Pixel{s.Y0}), x + 2, std::max(y, Pixel{s.Y0}) + 1}
                    : TextBox{x - 3, s.Y0 - 3, x + 4, s.Y0 + 4};
  }
  // At 2F the image's foot stands on the mark: B1 and its line on «2F».
  const bool onMark = !c.SpeedButton2Down && t.place == Place::At2F;
  const std::vector<Label> labels = LabelsOf(canvas);
  const Pixel bottom = frame.lines ? frame.height - frame.band : frame.height;
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& a = labels[i];
    const bool ofImage = a.text.back() == '1', mark = a.text.back() == 'F';
    const TextBox& b = a.ink;
    const bool beyond = b.right <= 0 || b.left >= frame.width;
    EXPECT_TRUE(beyond ||
                (b.left >= 0 && b.right <= frame.width && b.top >= 0 && b.bottom <= bottom))
        << a.text << " at " << b.left << ", " << b.top;
    if (ofImage || mark) {
      EXPECT_TRUE(Apart(b, object)) << a.text << " on the object";
    }
    if (imageLine && !ofImage && !(mark && onMark)) {
      EXPECT_TRUE(Apart(b, *imageLine)) << a.text << " on the image";
    }
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const bool footOnMark = onMark && ((a.text == "B1" && labels[j].text == "2F") ||
                                         (mark && labels[j].text == "B1"));
      if (!footOnMark) {
        EXPECT_TRUE(Apart(b, labels[j].ink)) << a.text << " on " << labels[j].text;
      }
    }
    if (frame.panel)
      for (const TextBox& p : PanelOf(canvas)) {
        EXPECT_TRUE(!p.Meets(b)) << a.text << " under the panel";
      }
  }
  if (frame.panel)
    for (const TextBox& p : PanelOf(canvas)) {
      EXPECT_FALSE(p.Meets(object)) << "the object under the panel";
      if (imageLine) {
        EXPECT_FALSE(p.Meets(*imageLine)) << "the image under the panel";
      }
    }
}

// The window's series: 1000 seeds of 20 tasks, both lenses, both objects,
// every place.
TEST(ChooseTasks, TheWindowsSeriesAreBalancedAndEveryTaskIsClear) {
  const TaskFrame frame = LessonTaskFrame(kDesignWidth, kDesignHeight);
  std::map<std::string, int> kinds;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    const std::vector<Task> tasks =
        ChooseTasks(LessonTaskChoice(), SceneControls{}, frame, seed, 20);
    ASSERT_EQ(tasks.size(), 20u) << "seed " << seed;
    ExpectBalanced(tasks, LessonTaskChoice(), seed);
    for (size_t i = 0; i < tasks.size(); ++i) {
      ++kinds[KindOf(tasks[i])];
      ExpectClear(tasks[i], frame, Name(seed, i, tasks[i]));
    }
  }
  // Every place with both lenses and both objects.
  EXPECT_EQ(kinds.size(), 20u);
}

// Worksheets: the teacher's choice, balanced among the places, lenses and
// objects allowed, on the sheet's pictures at its fixed scale.
TEST(ChooseTasks, AWorksheetsChoiceIsBalancedAmongWhatItAllows) {
  struct Row {
    const char* name;
    bool converging, diverging, segment, point;
    std::array<bool, 5> places;
  };
  const Row rows[] = {
      {"the dialog's start", true, true, true, false, {true, true, true, true, true}},
      {"everything", true, true, true, true, {true, true, true, true, true}},
      {"three places", true, true, true, false, {true, false, true, false, true}},
      {"four places, points", true, true, false, true, {false, true, true, true, true}},
      {"two places, diverging", false, true, true, true, {false, true, false, true, false}},
      {"one place, both objects", true, true, true, true, {false, false, true, false, false}},
      {"one place, one object", true, false, true, false, {false, false, false, false, true}},
  };
  const TaskFrame frame = WorksheetTaskFrame();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TaskChoice choice;
    choice.converging = r.converging;
    choice.diverging = r.diverging;
    choice.segment = r.segment;
    choice.point = r.point;
    choice.places = r.places;
    for (uint64_t seed = 0; seed < 150; ++seed) {
      const std::vector<Task> tasks = ChooseTasks(choice, WorksheetBase(), frame, seed, 20);
      ASSERT_EQ(tasks.size(), 20u) << "seed " << seed;
      ExpectBalanced(tasks, choice, seed);
      for (size_t i = 0; i < tasks.size(); ++i)
        ExpectClear(tasks[i], frame, Name(seed, i, tasks[i]));
    }
  }
}

// The two variants of a sheet: task by task at other places.
TEST(ChooseTasks, VariantTwoPutsEachTaskAtAnotherPlace) {
  TaskChoice twoPlaces;
  twoPlaces.places = {false, true, false, true, false};
  for (const TaskChoice& choice : {TaskChoice{}, twoPlaces}) {
    for (uint64_t seed = 0; seed < 200; ++seed) {
      const std::vector<TaskPlan> one = PlanTasks(choice, seed, 12, 1);
      const std::vector<TaskPlan> two = PlanTasks(choice, seed, 12, 2);
      ASSERT_EQ(one.size(), 12u);
      ASSERT_EQ(two.size(), 12u);
      for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_NE(one[i].place, two[i].place) << "seed " << seed << " task " << i + 1;
      }
    }
  }
}

// A task fills the picture as «Вписать» does: on a maximised window and at
// the design size the object is no sliver beside the lens, and the
// tallest of object and image fills a good part of the height.
TEST(ChooseTasks, ATaskFillsThePicture) {
  struct Area {
    const char* name;
    int width, height;
  };
  for (const Area area : {Area{"design size", kDesignWidth, kDesignHeight},
                          Area{"maximised", kWideWidth, kWideHeight}}) {
    SCOPED_TRACE(area.name);
    const TaskFrame frame = LessonTaskFrame(area.width, area.height);
    for (uint64_t seed = 0; seed < 60; ++seed) {
      const std::vector<Task> tasks =
          ChooseTasks(LessonTaskChoice(), SceneControls{}, frame, seed, 20);
      ASSERT_EQ(tasks.size(), 20u);
      for (size_t i = 0; i < tasks.size(); ++i) {
        const Drawn d = Draw(tasks[i].controls, area.width, area.height);
        const TScene& s = d.scene;
        SCOPED_TRACE(Name(seed, i, tasks[i]));
        // At least a twentieth of the picture's height, and a sixth for
        // the tallest of object and image (a point: its rays at the lens).
        const double tallest = d.segment ? std::max(s.H1, s.H2) : std::max(s.H1, s.H3);
        if (d.segment) {
          EXPECT_GE(s.H1 * s.K, area.height / 20.0);
        }
        EXPECT_GE(tallest * s.K, area.height / 6.0);
        // The object and the image inside the picture with the fit's margin.
        const double farthest = std::max(s.A1, s.A2);
        EXPECT_LE(farthest * s.K, 0.9 * (area.width / 2.0));
        if (seed < 10) ExpectClear(tasks[i], frame, Name(seed, i, tasks[i]));
      }
    }
  }
}

TEST(ChooseTasks, TheSameSeedGivesTheSameTasksOnEveryMachine) {
  auto key = [](const std::vector<Task>& tasks) {
    std::string k;
    for (const Task& t : tasks)
      k += KindOf(t) + " " + std::to_string(t.controls.TrackBar1) + "/" +
           std::to_string(t.controls.TrackBar2) + "/" + std::to_string(t.controls.TrackBar3) +
           " k=" + t.controls.Edit2 + "; ";
    return k;
  };
  const TaskFrame window = LessonTaskFrame(kDesignWidth, kDesignHeight);
  const SceneControls base;
  const std::string first = key(ChooseTasks(LessonTaskChoice(), base, window, 2026, 12));
  EXPECT_EQ(key(ChooseTasks(LessonTaskChoice(), base, window, 2026, 12)), first);
  EXPECT_NE(key(ChooseTasks(LessonTaskChoice(), base, window, 2027, 12)), first);
  // Task n alone is task n of the series.
  const std::optional<Task> seventh = ChooseTask(LessonTaskChoice(), base, window, 2026, 7);
  ASSERT_TRUE(seventh.has_value());
  EXPECT_EQ(key({*seventh}), key({ChooseTasks(LessonTaskChoice(), base, window, 2026, 7)[6]}));
  // Pinned: the same numbers on every machine and library.
  EXPECT_EQ(key(ChooseTasks(LessonTaskChoice(), base, window, 1, 3)),
            "3+s 50/13/0 k=75; 2+s 88/23/0 k=32; 4+s 15/4/0 k=170; ");
  EXPECT_EQ(key(ChooseTasks(TaskChoice{}, WorksheetBase(), WorksheetTaskFrame(), 1, 3)),
            "3+s 50/43/0 k=15; 2+s 88/32/0 k=15; 4+s 20/24/0 k=15; ");
  EXPECT_EQ(key(ChooseTasks(TaskChoice{}, WorksheetBase(), WorksheetTaskFrame(), 1, 3, 2)),
            "0+s 139/49/0 k=15; 4-s 33/42/0 k=15; 0+s 182/46/0 k=15; ");
}

TEST(ChooseTasks, ChoosesNothingItCannotShow) {
  const SceneControls base;
  const TaskFrame window = LessonTaskFrame(kDesignWidth, kDesignHeight);
  TaskChoice none;
  none.places = {};
  EXPECT_TRUE(ChooseTasks(none, base, window, 1, 3).empty());
  TaskChoice noLens;
  noLens.converging = noLens.diverging = false;
  EXPECT_TRUE(ChooseTasks(noLens, base, window, 1, 3).empty());
  EXPECT_FALSE(ChooseTask(TaskChoice{}, base, window, 1, 0).has_value());

  SceneControls unreadable = base;
  unreadable.Edit1 = "пять";
  EXPECT_TRUE(ChooseTasks(TaskChoice{}, unreadable, window, 1, 3).empty());
  // F so large that the heights the sliders set (20 at most) are slivers.
  SceneControls far = base;
  far.Edit1 = "1000";
  EXPECT_TRUE(ChooseTasks(LessonTaskChoice(), far, window, 1, 20).size() < 20);

  // A kept scale: at k = 40 the double focus (2 × 5 × 40 = 400 px) is
  // beyond the worksheet's picture, 680 px wide with 40 to spare.
  SceneControls large = WorksheetBase();
  large.Edit2 = "40";
  TaskChoice beyond;
  beyond.places = {true, true, false, false, false};
  EXPECT_TRUE(ChooseTasks(beyond, large, WorksheetTaskFrame(), 1, 3).empty());
}

TEST(ChooseTasks, KeepsTheEditsAndFitsTheScaleWrittenAsTyped) {
  SceneControls base;
  base.Edit1 = "2,5";
  base.Edit2 = "никакой";  // a task sets its own
  base.Edit3 = "3";
  base.checks[Check::PointO] = true;
  const std::vector<Task> tasks =
      ChooseTasks(LessonTaskChoice(), base, LessonTaskFrame(kDesignWidth, kDesignHeight), 5, 4);
  ASSERT_EQ(tasks.size(), 4u);
  for (const Task& t : tasks) {
    EXPECT_EQ(t.controls.Edit1, "2,5");
    EXPECT_EQ(t.controls.Edit3, "3");
    EXPECT_EQ(t.controls.checks, base.checks);
    // Two significant digits, with the edits' comma.
    EXPECT_TRUE(t.controls.Edit2.find_first_not_of("0123456789,") == std::string::npos)
        << t.controls.Edit2;
  }
}

// The rule of the labels on made-up pictures: letters of 8 points, 13
// pixels a line, their capitals inking 8 rows.
TEST(TaskLabelsApart, KeepsLettersApartButLetsTheImagesFootStandOnItsMark) {
  auto text = [](Pixel x, Pixel y, const char* t) { return DrawnText{x, y, 8, t, false}; };
  const TextBox object{99, 50, 102, 201};  // a line at x = 100, from y = 50 to the axis at 200
  struct Row {
    const char* name;
    std::vector<DrawnText> texts;
    std::optional<TextBox> image;
    bool onMark;
    bool apart;
  };
  const Row rows[] = {
      {"A and B of a tall object", {text(88, 44, "A"), text(88, 186, "B")}, {}, false, true},
      {"A and B of a low object", {text(88, 178, "A"), text(88, 186, "B")}, {}, false, false},
      {"A1 clear of B1 by a row",
       {text(304, 150, "A"), text(312, 154, "1"), text(304, 172, "B"), text(312, 176, "1")},
       TextBox{299, 156, 302, 201},
       false,
       true},
      {"the subscript of A1 on B1",
       {text(304, 160, "A"), text(312, 164, "1"), text(304, 172, "B"), text(312, 176, "1")},
       TextBox{299, 166, 302, 201},
       false,
       false},
      {"an image label across the object's line",
       {text(96, 100, "A"), text(104, 104, "1")},
       TextBox{111, 106, 114, 201},
       false,
       false},
      {"B1 on the mark 2F at 2F",
       {text(304, 202, "B"), text(312, 206, "1"), text(295, 206, "2F")},
       TextBox{299, 201, 302, 260},
       true,
       true},
      {"B1 on the mark 2F elsewhere",
       {text(304, 202, "B"), text(312, 206, "1"), text(295, 206, "2F")},
       TextBox{299, 201, 302, 260},
       false,
       false},
      {"the panel's texts pass",
       {text(88, 44, "A"), DrawnText{80, 40, 8, "F = 5,00", true}},
       {},
       false,
       true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TaskLabelsApart(r.texts, object, r.image, r.onMark), r.apart) << r.name;
  }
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
    const Drawn d = Draw(c, kDesignWidth, kDesignHeight);
    const auto image = ImageOfA(d.scene, r.segment);
    ASSERT_EQ(image.has_value(), r.image.has_value());
    if (!image) continue;
    EXPECT_NEAR(image->x, r.image->x, 1e-9);
    EXPECT_NEAR(image->y, r.image->y, 1e-9);
  }
}

}  // namespace
}  // namespace foko
