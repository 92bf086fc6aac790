/*
 * Draws a "Проверь себя" task and judges the student's answer. Judge compares the clicked mark
 * with the image of A and returns a Verdict. VerdictLines turns that Verdict into the words stored
 * in TaskView::verdict. TaskLines adds the tally and the key hints to those words. RedrawTask
 * first draws the scene through DrawTaskScene, with the check boxes cut down until the answer is
 * revealed. Only after a drawn scene does it add the ring, the cross and the lines, then flush the
 * canvas.
 */
#include "lesson/predict.h"

#include <algorithm>
#include <cmath>

#include "scene/forwarding_canvas.h"
#include "scene/info_panel.h"
#include "scene/primitives.h"

namespace foko {
namespace {

// The image is real when it lies right of the lens (x > 0). Only a segment's image can be
// inverted, so for a point the two kinds differ only in `real`.
ImageKind KindAt(ScenePoint p, bool segment) {
  return {p.x > 0, segment && p.y < 0};
}

std::string KindWords(ImageKind k, bool segment) {
  std::string words = k.real ? "действительное" : "мнимое";
  if (segment) words += k.inverted ? ", перевернутое" : ", прямое";
  return words;
}

// «на 1,20 левее и на 0,35 выше»: where the mark lies from the image.
std::string OffsetWords(const Verdict& v, int32_t digits, char separator) {
  // VerdictLines calls this only for wrong verdicts. Judge gives those only when xOff or yOff is
  // set, so the words are never empty there.
  std::string words;
  if (v.xOff)
    words +=
        "на " + FormatValue(std::fabs(v.dx), digits, separator) + (v.dx > 0 ? " правее" : " левее");
  if (v.xOff && v.yOff) words += " и ";
  if (v.yOff)
    words +=
        "на " + FormatValue(std::fabs(v.dy), digits, separator) + (v.dy > 0 ? " выше" : " ниже");
  return words;
}

constexpr TColor kQuestionColor = kTaskQuestionColor;
constexpr TColor kRightColor = kTaskRightColor;
constexpr TColor kWrongColor = kTaskWrongColor;
constexpr TColor kHintColor = 0;  // black

// Only what is known before the construction: the rays, the image, the
// points on the lens and the image's labels are left out, the object is
// named.
CheckSet AskedChecks(CheckSet checks) {
  // `checks` is a copy, so the caller's boxes stay as they are.
  for (const Check box : {Check::Ray1, Check::Ray2, Check::Ray3, Check::Ray4, Check::Ray5,
                          Check::PointC, Check::PointD, Check::LabelsA1B1})
    checks[box] = false;
  checks[Check::LabelsAB] = true;
  return checks;
}

// The answer shown: the construction as the check boxes have it, with A named.
CheckSet ShownChecks(CheckSet checks) {
  checks[Check::LabelsAB] = true;
  return checks;
}

void DrawMarks(Canvas& c, const TScene& s, const TaskView& view, const StyleSet& styles) {
  DrawImageRing(c, s, view.segment, styles);
  // The cross takes the verdict's colour, while the ring keeps the image's own style.
  if (view.mark) DrawMarkCross(c, s, *view.mark, view.verdictRight ? kRightColor : kWrongColor);
}

void DrawLines(Canvas& c, const TaskView& view) {
  const std::vector<std::string> lines = TaskLines(view);
  // Before the reveal the question colour is used; after it, green or red as the verdict went.
  const TColor first = !view.revealed      ? kQuestionColor
                       : view.verdictRight ? kRightColor
                                           : kWrongColor;
  // The first line and the rest share one colour here; DrawTaskLines paints the last line black
  // anyway.
  DrawTaskLines(c, lines, first, first);
}

}  // namespace

void DrawTaskLines(Canvas& c, const std::vector<std::string>& lines, TColor first, TColor rest) {
  // On white, so that rays crossing the lines do not hide a letter.
  c.fill = CanvasFill{0xFFFFFF, true};
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    // The last line is plain black, and every other line is bold.
    c.font = CanvasFont{last ? kHintColor : i == 0 ? first : rest, !last, kTaskLinePointSize};
    const Pixel up = kTaskLastLineUp + kTaskLineStep * static_cast<Pixel>(lines.size() - 1 - i);
    c.Text(8, static_cast<Pixel>(c.Height()) - up, lines[i]);
  }
  // This resets the fill and the font so that later drawing is not filled white or written bold.
  c.fill.solid = false;
  c.font = CanvasFont{};
}

