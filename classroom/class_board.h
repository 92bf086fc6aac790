// What the projector shows during a class session. Before the first task
// (and whenever the teacher asks for it again) the way in: the address, its
// QR code, the session's code and how many students have joined, large
// enough to read and scan from the back of the room. Then each task as a
// question with the live count of answers, and after the reveal the
// construction with every student's tap as a dot (no names) and the tally.
// Plain drawing on the program's canvas, so the picture copies, saves and
// prints like any other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classroom/qr_code.h"
#include "classroom/session.h"
#include "lesson/picture.h"
#include "scene/controls.h"

namespace foko {

enum class BoardPhase {
  Join,      // the way in, instead of any task
  Asking,    // a task open to answers
  Revealed,  // its construction, the dots and the tally
};

struct ClassBoard {
  BoardPhase phase = BoardPhase::Join;
  std::string url;           // the address as written: http://HOST:PORT/
  std::string code;          // the session's four digits
  std::optional<QrCode> qr;  // of the address with the code (SessionJoinUrl)
  int joined = 0;
  // Whether a task is open behind the way in (the keys' line says so).
  bool taskBehind = false;
  // The task: its number, the controls it was set with, and the answers
  // counted so far.
  int number = 0;
  SceneControls task;
  int answered = 0;
  // After the reveal: the tally and the taps.
  RevealResult revealed;
  // Something about the network the teacher should know (connections
  // refused at the limit); empty when nothing.
  std::string notice;
};

// A text on the way in: top-left corner, size and weight.
struct BoardText {
  Pixel x = 0, y = 0;
  int pointSize = 10;
  bool bold = false;
  std::string text;
};

// The way in laid out on an area of width × height picture pixels: the QR
// code on the left (its quiet zone included in `qrSide`), the texts beside
// it, each as large as the area allows and no wider than the room beside
// the code.
struct JoinLayout {
  Pixel qrLeft = 0, qrTop = 0;  // the top-left module
  int module = 0;               // pixels a module, 0: no code drawn
  int qrSide = 0;               // pixels of the code with its quiet zone
  std::vector<BoardText> texts;
};
JoinLayout LayOutJoin(const ClassBoard& board, int width, int height);

// The lines at the bottom of the picture, last the keys.
std::vector<std::string> BoardLines(const ClassBoard& board);
// The corner line that keeps the way in in sight during a task.
std::string BoardCorner(const ClassBoard& board);

class ClassBoardPicture : public PictureMode {
 public:
  explicit ClassBoardPicture(ClassBoard board) : board_(std::move(board)) {}
  // The task's scene is drawn from the board's own controls, so the
  // projector shows what the students' phones show.
  RedrawResult Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                    PictureFacts& facts) const override;

 private:
  ClassBoard board_;
};

}  // namespace foko
