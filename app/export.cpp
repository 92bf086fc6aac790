#include "app/export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <cstring>

#include "scene/painter_canvas.h"
#include "scene/qimage_canvas.h"
#include "scene/zoom_canvas.h"

namespace foko {
namespace {

constexpr const char* kTitle = "Фокорама";
// What ends the name of a double-size PNG, as icons for high-DPI screens.
constexpr const char* kDoubleMark = "@2x";
// Pixels of the picture per inch: a pixel of the screen it was drawn for.
constexpr double kPictureDpi = 96;
// Device pixels per inch of the PDF; text and lines are vectors anyway.
constexpr int kPdfDpi = 1200;

ExportResult Fail(std::string message) {
  return {false, std::move(message)};
}

// The redraw's own failure, as the user sees it in the window.
ExportResult FromRedraw(const RedrawResult& r) {
  switch (r.outcome) {
    case RedrawOutcome::Drawn:
      return {};
    case RedrawOutcome::InputError:
      return Fail("Рисунок не построен. " + r.message + ".");
    case RedrawOutcome::Fault:
      break;
  }
  return Fail(r.message);
}

void StartLike(Canvas& canvas, const Picture& picture) {
  canvas.pen = picture.pen;
  canvas.fill = picture.fill;
  canvas.font = picture.font;
}

// A canvas that draws nothing: a rehearsal that tells whether the picture
// can be drawn before anything is sent to a printer.
class NullCanvas : public Canvas {
 public:
  explicit NullCanvas(QSize size) : size_(size) {}
  int Width() const override { return size_.width(); }
  int Height() const override { return size_.height(); }
  void Line(Pixel, Pixel, Pixel, Pixel) override {}
  void SetPixel(Pixel, Pixel, TColor) override {}
  void Ellipse(Pixel, Pixel, Pixel, Pixel) override {}
  void Text(Pixel, Pixel, std::string_view) override {}

 protected:
  void FillWhite() override {}

 private:
  QSize size_;
};

// A usable scale: at least the area's size, at most what an image format
// can hold.
double SaneScale(const Picture& picture, double scale) {
  if (!(scale >= 1)) return 1;
  const double biggest = std::max(1, std::max(picture.size.width(), picture.size.height()));
  return std::min(scale, 30000 / biggest);
}

ExportResult DrawVectors(const Picture& picture, QPainter& painter) {
  PainterCanvas canvas(painter, picture.size);
  StartLike(canvas, picture);
  return FromRedraw(picture.draw(canvas));
}

QString Quoted(const QString& path) {
  return QStringLiteral("«") + QDir::toNativeSeparators(path) + QStringLiteral("»");
}

// Why a file could not be opened for writing, in the user's words.
QString OpenFailure(const QString& path) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (!folder.exists())
    return QStringLiteral("папка ") + Quoted(folder.filePath()) + QStringLiteral(" не существует");
  if (!folder.isDir()) return Quoted(folder.filePath()) + QStringLiteral(" — не папка");
  if (file.exists() && !file.isWritable()) return QStringLiteral("файл защищён от записи");
  if (!folder.isWritable())
    return QStringLiteral("нет прав на запись в папку ") + Quoted(folder.filePath());
  return QStringLiteral("файл не удаётся создать");
}

ExportResult SaveFailure(const QString& path, const QString& reason) {
  return Fail((QStringLiteral("Не удалось сохранить рисунок в файл ") + Quoted(path) +
               QStringLiteral(": ") + reason + QStringLiteral("."))
                  .toStdString());
}

}  // namespace

ExportResult RenderImage(const Picture& picture, QImage& out) {
  if (picture.pixelScale != 1) {
    ScaledCanvas canvas(picture.size.expandedTo(QSize(1, 1)), picture.pixelScale);
    StartLike(canvas, picture);
    const ExportResult r = FromRedraw(picture.draw(canvas));
    canvas.Flush();
    if (r.ok) out = canvas.image();
    return r;
  }
  QImageCanvas canvas(picture.size.expandedTo(QSize(1, 1)));
  StartLike(canvas, picture);
  const ExportResult r = FromRedraw(picture.draw(canvas));
  canvas.Flush();
  if (r.ok) out = canvas.image();
  return r;
}

ExportResult RenderSvg(const Picture& picture, QByteArray& out, double scale) {
  scale = SaneScale(picture, scale * picture.zoom);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  const QSizeF size = QSizeF(picture.size) * scale;
  svg.setSize(size.toSize());
  svg.setViewBox(QRectF(QPointF(0, 0), size));
  svg.setResolution(static_cast<int>(kPictureDpi));
  svg.setTitle(QString::fromUtf8(kTitle));
  svg.setDescription(QStringLiteral("Построение изображения в тонкой линзе"));
  QPainter painter;
  if (!painter.begin(&svg)) return Fail("Не удалось построить рисунок SVG.");
  painter.scale(scale, scale);
  const ExportResult r = DrawVectors(picture, painter);
  if (!painter.end() && r.ok) return Fail("Не удалось построить рисунок SVG.");
  if (!r.ok) return r;
  // The generator gives the size in millimetres, which viewers turn into
  // pixels at differing resolutions; in pixels it is the picture's own.
  static const QRegularExpression kSize(
      QStringLiteral("(<svg\\b[^>]*?\\bwidth=)\"[^\"]*\"(\\s+height=)\"[^\"]*\""));
  QString text = QString::fromUtf8(bytes);
  text.replace(
      kSize, QStringLiteral("\\1\"%1\"\\2\"%2\"").arg(svg.size().width()).arg(svg.size().height()));
  out = text.toUtf8();
  return r;
}

