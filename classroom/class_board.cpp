#include "classroom/class_board.h"

#include <algorithm>

#include "lesson/formula.h"
#include "lesson/predict.h"
#include "scene/primitives.h"

namespace foko {
namespace {

// The rows of the lines at the bottom, as a task's lines stand in «Проверь
// себя»: the last where the red line of a bad input stands, the others
// above it.
constexpr int kLastLineUp = kTaskLastLineUp;
constexpr int kLineStep = kTaskLineStep;
constexpr int kLinePointSize = kTaskLinePointSize;
constexpr TColor kHintColor = 0;           // black
constexpr TColor kNoticeColor = 0x0000C0;  // dark red

// Pixels of a point size at 96 dpi, as the canvases set the font.
int PixelsOf(int pointSize) {
  return std::max(1, (pointSize * 96 + 36) / 72);
}

// The drawing font's width of a text; bold letters are up to a tenth wider
// than the regular advances the width is taken from.
int32_t TextWidth(const std::string& text, int pointSize, bool bold) {
  const int32_t w = FormulaTextWidth(text, pointSize);
  return bold ? w + w / 10 + 1 : w;
}

// The largest point size, up to `wanted` pixels high, at which the text is
// no wider than `room`.
int FittingSize(const std::string& text, int wantedPixels, bool bold, int room) {
  int size = std::max(1, wantedPixels * 72 / 96);
  while (size > 6 && TextWidth(text, size, bold) > room) --size;
  return size;
}

std::string Count(int n) {
  return std::to_string(n);
}

void DrawLines(Canvas& c, const std::vector<std::string>& lines, bool hasNotice) {
  DrawTaskLines(c, lines, hasNotice ? kNoticeColor : kTaskQuestionColor, kTaskQuestionColor);
}

// The way in at the right of the last row, where it clears the keys' line.
void DrawCorner(Canvas& c, const ClassBoard& board, const std::string& keys) {
  const std::string corner = BoardCorner(board);
  const int32_t width = TextWidth(corner, kLinePointSize, false);
  const Pixel left = static_cast<Pixel>(c.Width()) - 8 - width;
  if (left < 8 + TextWidth(keys, kLinePointSize, false) + 24) return;
  c.fill = CanvasFill{0xFFFFFF, true};
  c.font = CanvasFont{kHintColor, false, kLinePointSize};
  c.Text(left, static_cast<Pixel>(c.Height()) - kLastLineUp, corner);
  c.fill.solid = false;
  c.font = CanvasFont{};
}

void DrawDots(Canvas& c, const TScene& s, const std::vector<RevealDot>& dots) {
  const CanvasPen pen = c.pen;
  const CanvasFill fill = c.fill;
  for (const RevealDot& dot : dots) {
    try {
      const Pixel x = PixelX(s, dot.at.x), y = PixelY(s, dot.at.y);
      const TColor color = dot.right ? kTaskRightColor : kTaskWrongColor;
      c.pen = CanvasPen{color, 1, PenStyle::psSolid};
      c.fill = CanvasFill{color, true};
      c.Ellipse(x - 5, y - 5, x + 6, y + 6);
    } catch (const DrawFault&) {
      // A tap beyond every pixel of this picture is not drawn.
    }
  }
  c.pen = pen;
  c.fill = fill;
}

void DrawJoin(Canvas& c, const ClassBoard& board) {
  c.Clear();
  const JoinLayout layout = LayOutJoin(board, c.Width(), c.Height());
  if (board.qr && layout.module > 0)
    DrawQrCode(c, *board.qr, layout.qrLeft, layout.qrTop, layout.module);
  for (const BoardText& t : layout.texts) {
    c.font = CanvasFont{0, t.bold, t.pointSize};
    c.Text(t.x, t.y, t.text);
  }
  c.font = CanvasFont{};
}

}  // namespace

JoinLayout LayOutJoin(const ClassBoard& board, int width, int height) {
  JoinLayout layout;
  // Room for the lines at the bottom, and a margin around everything.
  const int bottom = kLastLineUp + kLineStep * 2;
  const int margin = std::max(8, std::min(width, height) / 30);
  const int high = std::max(1, height - bottom - margin);
  if (board.qr) {
    // The quiet zone, four modules of white on each side, is part of the
    // code: a camera finds it by it.
    const int modules = board.qr->size + 8;
    const int side = std::min(high - margin, (width - 2 * margin) * 9 / 20);
    layout.module = std::max(0, side / modules);
    layout.qrSide = layout.module * modules;
    layout.qrLeft = margin + 4 * layout.module;
    layout.qrTop = margin + (high - margin - layout.qrSide) / 2 + 4 * layout.module;
  }
  const int left = margin + layout.qrSide + margin;
  const int room = std::max(1, width - left - margin);

  // The texts by their share of the height: the code the largest, then the
  // address, the count of those who came in, the words around them.
  struct Line {
    std::string text;
    int share;  // in tenths of a unit
    bool bold;
    bool words = false;  // the sentence around the address and the code
  };
  const std::vector<Line> lines = {
      {"Откройте на телефоне или компьютере", 9, false, true},
      {board.url, 14, true},
      {"или наведите камеру на QR-код", 9, false, true},
      {"и введите код занятия:", 9, false, true},
      {board.code, 30, true},
      {"Вошли в занятие: " + Count(board.joined), 12, false},
  };
  int shares = 0;
  for (const Line& l : lines) shares += l.share;
  // Each line takes 1.3 times its font's pixels.
  const int unit10 = std::max(1, (high - margin) * 100 / (shares * 13));  // a tenth, in pixels
  // One sentence in one size: the size its longest line fits at.
  int wordsSize = 0;
  for (const Line& l : lines)
    if (l.words) {
      const int size = FittingSize(l.text, l.share * unit10 / 10, l.bold, room);
      wordsSize = wordsSize == 0 ? size : std::min(wordsSize, size);
    }
  std::vector<BoardText> texts;
  Pixel total = 0;
  for (const Line& l : lines) {
    BoardText t;
    t.bold = l.bold;
    t.text = l.text;
    t.pointSize = l.words ? wordsSize : FittingSize(l.text, l.share * unit10 / 10, l.bold, room);
    texts.push_back(t);
    total += PixelsOf(t.pointSize) * 13 / 10;
  }
  Pixel y = margin + std::max<Pixel>(0, (high - margin - total) / 2);
  for (BoardText& t : texts) {
    t.x = left;
    t.y = y;
    y += PixelsOf(t.pointSize) * 13 / 10;
  }
  layout.texts = std::move(texts);
  return layout;
}

std::vector<std::string> BoardLines(const ClassBoard& board) {
  std::vector<std::string> lines;
  if (!board.notice.empty()) lines.push_back(board.notice);
  const std::string end = "Esc — закончить занятие.";
  switch (board.phase) {
    case BoardPhase::Join:
      lines.push_back(
          (board.taskBehind ? "Enter — вернуться к задаче, " : "Enter — первая задача, ") + end);
      break;
    case BoardPhase::Asking:
      lines.push_back("Задача " + Count(board.number) + ". Ответили " + Count(board.answered) +
                      " из " + Count(board.joined) + ".");
      lines.push_back("Enter — показать построение, " + end);
      break;
    case BoardPhase::Revealed: {
      const Tally& t = board.revealed.tally;
      // One line for the tally, so that with a notice the lines stay in the
      // band the chooser keeps free of the object's labels.
      lines.push_back("Задача " + Count(board.number) + ". Верно " + Count(t.right) + " из " +
                      Count(t.answered) + ".  Ответ «Изображения нет»: " + Count(t.saidNoImage) +
                      ". Не ответили: " + Count(t.notAnswered) + ".");
      lines.push_back("Enter — следующая задача, " + end);
      break;
    }
  }
  return lines;
}

std::string BoardCorner(const ClassBoard& board) {
  return "Адрес: " + board.url + "   Код: " + board.code;
}

RedrawResult ClassBoardPicture::Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                                     PictureFacts& facts) const {
  // Never the whole scene with its panel: the formula would tell the answer.
  facts.wholeScene = false;
  const std::vector<std::string> lines = BoardLines(board_);
  if (board_.phase == BoardPhase::Join) {
    DrawJoin(canvas, board_);
    DrawLines(canvas, lines, !board_.notice.empty());
    canvas.Flush();
    return {};
  }
  const bool revealed = board_.phase == BoardPhase::Revealed;
  const RedrawResult result =
      DrawTaskScene(revealed, board_.task, picture.decimalSeparator, scene, picture.styles, canvas);
  if (result.outcome != RedrawOutcome::Drawn) return result;
  if (revealed) {
    DrawDots(canvas, scene, board_.revealed.dots);
    // Over the dots, so that the image stays in sight among them.
    DrawImageRing(canvas, scene, board_.task.SpeedButton3Down, picture.styles);
  }
  DrawLines(canvas, lines, !board_.notice.empty());
  DrawCorner(canvas, board_, lines.back());
  canvas.Flush();
  return result;
}

}  // namespace foko
