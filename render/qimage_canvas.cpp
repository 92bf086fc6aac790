/*
 * A QImage canvas: PixelCanvas writes lines into its raw pixels, while a QPainter, made on first
 * use, draws ellipses, texts and band fills. Clearing leaves rows pending white, and each drawing
 * call writes the rows it touches before painting on them. The ink map records where the image may
 * not be white. image(), Ink() and Flush() write every pending row and end the painter, so callers
 * see finished pixels.
 */
#include "render/qimage_canvas.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

#include "raster/text_cut.h"
#include "render/image_memory.h"
#include "render/qt_style.h"
#include "scene/clip.h"

namespace foko {

QImageCanvas::QImageCanvas(QSize size) : image_(NewPictureImage(size, QImage::Format_RGB32)) {
  ink_.Reset(image_.width(), image_.height());
  CoverAll(kWhite);
}

QImageCanvas::~QImageCanvas() {
  // The painter works on image_, so it must end before image_ is destroyed.
  painter_.reset();
}

void QImageCanvas::Resize(QSize size) {
  // End the painter before image_ is replaced, since it still points at the old image.
  painter_.reset();
  image_ = NewPictureImage(size, QImage::Format_RGB32);
  spare_ = QImage();
  ink_.Reset(image_.width(), image_.height());
  CoverAll(kWhite);
}

void QImageCanvas::SetPicture(const QImage& picture) {
  // A picture of another size or format is ignored.
  if (picture.size() != image_.size() || picture.format() != image_.format()) return;
  painter_.reset();
  AdoptPicture(picture, image_, ink_, spare_, spareInk_);
  // The adopted picture is already finished, so white rows still pending from before must not be
  // written over it.
  DropPendingRows();
}

const QImage& QImageCanvas::image() const {
  WriteRows(0, image_.height() - 1);
  painter_.reset();
  return image_;
}

const InkMap& QImageCanvas::Ink() const {
  image();  // the pending rows written, and marked where they are ink
  return ink_;
}

QPainter& QImageCanvas::Painter() const {
  if (!painter_) {
    painter_.emplace(&image_);
    // A new painter starts with a default font, so Text must set its font again.
    painterFont_.reset();
  }
  return *painter_;
}

void QImageCanvas::Flush() {
  WriteRows(0, Height() - 1);
  painter_.reset();
}

void TakeUnsharedBuffer(QImage& image, InkMap& ink, QImage& spare, InkMap& spareInk) {
  // Drawing in place is only done when no other QImage shares this data, so a kept picture is
  // never copied.
  if (image.isDetached()) return;
  // The spare is reused only if it has the same size and nobody shares it any more.
  if (spare.size() != image.size() || !spare.isDetached()) {
    spare = NewPictureImage(image.size(), image.format());
    spareInk.Reset(spare.width(), spare.height());
  }
  std::swap(image, spare);
  std::swap(ink, spareInk);
}

void AdoptPicture(const QImage& picture, QImage& image, InkMap& ink, QImage& spare,
                  InkMap& spareInk) {
  // A picture that is the spare buffer swaps back together with its ink map. If it is image
  // itself, the map already fits. Any other picture's ink is unknown, so the map is reset.
  if (picture.constBits() == spare.constBits()) {
    std::swap(image, spare);
    std::swap(ink, spareInk);
  } else if (picture.constBits() != image.constBits()) {
    ink.Reset(image.width(), image.height());
  }
  image = picture;
}

void QImageCanvas::FillWhite() {
  painter_.reset();
  TakeUnsharedBuffer(image_, ink_, spare_, spareInk_);
  // Pending white: each row is written by whitening what was drawn on it.
  CoverAll(kWhite);
}

PixelCanvas::Raster QImageCanvas::Pixels() const {
  uchar* bits = image_.bits();
  return Raster{bits, image_.bytesPerLine(), image_.width(), image_.height()};
}

uint32_t QImageCanvas::Stored(TColor color) const {
  return ToQColor(color).rgb();
}

void QImageCanvas::FillBand(const Raster& r, int64_t top, int64_t end, uint32_t pixel) const {
  // Qt's own fill is faster than a loop of ours.
  Painter().fillRect(
      QRect(0, static_cast<int>(top), static_cast<int>(r.width), static_cast<int>(end - top)),
      QColor::fromRgb(pixel));
}

void QImageCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  if (!EllipseMayShow(left, top, right, bottom, Width(), Height())) return;
  // Rows from one above to one below the box are written first, so pending white cannot later
  // cover the ellipse.
  WriteRows(top - 1, bottom + 1);
  QPainter& p = Painter();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(pen.color), 0));
  if (fill.solid)
    p.setBrush(ToQColor(fill.color));
  else
    p.setBrush(Qt::NoBrush);
  ink_.Mark(left - 1, top - 1, right, bottom);
  // The platform fills up to but not including the right and bottom edges.
  p.drawEllipse(QRect(static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(right - left - 1), static_cast<int>(bottom - top - 1)));
}

void QImageCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  if (!TextMayShow(x, y)) return;
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QPainter& p = Painter();
  // The painter's font is set only when the canvas font has changed: most
  // texts of a redraw share one font, and a new QFont is looked up again.
  if (!painterFont_ || *painterFont_ != font) {
    p.setFont(DrawingFont(font));
    painterFont_ = font;
    // The reach is measured in the painter's actual font, including its letter spacing.
    reach_.SetFont(p.font());
  }
  const QFontMetrics fm = p.fontMetrics();
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // Characters are kept only while they fit in the width from x to the right edge.
  s.truncate(static_cast<qsizetype>(KeptCharacters(
      static_cast<size_t>(s.size()), Width() - ix,
      [&](size_t i) { return fm.horizontalAdvance(s.at(static_cast<qsizetype>(i))); })));
  // Glyphs stay well within a line height of their box.
  const int h = fm.height();
  WriteRows(iy - h, iy + 2 * h);
  const double reach = std::min(reach_.Advance(s), static_cast<double>(Width()));
  // With h = 15, x = 100 and a reach of 40, the marked columns are 85 to 155 and the rows run from
  // y−15 to y+30.
  ink_.Mark(static_cast<int64_t>(ix) - h, static_cast<int64_t>(iy) - h,
            static_cast<int64_t>(ix) + static_cast<int64_t>(std::ceil(reach)) + h,
            static_cast<int64_t>(iy) + 2 * h);
  if (fill.solid)
    p.fillRect(QRect(ix, iy, fm.horizontalAdvance(s), fm.height()), ToQColor(fill.color));
  p.setPen(ToQColor(font.color));
  p.drawText(QPoint(ix, iy + fm.ascent()), s);
}

}  // namespace foko
