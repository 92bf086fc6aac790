// The students' page of a class session without a browser: the task drawn
// at a phone's size from the teacher's, a tap read back in the scene units
// the teacher's program judges, and what the picture shows before and after
// the reveal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "lesson/predict.h"
#include "web/student_page.h"

namespace foko {
namespace {

// The teacher's picture: 800 × 600, the start scene (F = 5, k = 10, the
// object at 3F), the lens in the middle.
constexpr int kAreaW = 800, kAreaH = 600;

// Pixels of one colour (TColor is 0xBBGGRR; the picture's bytes are RGBA).
int Count(const DevicePicture& p, TColor color) {
  const uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  int n = 0;
  const uint8_t* px = p.Pixels();
  for (int i = 0; i < p.Width() * p.Height(); ++i, px += 4)
    if (px[0] == r && px[1] == g && px[2] == b) ++n;
  return n;
}

TEST(PhoneControls, TheScaleFitsTheTeachersAreaAndTheEditsTakeTheComma) {
  SceneControls task;
  task.Edit1 = "17.5";
  task.Edit2 = "10";
  struct Row {
    const char* name;
    int width, height;
    const char* k;  // none: no picture
  };
  const Row rows[] = {
      {"a phone upright: its width decides", 350, 600, "4,375"},
      {"a wide strip: its height decides", 1000, 300, "5,000"},
      {"the same size", 800, 600, "10,00"},
      {"larger than the projector", 1600, 1200, "20,00"},
      {"no width", 0, 300, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<SceneControls> phone =
        PhoneControls(task, kAreaW, kAreaH, row.width, row.height);
    ASSERT_EQ(phone.has_value(), row.k != nullptr);
    if (!phone) continue;
    EXPECT_EQ(phone->Edit2, row.k);
    EXPECT_EQ(phone->Edit1, "17,5");
    EXPECT_EQ(phone->TrackBar1, task.TrackBar1) << "the object where the teacher has it";
  }
  SceneControls unreadable = task;
  unreadable.Edit2 = "десять";
  EXPECT_FALSE(PhoneControls(unreadable, kAreaW, kAreaH, 350, 600));
  unreadable.Edit2 = "0";
  EXPECT_FALSE(PhoneControls(unreadable, kAreaW, kAreaH, 350, 600));
  EXPECT_FALSE(PhoneControls(task, 0, kAreaH, 350, 600));
}

// A tap on the phone is the scene point the projector shows at the same
// place of the picture, whatever the phone's size and pixel ratio.
TEST(StudentPage, ATapIsWhereTheProjectorShowsThatPlace) {
  struct Row {
    const char* name;
    int width, height;
    double ratio;
  };
  const Row rows[] = {
      {"a phone, three device pixels a CSS pixel", 350, 262, 3},
      {"half the projector", 400, 300, 1},
      {"a tablet", 1000, 750, 2},
  };
  // Places on the teacher's picture, in its pixels.
  const int places[][2] = {{400, 300}, {475, 375}, {100, 80}, {720, 560}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StudentPage page(nullptr);
    EXPECT_FALSE(page.SceneAt(10, 10)) << "no task, no place";
    page.SetTask(SceneControls{}, kAreaW, kAreaH);
    const int dw = static_cast<int>(row.width * row.ratio),
              dh = static_cast<int>(row.height * row.ratio);
    ASSERT_EQ(page.Redraw(row.width, row.height, dw, dh, row.ratio).outcome, RedrawOutcome::Drawn);
    EXPECT_EQ(page.Picture().Width(), dw);
    const double fit = static_cast<double>(row.width) / kAreaW;
    // Two of the phone's CSS pixels, in scene units.
    const double slack = 2 / (10 * fit);
    for (const auto& place : places) {
      const std::optional<ScenePoint> at = page.SceneAt(place[0] * fit, place[1] * fit);
      ASSERT_TRUE(at);
      EXPECT_NEAR(at->x, (place[0] - kAreaW / 2) / 10.0, slack) << place[0] << "," << place[1];
      EXPECT_NEAR(at->y, (kAreaH / 2 - place[1]) / 10.0, slack) << place[0] << "," << place[1];
    }
  }
}

// Before the reveal the phone shows the question and the student's own
// cross; after it the rays, and the cross in the verdict's colour.
TEST(StudentPage, TheRaysOnlyAfterTheRevealAndTheCrossInTheVerdictsColour) {
  StudentPage page(nullptr);
  page.SetTask(SceneControls{}, kAreaW, kAreaH);
  const auto draw = [&page] { page.Redraw(390, 293, 780, 586, 2); };
  const TColor rays = DefaultStyles[RayStyle].Color;
  draw();
  EXPECT_EQ(Count(page.Picture(), rays), 0);
  EXPECT_EQ(Count(page.Picture(), kTaskQuestionColor), 0) << "no answer, no cross";
  page.SetMark(ScenePoint{20, -10});
  draw();
  EXPECT_GT(Count(page.Picture(), kTaskQuestionColor), 20) << "the cross where the finger was";
  EXPECT_EQ(Count(page.Picture(), rays), 0);
  page.SetRevealed(true, false);
  draw();
  EXPECT_GT(Count(page.Picture(), rays), 200);
  EXPECT_GT(Count(page.Picture(), kTaskWrongColor), 20);
  EXPECT_EQ(Count(page.Picture(), kTaskQuestionColor), 0);
  page.ClearTask();
  draw();
  EXPECT_EQ(Count(page.Picture(), 0xFFFFFF), 780 * 586) << "white without a task";
  EXPECT_FALSE(page.SceneAt(10, 10));
}

}  // namespace
}  // namespace foko