void DrawImageRing(Canvas& c, const TScene& s, bool segment, const StyleSet& styles) {
  // The pen is saved so it can be put back even when a DrawFault skips the ring.
  const CanvasPen pen = c.pen;
  c.fill.solid = false;
  try {
    if (const auto image = ImageOfA(s, segment)) {
      const Pixel x = PixelX(s, image->x), y = PixelY(s, image->y);
      c.pen = CanvasPen{styles[ImageStyle].Color, 2, PenStyle::psSolid};
      // This draws a 15-pixel box around the image's pixel.
      c.Ellipse(x - 7, y - 7, x + 8, y + 8);
    }
  } catch (const DrawFault&) {
    // An image beyond every pixel is not ringed.
  }
  c.pen = pen;
}

void DrawMarkCross(Canvas& c, const TScene& s, ScenePoint mark, TColor color) {
  const CanvasPen pen = c.pen;
  try {
    const Pixel x = PixelX(s, mark.x), y = PixelY(s, mark.y);
    c.pen = CanvasPen{color, 2, PenStyle::psSolid};
    c.Line(x - 6, y - 6, x + 6, y + 6);
    c.Line(x - 6, y + 6, x + 6, y - 6);
  } catch (const DrawFault&) {
    // A mark beyond every pixel (the scale changed since) is not drawn.
  }
  c.pen = pen;
}

Verdict Judge(std::optional<ScenePoint> image, std::optional<ScenePoint> mark, bool segment,
              double slack) {
  // imageDistance and the two kinds are filled in before any early return, so VerdictLines can
  // name the image for every verdict.
  Verdict v;
  if (image) {
    v.image = KindAt(*image, segment);
    v.imageDistance = std::fabs(image->x);
  }
  if (mark) v.marked = KindAt(*mark, segment);
  if (!image) {
    // With no image, a mark is wrong and no mark is right.
    v.kind = mark ? VerdictKind::NoImage : VerdictKind::RightNone;
    return v;
  }
  if (!mark) {
    v.kind = VerdictKind::ImageMissed;
    return v;
  }
  v.dx = mark->x - image->x;
  v.dy = mark->y - image->y;
  // The tolerance is a tenth of the image's coordinate, but never below the slack. For example,
  // with the image at x = −3 and slack 0.2 the tolerance is 0.3, so a mark at −3.25 (dx = −0.25)
  // is not off in x. An image on the axis (y = 0) gets only the slack in y.
  v.xOff = std::fabs(v.dx) > std::max(0.1 * std::fabs(image->x), slack);
  v.yOff = std::fabs(v.dy) > std::max(0.1 * std::fabs(image->y), slack);
  if (!v.xOff && !v.yOff)
    v.kind = VerdictKind::Right;
  else
    v.kind = v.marked == v.image ? VerdictKind::WrongPlace : VerdictKind::WrongKind;
  return v;
}

// What happens when the object, or the point A, stands in the front focus:
// the rays of each point leave the lens as a parallel beam.
std::string AtFocusNoImage(bool segment) {
  return std::string(segment ? "лучи от каждой его точки" : "лучи от неё") +
         " после линзы идут параллельно друг другу, изображения нет.";
}

