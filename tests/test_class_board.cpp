// The projector's board of a class session on the recording canvas: the way
// in large and clear of the code, the question with the live count, the
// reveal with the taps as dots and the tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classroom/class_board.h"
#include "classroom/lan_address.h"
#include "lesson/formula.h"
#include "lesson/predict.h"
#include "scene/primitives.h"
#include "tests/support/class_fixture.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

using testing::kStartImage;
using testing::StartTask;

constexpr const char* kUrl = "http://192.168.100.200:8765/";

ClassBoard Board(BoardPhase phase) {
  ClassBoard b;
  b.phase = phase;
  b.url = kUrl;
  b.code = "4821";
  b.qr = MakeQrCode(SessionJoinUrl(kUrl, b.code));
  b.joined = 25;
  b.number = 3;
  b.task = StartTask().controls;
  b.answered = 12;
  return b;
}

std::vector<std::string> TextsOf(const RecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const CanvasCall& call : canvas.Of(CanvasCall::kText)) texts.push_back(call.text);
  return texts;
}

RecordingCanvas Drawn(const ClassBoard& board, int width = 920, int height = 420) {
  RecordingCanvas canvas(width, height);
  LessonPicture picture;
  TScene scene;
  PictureFacts facts;
  const RedrawResult r = ClassBoardPicture(board).Draw(picture, scene, canvas, facts);
  EXPECT_EQ(r.outcome, RedrawOutcome::Drawn);
  EXPECT_FALSE(facts.wholeScene) << "the formula would give the answer away";
  return canvas;
}

// On the window's smallest area and on a projector's, the code with its
// quiet zone is inside the area and clear of every text, the modules are
// at least four pixels (a phone reads them from the back of the room),
// every text fits, and the code's digits are the largest.
TEST(ClassBoard, TheWayInFitsAndTheQrCodeStaysClear) {
  struct Row {
    const char* name;
    int width, height;
    int leastModule;
  };
  const Row rows[] = {
      {"the smallest window", 840, 420, 6},
      {"a projector, full screen", 1900, 980, 14},
      {"a window taller than wide", 700, 900, 4},
  };
  const ClassBoard board = Board(BoardPhase::Join);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const JoinLayout layout = LayOutJoin(board, row.width, row.height);
    EXPECT_GE(layout.module, row.leastModule);
    const Pixel quiet = 4 * layout.module;
    const Pixel left = layout.qrLeft - quiet, top = layout.qrTop - quiet;
    const Pixel right = left + layout.qrSide, bottom = top + layout.qrSide;
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, row.width);
    EXPECT_LE(bottom, row.height - 24) << "above the keys' line";
    int largest = 0;
    std::string largestText;
    for (const BoardText& t : layout.texts) {
      // The regular font's advances, and a tenth more for bold letters.
      const int32_t regular = FormulaTextWidth(t.text, t.pointSize);
      const int32_t width = t.bold ? regular * 11 / 10 : regular;
      EXPECT_GE(t.x, right) << t.text << ": beside the code's quiet zone";
      EXPECT_LE(t.x + width, row.width) << t.text;
      EXPECT_GE(t.y, 0) << t.text;
      EXPECT_GE(t.pointSize, 10) << t.text << ": readable from the back";
      if (t.pointSize > largest) largest = t.pointSize, largestText = t.text;
    }
    EXPECT_EQ(largestText, "4821");
    // The sentence around the address and the code reads as one, in one size.
    std::vector<int> sentence;
    for (const BoardText& t : layout.texts)
      if (t.text.find("Откройте") == 0 || t.text.find("или наведите") == 0 ||
          t.text.find("и введите") == 0)
        sentence.push_back(t.pointSize);
    ASSERT_EQ(sentence.size(), 3u);
    EXPECT_EQ(sentence[0], sentence[1]);
    EXPECT_EQ(sentence[1], sentence[2]);
  }
}

TEST(ClassBoard, TheWayInShowsAddressCodeAndCount) {
  const RecordingCanvas canvas = Drawn(Board(BoardPhase::Join));
  const std::vector<std::string> texts = TextsOf(canvas);
  for (const char* want :
       {kUrl, "4821", "Вошли в занятие: 25", "Enter — первая задача, Esc — закончить занятие."})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  // The modules as black rows of pixels.
  int black = 0;
  for (const CanvasCall& call : canvas.Of(CanvasCall::kLine))
    if (call.pen.color == 0) ++black;
  EXPECT_GT(black, 100);
  // Over a task (the way in again) Enter goes back to it.
  ClassBoard again = Board(BoardPhase::Join);
  again.taskBehind = true;
  EXPECT_EQ(TextsOf(Drawn(again)).back(), "Enter — вернуться к задаче, Esc — закончить занятие.");
}

