#include "app/author_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace foko {
namespace {

constexpr int W = AuthorPictureWidth;
constexpr int H = AuthorPictureHeight;

// Paints on a 32-bit canvas and hands back the 24-bit picture.
QImage Draw(int width, int height, const std::function<void(QPainter&)>& paint) {
  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p);
  }
  return canvas.convertToFormat(QImage::Format_RGB888);
}

void Background(QPainter& p, QColor top, QColor bottom) {
  QLinearGradient fill(0, 0, 0, H);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.fillRect(QRect(0, 0, W, H), fill);
}

void Title(QPainter& p, const QString& text, QColor color) {
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPixelSize(17);
  font.setItalic(true);
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRect(0, H - 34, W, 26), Qt::AlignCenter, text);
}

void Arrowhead(QPainter& p, QPointF tip, QPointF from, QColor color) {
  const QPointF d = tip - from;
  const double len = std::hypot(d.x(), d.y());
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  const QPolygonF head{tip, tip - 7 * u + 3 * n, tip - 7 * u - 3 * n};
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(head);
}

// A biconvex lens standing on the axis.
QPainterPath LensPath(double x, double top, double bottom, double bulge) {
  const double mid = (top + bottom) / 2;
  QPainterPath lens(QPointF(x, top));
  lens.quadTo(QPointF(x + 2 * bulge, mid), QPointF(x, bottom));
  lens.quadTo(QPointF(x - 2 * bulge, mid), QPointF(x, top));
  return lens;
}

void Glass(QPainter& p, const QPainterPath& shape, QColor edge) {
  const QRectF box = shape.boundingRect();
  QLinearGradient fill(box.topLeft(), box.topRight());
  fill.setColorAt(0, QColor(190, 225, 250, 200));
  fill.setColorAt(0.5, QColor(235, 248, 255, 220));
  fill.setColorAt(1, QColor(170, 210, 240, 200));
  p.setBrush(fill);
  p.setPen(QPen(edge, 1.5));
  p.drawPath(shape);
}

// Parallel rays through a converging lens meet in its focus.
QImage LensPicture() {
  return Draw(W, H, [](QPainter& p) {
    Background(p, QColor(246, 250, 253), QColor(218, 232, 245));
    const double axis = 118, lensX = 72, focusX = 150;
    p.setPen(QPen(QColor(120, 135, 150), 1, Qt::DashLine));
    p.drawLine(QPointF(0, axis), QPointF(W, axis));

    const QColor ray(226, 128, 24);
    for (const double d : {-64.0, -32.0, 0.0, 32.0, 64.0}) {
      const double y = axis + d;
      // Beyond the focus the ray goes on along the same line.
      const double endY = axis - d * (W - focusX) / (focusX - lensX);
      p.setPen(QPen(ray, 1.6));
      p.drawLine(QPointF(0, y), QPointF(lensX, y));
      p.drawLine(QPointF(lensX, y), QPointF(W, endY));
      Arrowhead(p, QPointF(34, y), QPointF(0, y), ray);
    }
    Glass(p, LensPath(lensX, axis - 82, axis + 82, 14), QColor(50, 110, 170));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(focusX, axis), 3.5, 3.5);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(150, 30, 30));
    p.drawText(QPointF(focusX - 4, axis + 20), QStringLiteral("F"));
    Title(p, QStringLiteral("Собирающая линза"), QColor(40, 70, 110));
  });
}