std::vector<std::string> VerdictLines(const Verdict& v, bool segment, int32_t digits,
                                      char separator) {
  const std::string image = KindWords(v.image, segment);
  switch (v.kind) {
    case VerdictKind::Right:
      // A point has no upright or inverted; the object's image has.
      return {(segment ? "Верно! Изображение предмета " : "Верно! Изображение точки A ") + image +
              "."};
    case VerdictKind::RightNone:
      return {std::string(segment ? "Верно! Предмет" : "Верно! Точка A") +
              " в фокусе: " + AtFocusNoImage(segment)};
    case VerdictKind::WrongPlace:
      return {"Неверно: отмеченная точка " + OffsetWords(v, digits, separator) + " изображения.",
              "Вид изображения по отмеченной точке определён верно: " + image + "."};
    case VerdictKind::WrongKind:
      return {"Неверно: изображение " + image + ", а не " + KindWords(v.marked, segment) + ".",
              "Отмеченная точка " + OffsetWords(v, digits, separator) + " изображения."};
    case VerdictKind::NoImage:
      return {std::string(segment ? "Неверно: предмет" : "Неверно: точка A") + " в фокусе — " +
              AtFocusNoImage(segment)};
    case VerdictKind::ImageMissed:
      break;
  }
  // ImageMissed ends up here, after the switch.
  return {"Неверно: изображение есть.", "Оно " + image + ", на расстоянии " +
                                            FormatValue(v.imageDistance, digits, separator) +
                                            " от линзы."};
}

std::vector<std::string> TaskLines(const TaskView& view) {
  std::vector<std::string> lines;
  std::string last;
  if (view.asked > 0) {
    last = "Итог: верно " + std::to_string(view.right) + " из " + std::to_string(view.asked);
    if (view.skipped > 0) last += ", пропущено " + std::to_string(view.skipped);
  } else if (view.skipped > 0) {
    last = "Итог: пропущено " + std::to_string(view.skipped);
  }
  // The two spaces separate the tally from the key hints that follow it.
  if (!last.empty()) last += ".  ";
  if (!view.revealed) {
    lines.push_back("Задача " + std::to_string(view.number) +
                    (view.keys ? ". Щелкните там, где получится изображение точки A."
                               : ". Коснитесь рисунка там, где получится изображение точки A."));
    if (view.keys)
      last += "Если изображения нет, нажмите N (Н). Пропустить задачу — S (П), закончить — Esc.";
    else
      last += "Если изображения нет, нажмите кнопку „Изображения нет“.";
  } else {
    // After the reveal, the verdict's one or two lines replace the question.
    lines = view.verdict;
    if (view.keys) last += "Enter — следующая задача, Esc — закончить.";
  }
  while (!last.empty() && last.back() == ' ') last.pop_back();
  lines.push_back(last);
  return lines;
}

RedrawResult TaskPicture::Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                               PictureFacts& facts) const {
  // A task's formula would give its answer away.
  facts.wholeScene = false;
  return RedrawTask(view_, picture.controls, picture.decimalSeparator, scene, picture.styles,
                    canvas);
}

RedrawResult DrawTaskScene(bool revealed, const SceneControls& controls, char decimalSeparator,
                           TScene& scene, const StyleSet& styles, Canvas& canvas, bool withPanel) {
  SceneControls shown = controls;
  // Before the answer, only what is known beforehand is shown; after it, the user's own check
  // boxes are used with A named.
  shown.checks = revealed ? ShownChecks(controls.checks) : AskedChecks(controls.checks);
  if (!withPanel) {
    // The scene is drawn through a LeavingOut over the canvas, given the panel's step marks.
    LeavingOut noPanel(canvas, {StepMark::Panel, StepMark::PanelImage});
    return SpeedButton1Click(shown, decimalSeparator, scene, styles, noPanel);
  }
  if (revealed) return SpeedButton1Click(shown, decimalSeparator, scene, styles, canvas);
  // The panel tells the object, not where its image is.
  LeavingOut asked(canvas, {StepMark::PanelImage});
  return SpeedButton1Click(shown, decimalSeparator, scene, styles, asked);
}

RedrawResult RedrawTask(const TaskView& view, const SceneControls& controls, char decimalSeparator,
                        TScene& scene, const StyleSet& styles, Canvas& canvas) {
  const RedrawResult result =
      DrawTaskScene(view.revealed, controls, decimalSeparator, scene, styles, canvas);
  // When the scene was not drawn, the marks and lines are not drawn and the canvas is not flushed.
  if (result.outcome != RedrawOutcome::Drawn) return result;
  if (view.revealed) DrawMarks(canvas, scene, view, styles);
  DrawLines(canvas, view);
  // Flush comes last so that the ring, cross and lines appear together with the scene.
  canvas.Flush();
  return result;
}

}  // namespace foko
