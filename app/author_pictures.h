// The pictures of the window about the program, drawn by the program itself
// so that it needs no image files.
#pragma once

#include <QImage>
#include <array>

namespace foko {

inline constexpr int AuthorPictureWidth = 205;
inline constexpr int AuthorPictureHeight = 256;

// Seven pictures. Image1, Image6 and Image7 are the 205 × 256 pictures the
// window shows; Image2 to Image5 are blank 32 × 32 ones that nothing shows.
class PictureStore {
 public:
  PictureStore();
  // number is 1 to 7.
  const QImage& Image(int number) const;

 private:
  std::array<QImage, 7> images_;
};

}  // namespace foko