// White light split by a prism into its colours.
QImage PrismPicture() {
  return Draw(W, H, [](QPainter& p) {
    Background(p, QColor(30, 38, 56), QColor(12, 16, 26));
    const QPointF apex(98, 46), left(40, 168), right(156, 168);
    const auto on = [](QPointF a, QPointF b, double t) { return a + (b - a) * t; };
    const QPointF in = on(left, apex, 0.45);
    const QPointF outRed = on(apex, right, 0.38), outViolet = on(apex, right, 0.60);

    // Incoming beam, then the slightly widening beam inside the glass.
    p.setPen(QPen(QColor(255, 255, 255, 235), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 150), in);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPolygon(QPolygonF{in, outRed, outViolet});

    // The fan of colours, red bent least and violet most.
    constexpr int bands = 48;
    const double topEnd = 96, bottomEnd = 226;
    for (int k = 0; k < bands; ++k) {
      const double t0 = double(k) / bands, t1 = double(k + 1) / bands;
      QColor colour = QColor::fromHsvF(0.78 * t0, 0.85, 1.0);
      colour.setAlpha(215);
      p.setBrush(colour);
      p.drawPolygon(QPolygonF{on(outRed, outViolet, t0), on(outRed, outViolet, t1),
                              QPointF(W, topEnd + (bottomEnd - topEnd) * t1),
                              QPointF(W, topEnd + (bottomEnd - topEnd) * t0)});
    }

    QPainterPath prism;
    prism.addPolygon(QPolygonF{apex, right, left, apex});
    QLinearGradient glass(left, right);
    glass.setColorAt(0, QColor(200, 220, 255, 55));
    glass.setColorAt(1, QColor(255, 255, 255, 25));
    p.setBrush(glass);
    p.setPen(QPen(QColor(230, 240, 255, 200), 1.5));
    p.drawPath(prism);
    Title(p, QStringLiteral("Призма"), QColor(220, 228, 245));
  });
}

// The eye's lens forms an inverted image of an arrow on the retina.
QImage EyePicture() {
  return Draw(W, H, [](QPainter& p) {
    Background(p, QColor(252, 248, 240), QColor(238, 226, 206));
    const QPointF centre(128, 112);
    const double r = 62, axis = centre.y();

    // Eyeball with the cornea bulging in front, and the retina on the back wall.
    QPainterPath ball;
    ball.addEllipse(centre, r, r);
    const QPointF corneaCentre(centre.x() - r + 16, axis);
    QPainterPath cornea;
    cornea.addEllipse(corneaCentre, 24, 24);
    QRadialGradient white(centre, r);
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(236, 230, 226));
    p.setBrush(white);
    p.setPen(QPen(QColor(120, 100, 90), 1.5));
    p.drawPath(ball.united(cornea));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(205, 80, 80), 4, Qt::SolidLine, Qt::FlatCap));
    const QRectF wall(centre.x() - r + 3, centre.y() - r + 3, 2 * r - 6, 2 * r - 6);
    p.drawArc(wall, -55 * 16, 110 * 16);
    // The iris, in front of the lens.
    p.setPen(QPen(QColor(120, 80, 45), 4, Qt::SolidLine, Qt::FlatCap));
    const double irisX = corneaCentre.x() - 3;
    p.drawLine(QPointF(irisX, axis - 35), QPointF(irisX, axis - 24));
    p.drawLine(QPointF(irisX, axis + 24), QPointF(irisX, axis + 35));

    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.drawLine(QPointF(0, axis), QPointF(W, axis));

    // The object arrow and two rays from its tip to the image's tip.
    const double lensX = corneaCentre.x() + 4;
    const QPointF tip(16, axis - 40);
    const QPointF imageTip(centre.x() + r - 4, axis + 14);
    const QColor ray(40, 120, 200);
    p.setPen(QPen(QColor(40, 120, 60), 2.5));
    p.drawLine(QPointF(tip.x(), axis), tip);
    Arrowhead(p, tip + QPointF(0, -1), QPointF(tip.x(), axis), QColor(40, 120, 60));
    for (const double lensY : {axis - 17, axis + 17}) {
      p.setPen(QPen(ray, 1.3));
      p.drawLine(tip, QPointF(lensX, lensY));
      p.drawLine(QPointF(lensX, lensY), imageTip);
    }
    Glass(p, LensPath(lensX, axis - 26, axis + 26, 8), QColor(70, 110, 150));
    p.setPen(QPen(QColor(40, 120, 60), 2.5));
    p.drawLine(QPointF(imageTip.x(), axis), imageTip);

    Title(p, QStringLiteral("Глаз"), QColor(110, 70, 50));
  });
}

}  // namespace

PictureStore::PictureStore() {
  images_[0] = LensPicture();
  // Image2 to Image5 are kept for their numbers only: nothing shows them.
  for (int i = 1; i <= 4; ++i) {
    images_[i] = QImage(32, 32, QImage::Format_RGB888);
    images_[i].fill(Qt::white);
  }
  images_[5] = PrismPicture();
  images_[6] = EyePicture();
}

const QImage& PictureStore::Image(int number) const {
  return images_.at(static_cast<size_t>(number - 1));
}

}  // namespace foko
