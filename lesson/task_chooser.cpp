#include "lesson/task_chooser.h"

#include <algorithm>
#include <utility>

#include "lesson/formula.h"
#include "lesson/scale_fit.h"
#include "scene/primitives.h"
#include "scene/real.h"
#include "scene/redraw.h"
#include "util/seeded_random.h"

namespace foko {
namespace {

using Random = SeededRandom;

// A stream of its own for each use of a seed, so that the plan of a series
// does not depend on how many numbers a task's choice took, nor task n on
// the tasks before it.
uint64_t Derive(uint64_t seed, uint64_t tag) {
  return Random(seed ^ (tag * 0xD1B54A32D192ED03ULL)).Next();
}
constexpr uint64_t kPlanTag = 0x100;
uint64_t NumbersTag(int variant, int n) {
  return (static_cast<uint64_t>(variant) << 32) + static_cast<uint64_t>(n);
}

// The places repeat in blocks of this many tasks.
constexpr int kBlock = 10;
// Shuffles tried for a block whose places never follow themselves (also
// from the block's end to its start, where it repeats) and differ from the
// other variant's; two places with five each are two blocks of 252.
constexpr int kBlockTries = 100000;

std::vector<Place> PlaceBlock(const std::vector<Place>& places, Random& random,
                              const std::vector<Place>* apart) {
  const int m = static_cast<int>(places.size());
  // Each place kBlock / m times, the rest once more for places drawn by lot.
  std::vector<int> order(places.size());
  for (int i = 0; i < m; ++i) order[static_cast<size_t>(i)] = i;
  random.Shuffle(order);
  std::vector<Place> block;
  for (int i = 0; i < m; ++i) {
    const int times = kBlock / m + (i < kBlock % m ? 1 : 0);
    block.insert(block.end(), static_cast<size_t>(times), places[static_cast<size_t>(order[i])]);
  }
  if (m < 2) return block;
  for (int attempt = 0; attempt < kBlockTries; ++attempt) {
    random.Shuffle(block);
    bool ok = true;
    for (size_t i = 0; i < block.size() && ok; ++i)
      ok = block[i] != block[(i + 1) % block.size()] && (!apart || block[i] != (*apart)[i]);
    if (ok) break;
  }
  return block;
}

struct Allowed {
  std::vector<Place> places;
  std::vector<bool> lenses;  // diverging?
  std::vector<bool> kinds;   // segment?
  bool Any() const { return !places.empty() && !lenses.empty() && !kinds.empty(); }
};

Allowed AllowedOf(const TaskChoice& choice) {
  Allowed a;
  for (size_t i = 0; i < kClassicPositions.size(); ++i)
    if (choice.places[i]) a.places.push_back(kClassicPositions[i].place);
  if (choice.converging) a.lenses.push_back(false);
  if (choice.diverging) a.lenses.push_back(true);
  if (choice.segment) a.kinds.push_back(true);
  if (choice.point) a.kinds.push_back(false);
  return a;
}

std::vector<bool> Lenses(const Allowed& allowed, Random& random, int count) {
  std::vector<bool> diverging(static_cast<size_t>(std::max(count, 0)), allowed.lenses.front());
  if (allowed.lenses.size() < 2 || count <= 0) return diverging;
  // The first ten: one diverging lens in each half, a third one by lot.
  std::vector<bool> first(kBlock, false);
  first[static_cast<size_t>(random.Between(0, 4))] = true;
  first[static_cast<size_t>(random.Between(5, 9))] = true;
  if (random.Between(0, 1) == 1) {
    std::vector<size_t> free;
    for (size_t i = 0; i < first.size(); ++i)
      if (!first[i]) free.push_back(i);
    first[free[static_cast<size_t>(random.Between(0, static_cast<int>(free.size()) - 1))]] = true;
  }
  for (size_t i = 0; i < diverging.size(); ++i) {
    if (i < first.size()) {
      diverging[i] = first[i];
      continue;
    }
    // The nine before it hold one, two or three: the ten with it two or three.
    const int before = static_cast<int>(
        std::count(diverging.begin() + static_cast<std::ptrdiff_t>(i) - (kBlock - 1),
                   diverging.begin() + static_cast<std::ptrdiff_t>(i), true));
    diverging[i] = before <= 1 ? true : before >= 3 ? false : random.Between(0, 3) == 0;
  }
  return diverging;
}

// The slider position for an object in the class: exact at 2F and F,
// within the class where it is drawn clearly otherwise (the image neither
// beyond the picture nor too close to the object).
int DistanceIn(Place place, Random& random) {
  switch (place) {
    case Place::Beyond2F:
      return random.Between(110, 200);  // 2,2 F … 4 F
    case Place::Between:
      return random.Between(65, 90);  // 1,3 F … 1,8 F
    case Place::InsideF:
      return random.Between(15, 35);  // 0,3 F … 0,7 F
    case Place::At2F:
    case Place::AtF:
      break;
  }
  for (const ClassicPosition& p : kClassicPositions)
    if (p.place == place) return p.distance;
  return kStartDistance;
}

// Keeps the texts a drawing writes, each with whether it is the panel's.
class TextRecorder : public Canvas {
 public:
  TextRecorder(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Line(Pixel, Pixel, Pixel, Pixel) override {}
  void SetPixel(Pixel, Pixel, TColor) override {}
  void Ellipse(Pixel, Pixel, Pixel, Pixel) override {}
  void Text(Pixel x, Pixel y, std::string_view utf8) override {
    texts.push_back({x, y, font.pointSize, std::string(utf8), panel_});
  }
  void Step(StepMark mark) override {
    panel_ = mark == StepMark::Panel || mark == StepMark::PanelImage;
  }

  std::vector<DrawnText> texts;

 protected:
  void FillWhite() override {}

 private:
  int width_, height_;
  bool panel_ = false;
};

// The box of a line of the picture, a pixel wide on each side of it.
TextBox LineBox(Pixel x, Pixel y1, Pixel y2) {
  return {x - 1, std::min(y1, y2), x + 2, std::max(y1, y2) + 1};
}
// The box of a dot of the point object or its image.
TextBox DotBox(Pixel x, Pixel y) {
  return {x - 3, y - 3, x + 4, y + 4};
}

bool Inside(const TextBox& b, Pixel left, Pixel top, Pixel right, Pixel bottom) {
  return b.left >= left && b.top >= top && b.right <= right && b.bottom <= bottom;
}

// Whether the controls make a task the frame shows clearly: the answer's
// picture drawn with every label, checked as the header says.
bool Clear(const SceneControls& task, const TaskFrame& frame, char separator, bool imageOnAMark) {
  SceneControls c = task;
  c.checks.fill(false);
  c.checks[Check::LabelsAB] = true;
  c.checks[Check::LabelsA1B1] = true;
  TextRecorder recorder(frame.width, frame.height);
  TScene s;
  const RedrawResult r = SpeedButton1Click(c, separator, s, DefaultStyles, recorder);
  if (r.outcome != RedrawOutcome::Drawn || !(s.K > 0)) return false;
  const bool segment = c.SpeedButton3Down;
  const Pixel W = frame.width, H = frame.height;
  try {
    std::vector<ScenePoint> points{{-s.A1, 0}};
    if (segment)
      points.push_back({-s.A1, s.H1});
    else
      points.insert(points.end(), {{0, s.H1}, {0, -s.H3}});
    const std::optional<ScenePoint> image = ImageOfA(s, segment);
    if (image) points.insert(points.end(), {*image, {image->x, 0}});
    for (const ScenePoint& p : points) {
      const Pixel x = PixelX(s, p.x), y = PixelY(s, p.y);
      if (x < frame.margin || x > W - frame.margin || y < frame.band || y > H - frame.band)
        return false;
    }
    const Pixel objectX = PixelX(s, -s.A1);
    const TextBox object =
        segment ? LineBox(objectX, PixelY(s, s.H1), s.Y0) : DotBox(objectX, s.Y0);
    std::optional<TextBox> imageBox;
    if (image) {
      const Pixel x = PixelX(s, image->x);
      imageBox = segment ? LineBox(x, PixelY(s, image->y), s.Y0) : DotBox(x, s.Y0);
    }
    if (!TaskLabelsApart(recorder.texts, object, imageBox, imageOnAMark)) return false;
    std::vector<TextBox> lines{object};
    if (imageBox) lines.push_back(*imageBox);
    std::vector<TextBox> labels, panel;
    for (const DrawnText& t : recorder.texts)
      (t.panel ? panel : labels).push_back(t.panel ? BoxOf(t) : InkOf(t));
    // A label is on the picture or beyond it (a focal mark beyond the
    // edge), never cut; none in the lines' rows.
    const Pixel bottom = frame.lines ? H - frame.band : H;
    const TextBox picture{0, 0, W, bottom};
    for (const TextBox& b : labels)
      if (picture.Meets(b) && !Inside(b, 0, 0, W, bottom)) return false;
    if (frame.panel) {
      labels.insert(labels.end(), lines.begin(), lines.end());
      for (const TextBox& p : panel)
        for (const TextBox& b : labels)
          if (p.Meets(b)) return false;
    }
  } catch (const DrawFault&) {
    return false;  // beyond every pixel
  }
  return true;
}

// A slider position for a height in scene units, at least a tenth of a
// unit; none beyond the slider's range (a focal length so long that the
// tallest object would still be a sliver).
std::optional<int> HeightPosition(Real height) {
  if (!(height >= 0)) return 1;  // also NaN
  const Real position = floor(height * kPositionsPerHeightUnit + Real(0.5));
  if (position > Real(kHeightMax)) return std::nullopt;
  return static_cast<int>(std::max(position, Real(1)));
}

// Tries per task: each picks the distance in the class and the heights anew.
constexpr int kAttempts = 256;

std::optional<Task> Numbers(const TaskPlan& plan, const SceneControls& base, const TaskFrame& frame,
                            Random& random) {
  const char separator = TaskSeparator(base);
  Task task{base, plan.place};
  SceneControls& c = task.controls;
  c.SpeedButton2Down = plan.diverging;
  c.SpeedButton3Down = plan.segment;
  c.SpeedButton4Down = !plan.segment;
  // Where the image lies does not depend on the scale: a fitted frame
  // solves the scene at k = 1, as «Вписать» does.
  if (frame.fitted) c.Edit2.assign(1, '1');
  // The room for the heights: half the frame's height less the margin the
  // fit keeps, or the band.
  const int fittedHeight = frame.height - 2 * frame.band;
  const std::optional<FitRoom> room = FitRoomOf(frame.width, fittedHeight);
  if (!room) return std::nullopt;
  const bool imageOnAMark = !plan.diverging && plan.place == Place::At2F;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    c.TrackBar1 = DistanceIn(plan.place, random);
    c.TrackBar2 = kPositionsPerHeightUnit;
    c.TrackBar3 = plan.segment ? 0 : kPositionsPerHeightUnit;
    const Solution probe = Solve(c, separator);
    if (!probe.solved) return std::nullopt;
    const TScene& s = probe.solved->scene;
    if (!(s.K > 0) || !(s.F > 0)) return std::nullopt;
    const Real extentX = std::max(fabs(Real{s.A1}), fabs(Real{s.A2}));
    // Pixels per unit that the frame's width allows.
    Real k = s.K;
    Real roomY = 0;
    if (frame.fitted) {
      k = room->x / extentX;
      roomY = room->y / k;
    } else {
      if (extentX * k > Real(frame.width) / 2 - frame.margin) continue;
      roomY = (Real(frame.height) / 2 - frame.band) / k;
    }
    // The tallest of object and image fills 70 … 95 % of the room.
    const Real share = Real(random.Between(70, 95)) / 100;
    std::optional<int> h1, h3 = 0;
    if (plan.segment) {
      const Real magnification = std::max(Real(1), Real{s.H2} / Real{s.H1});
      h1 = HeightPosition(share * roomY / magnification);
    } else {
      h1 = HeightPosition(share * roomY);
      h3 = HeightPosition(share * roomY * random.Between(40, 100) / 100);
    }
    if (!h1 || !h3) continue;
    c.TrackBar2 = *h1;
    c.TrackBar3 = *h3;
    if (frame.fitted) {
      const Solution solved = Solve(c, separator);
      if (!solved.solved) return std::nullopt;
      const std::optional<std::string> scale =
          FitScaleText(solved.solved->scene, !plan.segment, frame.width, fittedHeight, separator);
      if (!scale) continue;
      c.Edit2 = *scale;
    }
    if (Clear(c, frame, separator, imageOnAMark)) return task;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TaskPlan> PlanTasks(const TaskChoice& choice, uint64_t seed, int count, int variant) {
  const Allowed allowed = AllowedOf(choice);
  std::vector<TaskPlan> plans;
  if (!allowed.Any() || count <= 0) return plans;
  // Variant 2 keeps apart from variant 1's places.
  std::vector<Place> apart;
  for (int v = 1; v <= std::max(variant, 1); ++v) {
    Random random(Derive(seed, kPlanTag + static_cast<uint64_t>(v)));
    const std::vector<Place> block =
        PlaceBlock(allowed.places, random, apart.empty() ? nullptr : &apart);
    if (v < variant) {
      apart = block;
      continue;
    }
    const std::vector<bool> lenses = Lenses(allowed, random, count);
    for (int i = 0; i < count; ++i) {
      TaskPlan plan;
      plan.place = block[static_cast<size_t>(i % kBlock)];
      plan.diverging = lenses[static_cast<size_t>(i)];
      plan.segment = allowed.kinds.front();
      if (allowed.kinds.size() > 1) {
        plan.segment = random.Between(0, 1) == 0;
        // The same place and lens again: the other object.
        if (!plans.empty() && plans.back().place == plan.place &&
            plans.back().diverging == plan.diverging)
          plan.segment = !plans.back().segment;
      }
      plans.push_back(plan);
    }
  }
  return plans;
}

TaskFrame LessonTaskFrame(int width, int height) {
  TaskFrame frame;
  frame.width = width;
  frame.height = height;
  frame.fitted = true;
  frame.band = kTaskLinesBand;
  frame.lines = true;
  frame.panel = true;
  return frame;
}

std::optional<Task> ChooseTask(const TaskChoice& choice, const SceneControls& base,
                               const TaskFrame& frame, uint64_t seed, int n, int variant) {
  if (n < 1) return std::nullopt;
  const std::vector<TaskPlan> plans = PlanTasks(choice, seed, n, variant);
  if (static_cast<int>(plans.size()) < n) return std::nullopt;
  Random random(Derive(seed, NumbersTag(variant, n)));
  return Numbers(plans.back(), base, frame, random);
}

std::vector<Task> ChooseTasks(const TaskChoice& choice, const SceneControls& base,
                              const TaskFrame& frame, uint64_t seed, int count, int variant) {
  std::vector<Task> tasks;
  const std::vector<TaskPlan> plans = PlanTasks(choice, seed, count, variant);
  for (size_t i = 0; i < plans.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    Random random(Derive(seed, NumbersTag(variant, n)));
    const std::optional<Task> task = Numbers(plans[i], base, frame, random);
    if (!task) break;
    tasks.push_back(*task);
  }
  return tasks;
}

TextBox BoxOf(const DrawnText& t) {
  return {t.x, t.y, t.x + FormulaTextWidth(t.text, t.pointSize),
          t.y + FormulaLineHeight(t.pointSize)};
}

TextBox InkOf(const DrawnText& t) {
  const FormulaRows rows = FormulaCapitalRows(t.pointSize);
  return {t.x, t.y + rows.top, t.x + FormulaTextWidth(t.text, t.pointSize), t.y + rows.bottom};
}

bool TaskLabelsApart(const std::vector<DrawnText>& texts, const TextBox& object,
                     const std::optional<TextBox>& image, bool imageOnAMark) {
  // A label is a text with the subscripts that follow it ("A" and "1"); the
  // point object's image is labelled once for each of its rays, at one place.
  struct Label {
    TextBox box;
    std::string text;
    bool mark = false;   // F or 2F
    bool image = false;  // with a subscript: A1, B1
  };
  std::vector<Label> labels;
  for (const DrawnText& t : texts) {
    if (t.panel) continue;
    const TextBox b = InkOf(t);
    if (t.text == "1" && !labels.empty()) {
      Label& l = labels.back();
      l.box = {std::min(l.box.left, b.left), std::min(l.box.top, b.top),
               std::max(l.box.right, b.right), std::max(l.box.bottom, b.bottom)};
      l.text += t.text;
      l.image = true;
      continue;
    }
    labels.push_back({b, t.text, t.text == "F" || t.text == "2F", false});
  }
  auto same = [](const Label& a, const Label& b) {
    return a.text == b.text && a.box.left == b.box.left && a.box.top == b.box.top;
  };
  auto grown = [](TextBox b) { return TextBox{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1}; };
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& a = labels[i];
    // A label stands beside its own line; another's line must not cross it.
    if ((a.image || a.mark) && grown(a.box).Meets(object)) return false;
    if (image && !a.image && !(a.mark && imageOnAMark) && grown(a.box).Meets(*image)) return false;
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Label& b = labels[j];
      if (same(a, b) || !grown(a.box).Meets(b.box)) continue;
      const bool footOnMark = imageOnAMark && ((a.mark && b.image && b.text.front() == 'B') ||
                                               (b.mark && a.image && a.text.front() == 'B'));
      if (!footOnMark) return false;
    }
  }
  return true;
}

char TaskSeparator(const SceneControls& c) {
  for (const std::string* text : {&c.Edit1, &c.Edit2})
    if (text->find(',') != std::string::npos) return ',';
  return '.';
}

}  // namespace foko