// A task's question: what «Проверь себя» asks, the count of answers, and the
// way in at the corner; nothing of the image, no dot.
TEST(ClassBoard, TheQuestionWithTheLiveCount) {
  const RecordingCanvas canvas = Drawn(Board(BoardPhase::Asking));
  RecordingCanvas question(920, 420);
  TScene scene;
  DrawTaskScene(false, StartTask().controls, ',', scene, DefaultStyles, question);
  ASSERT_GT(canvas.calls.size(), question.calls.size());
  for (size_t i = 0; i < question.calls.size(); ++i) {
    EXPECT_EQ(canvas.calls[i].kind, question.calls[i].kind) << i;
    EXPECT_EQ(canvas.calls[i].text, question.calls[i].text) << i;
  }
  EXPECT_TRUE(canvas.Of(CanvasCall::kEllipse).size() == question.Of(CanvasCall::kEllipse).size())
      << "no ring, no dot";
  const std::vector<std::string> texts = TextsOf(canvas);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 3], "Задача 3. Ответили 12 из 25.");
  EXPECT_EQ(texts[texts.size() - 2], "Enter — показать построение, Esc — закончить занятие.");
  EXPECT_EQ(texts.back(), std::string("Адрес: ") + kUrl + "   Код: 4821");
}

// After the reveal: each tap a dot in its verdict's colour where it was
// tapped, the image ringed over them, and the tally.
TEST(ClassBoard, TheRevealShowsEveryTapAndTheTally) {
  ClassBoard board = Board(BoardPhase::Revealed);
  board.revealed.tally = Tally{25, 20, 14, 3, 5};
  board.revealed.dots = {{kStartImage, true}, {ScenePoint{2, 3}, false}};
  const RecordingCanvas canvas = Drawn(board);
  std::vector<CanvasCall> ellipses = canvas.Of(CanvasCall::kEllipse);
  ASSERT_GE(ellipses.size(), 3u);
  const CanvasCall ring = ellipses.back();
  const CanvasCall right = ellipses[ellipses.size() - 3], wrong = ellipses[ellipses.size() - 2];
  // The lens centre at (460, 210), k = 10.
  auto centre = [](const CanvasCall& e) {
    return std::pair<Pixel, Pixel>{(e.x1 + e.x2 - 1) / 2, (e.y1 + e.y2 - 1) / 2};
  };
  EXPECT_EQ(centre(right), (std::pair<Pixel, Pixel>{535, 285}));
  EXPECT_EQ(centre(wrong), (std::pair<Pixel, Pixel>{480, 180}));
  EXPECT_EQ(right.fill, (CanvasFill{kTaskRightColor, true}));
  EXPECT_EQ(wrong.fill, (CanvasFill{kTaskWrongColor, true}));
  EXPECT_EQ(centre(ring), (std::pair<Pixel, Pixel>{535, 285}));
  EXPECT_FALSE(ring.fill.solid) << "a ring, drawn last";
  const std::vector<std::string> texts = TextsOf(canvas);
  for (const char* want : {"Задача 3. Верно 14 из 20.  Ответ «Изображения нет»: 3. Не ответили: 5.",
                           "Enter — следующая задача, Esc — закончить занятие.", "a2 = 7,50"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
}

// Whatever the phase, with a notice too, the lines stay in the rows the
// task chooser keeps free of the object and its labels.
TEST(ClassBoard, TheLinesStayInTheTasksBand) {
  for (const BoardPhase phase : {BoardPhase::Join, BoardPhase::Asking, BoardPhase::Revealed}) {
    ClassBoard board = Board(phase);
    board.notice = "Задачу нельзя показать на этом рисунке";
    EXPECT_LE(BoardLines(board).size(), static_cast<size_t>(kMaxTaskLines))
        << static_cast<int>(phase);
  }
}

// The corner stays off a line it would cover (a narrow window).
TEST(ClassBoard, TheCornerGivesWayToTheKeys) {
  const std::vector<std::string> narrow = TextsOf(Drawn(Board(BoardPhase::Asking), 560, 420));
  EXPECT_EQ(narrow.back(), "Enter — показать построение, Esc — закончить занятие.");
}

}  // namespace
}  // namespace foko
