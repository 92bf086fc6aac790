// The small modal window about the program that the hidden key sequence
// opens: a picture that changes on each click beside a text about the
// program.
#pragma once

#include <QDialog>

#include "app/author_pictures.h"

class QLabel;
class QPlainTextEdit;

namespace foko {

inline constexpr int AuthorTextWidth = 250;

// The store's picture that goes with AuthorPictureNumber 1, 2 or 3.
int StoreImageOf(int authorPictureNumber);

class AuthorWindow : public QDialog {
  Q_OBJECT

 public:
  // pictureNumber is the program's AuthorPictureNumber, which goes on
  // counting across openings; it must outlive the window.
  AuthorWindow(int& pictureNumber, QWidget* parent);

  // Shows the next of the three pictures.
  void NextAuthorPicture();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int& pictureNumber_;
  PictureStore store_;  // built and destroyed with the window
  QLabel* image_;
  QPlainTextEdit* text_;
};

}  // namespace foko