ExportResult RenderPdf(const Picture& picture, QByteArray& out, double scale) {
  scale = SaneScale(picture, scale * picture.zoom);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(kPdfDpi);
  pdf.setCreator(QString::fromUtf8(kTitle));
  pdf.setTitle(QString::fromUtf8(kTitle));
  // One page exactly the picture's size, without margins.
  const QSizeF points = QSizeF(picture.size) * (scale * 72 / kPictureDpi);
  pdf.setPageLayout(
      QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                  QPageLayout::Portrait, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&pdf)) return Fail("Не удалось построить документ PDF.");
  painter.scale(scale * kPdfDpi / kPictureDpi, scale * kPdfDpi / kPictureDpi);
  painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(picture.size)));
  const ExportResult r = DrawVectors(picture, painter);
  if (!painter.end() && r.ok) return Fail("Не удалось построить документ PDF.");
  if (r.ok) out = bytes;
  return r;
}

ExportResult PaintPicture(const Picture& picture, QPainter& painter, const QRectF& target) {
  const double w = std::max(1, picture.size.width()), h = std::max(1, picture.size.height());
  const double scale = std::min(target.width() / w, target.height() / h);
  if (!(scale > 0)) return Fail("Рисунку не хватает места на странице.");
  painter.save();
  // Centred across the page, at its top.
  painter.translate(target.left() + (target.width() - w * scale) / 2, target.top());
  painter.scale(scale, scale);
  painter.setClipRect(QRectF(0, 0, w, h));
  const ExportResult r = DrawVectors(picture, painter);
  painter.restore();
  return r;
}

ExportResult SavePicture(const Picture& picture, const QString& path, PictureFormat format) {
  // The whole document first: a picture that cannot be drawn leaves the
  // file system untouched.
  QByteArray bytes;
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Png2x: {
      Picture sized = picture;
      if (format == PictureFormat::Png2x) sized.pixelScale *= 2;
      QImage image;
      if (ExportResult r = RenderImage(sized, image); !r.ok) return r;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "png");
      if (!writer.write(image)) return Fail("Не удалось построить рисунок PNG.");
      break;
    }
    case PictureFormat::Svg:
      if (ExportResult r = RenderSvg(picture, bytes); !r.ok) return r;
      break;
    case PictureFormat::Pdf:
      if (ExportResult r = RenderPdf(picture, bytes); !r.ok) return r;
      break;
  }

  if (QFileInfo(path).isDir())
    return SaveFailure(path, QStringLiteral("на этом месте находится папка"));
  // Written beside the target and renamed over it once complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return SaveFailure(path, OpenFailure(path));
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return SaveFailure(path, QStringLiteral("не удалось записать данные, возможно, диск заполнен"));
  }
  if (!file.commit()) {
    if (file.error() == QFileDevice::RenameError)
      return SaveFailure(path, QStringLiteral("файл не удаётся заменить"));
    return SaveFailure(path, QStringLiteral("не удалось записать данные, возможно, диск заполнен"));
  }
  return {};
}

ExportResult PrintPicture(const Picture& picture, QPrinter& printer) {
  // Rehearse first, so that a picture that cannot be drawn does not start a
  // page.
  NullCanvas rehearsal(picture.size);
  StartLike(rehearsal, picture);
  if (ExportResult r = FromRedraw(picture.draw(rehearsal)); !r.ok) return r;

  const std::string failed =
      "Не удалось напечатать рисунок: принтер недоступен или не принял задание.";
  QPainter painter;
  if (!painter.begin(&printer)) return Fail(failed);
  const ExportResult r =
      PaintPicture(picture, painter, QRectF(0, 0, printer.width(), printer.height()));
  if (!r.ok) {
    printer.abort();
    painter.end();
    return r;
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error) return Fail(failed);
  return {};
}

PictureFormat FormatOfPath(const QString& path, PictureFormat fallback) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png"))
    return QFileInfo(path).completeBaseName().endsWith(QLatin1String(kDoubleMark),
                                                       Qt::CaseInsensitive)
               ? PictureFormat::Png2x
               : PictureFormat::Png;
  if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
  return fallback;
}

QString ExtensionOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Png2x:
      return QStringLiteral("png");
    case PictureFormat::Svg:
      return QStringLiteral("svg");
    case PictureFormat::Pdf:
      break;
  }
  return QStringLiteral("pdf");
}

QStringList PictureFilters() {
  return {QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)"),
          QStringLiteral("Документ PDF (*.pdf)"),
          QStringLiteral("Рисунок PNG вдвое крупнее (*@2x.png)")};
}

QString DefaultPictureName(bool diverging, PictureFormat format) {
  return PictureFileName(
      QStringLiteral("Фокорама — ") +
          (diverging ? QStringLiteral("рассеивающая линза") : QStringLiteral("собирающая линза")),
      format);
}

QString PictureFileName(QString baseName, PictureFormat format) {
  if (baseName.endsWith(QLatin1String(kDoubleMark), Qt::CaseInsensitive))
    baseName.chop(static_cast<qsizetype>(std::strlen(kDoubleMark)));
  if (format == PictureFormat::Png2x) baseName += QLatin1String(kDoubleMark);
  return baseName + QStringLiteral(".") + ExtensionOf(format);
}

}  // namespace foko
