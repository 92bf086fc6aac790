#include "output/export.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cmath>
#include <cstring>

#include "render/painter_canvas.h"
#include "render/qimage_canvas.h"
#include "render/qt_program.h"
#include "render/zoom_canvas.h"
#include "util/excerpt.h"
#include "util/files.h"

namespace foko {
namespace {

// Pixels of the picture per inch: a pixel of the screen it was drawn for.
constexpr double kPictureDpi = 96;
// Device pixels per inch of the PDF; text and lines are vectors anyway.
constexpr int kPdfDpi = 1200;

ExportResult Fail(std::string message) {
  return {false, std::move(message)};
}

// The redraw's own failure: the red line the window shows for it.
ExportResult FromRedraw(const RedrawResult& r) {
  if (r.outcome == RedrawOutcome::Drawn) return {};
  return Fail("Рисунок не построен. " + r.message + ".");
}

void StartLike(Canvas& canvas, const Picture& picture) {
  canvas.pen = picture.pen;
  canvas.fill = picture.fill;
  canvas.font = picture.font;
}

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

}  // namespace

Picture PictureOf(const LessonPicture& lesson, QSize size, double pixelScale, const TScene& from,
                  LessonDrawing draw) {
  Picture picture;
  picture.size = size;
  picture.pixelScale = pixelScale;
  picture.zoom = lesson.zoom / 100.0;
  // A copy of the picture and the scene: drawing it changes nothing of
  // whoever made it.
  if (!draw)
    draw = [](const LessonPicture& l, Canvas& c, const TScene& s) {
      return DrawLessonPicture(l, c, s);
    };
  picture.draw = [lesson, from, draw = std::move(draw)](Canvas& canvas) {
    try {
      return draw(lesson, canvas, from).result;
    } catch (const std::exception& e) {
      return RedrawResult{RedrawOutcome::Fault, FaultLine(e, from)};
    }
  };
  return picture;
}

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

ExportResult CopyPicture(const Picture& picture) {
  QImage image;
  if (ExportResult r = RenderImage(picture, image); !r.ok) return r;
  auto* data = new QMimeData;
  data->setImageData(image);
  // Programs that take vectors get lines and text rather than pixels.
  QByteArray svg;
  if (RenderSvg(picture, svg).ok) data->setData(QStringLiteral("image/svg+xml"), svg);
  QGuiApplication::clipboard()->setMimeData(data);
  return {};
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
  svg.setTitle(AppTitle());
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
  pdf.setCreator(AppTitle());
  pdf.setTitle(AppTitle());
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

// The formats a picture is saved in. The id's values are named here only.
enum class PictureFormat : int { Png, Svg, Pdf, Png2x };

namespace {

ExportResult PngDocument(const Picture& picture, QByteArray& bytes) {
  QImage image;
  if (ExportResult r = RenderImage(picture, image); !r.ok) return r;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return Fail("Не удалось построить рисунок PNG.");
  return {};
}

// The pixels of an image of the picture (RenderImage).
QSize ImagePixels(const Picture& picture) {
  const QSize size = picture.size.expandedTo(QSize(1, 1));
  if (picture.pixelScale == 1) return size;
  return QSize(DevicePixels(size.width(), picture.pixelScale),
               DevicePixels(size.height(), picture.pixelScale));
}

// The size of an SVG or PDF document of the picture, in pixels of 1/96 inch.
QSize VectorPixels(const Picture& picture) {
  return (QSizeF(picture.size) * SaneScale(picture, picture.zoom)).toSize();
}

Picture Doubled(Picture picture) {
  picture.pixelScale *= 2;
  return picture;
}

struct FormatRow {
  PictureFormat id;
  const char* extension;    // lower case, without the dot
  const char* mark;         // what ends the name before the dot, or ""
  const char* description;  // the file dialog adds the name's pattern
  // The whole file, drawn at the area's size.
  ExportResult (*document)(const Picture& picture, QByteArray& bytes);
  // Its size in pixels, and how many times the picture's device pixels that
  // is in each direction.
  QSize (*pixels)(const Picture& picture);
  int magnification;
};

// In the order the save dialog offers them.
constexpr FormatRow kFormats[] = {
    {PictureFormat::Png, "png", "", "Рисунок PNG", PngDocument, ImagePixels, 1},
    {PictureFormat::Svg, "svg", "", "Рисунок SVG",
     [](const Picture& picture, QByteArray& bytes) { return RenderSvg(picture, bytes); },
     VectorPixels, 1},
    {PictureFormat::Pdf, "pdf", "", "Документ PDF",
     [](const Picture& picture, QByteArray& bytes) { return RenderPdf(picture, bytes); },
     VectorPixels, 1},
    // Twice the screen's size in each direction, for worksheets; named like
    // the icons of high-DPI screens.
    {PictureFormat::Png2x, "png", "@2x", "Рисунок PNG, увеличенный вдвое",
     [](const Picture& picture, QByteArray& bytes) { return PngDocument(Doubled(picture), bytes); },
     [](const Picture& picture) { return ImagePixels(Doubled(picture)); }, 2},
};

const FormatRow& RowOf(PictureFormat format) {
  for (const FormatRow& row : kFormats)
    if (row.id == format) return row;
  return kFormats[0];
}

// The row whose extension suffix is, in any case; null for none.
const FormatRow* RowOfSuffix(const QString& suffix) {
  const QString lower = suffix.toLower();
  for (const FormatRow& row : kFormats)
    if (lower == QLatin1String(row.extension)) return &row;
  return nullptr;
}

// The row a file name asks for: by its extension, and by its mark where a
// format has one ("a@2x.png"); null for none.
const FormatRow* RowOfPath(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().toLower(), base = info.completeBaseName();
  const FormatRow* plain = nullptr;
  for (const FormatRow& row : kFormats) {
    if (suffix != QLatin1String(row.extension)) continue;
    const QLatin1String mark(row.mark);
    if (mark.size() == 0) {
      if (!plain) plain = &row;
    } else if (base.endsWith(mark, Qt::CaseInsensitive)) {
      return &row;
    }
  }
  return plain;
}

// "Рисунок PNG (*.png)", "Рисунок PNG, увеличенный вдвое (*@2x.png)".
QString FilterOf(const FormatRow& row) {
  return QString::fromUtf8(row.description) + QStringLiteral(" (*") + QLatin1String(row.mark) +
         QStringLiteral(".") + QLatin1String(row.extension) + QStringLiteral(")");
}

}  // namespace

QSize DocumentPixels(const Picture& picture, PictureFormat format) {
  return RowOf(format).pixels(picture);
}

int FormatMagnification(PictureFormat format) {
  return RowOf(format).magnification;
}

ExportResult SavePicture(const Picture& picture, const std::string& path, PictureFormat format) {
  // The whole document first: a picture that cannot be drawn leaves the
  // file system untouched.
  QByteArray bytes;
  if (ExportResult r = RowOf(format).document(picture, bytes); !r.ok) return r;
  return SaveDocument(bytes, path, "рисунок");
}

ExportResult SavePicture(const Picture& picture, const QString& path, PictureFormat format) {
  return SavePicture(picture, LocalPath(path), format);
}

ExportResult SaveDocument(const QByteArray& bytes, const std::string& path, const char* what) {
  // Written beside the target and renamed over it once complete, and only
  // where a file may be written at all (util/files.h).
  std::string reason;
  if (SaveFileBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), path,
                    &reason))
    return {};
  return Fail("Не удалось сохранить " + std::string(what) + " в файл " + PathExcerpt(path) + ": " +
              reason + ".");
}

ExportResult SaveDocument(const QByteArray& bytes, const QString& path, const char* what) {
  return SaveDocument(bytes, LocalPath(path), what);
}

std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

ExportResult PrintPicture(const Picture& picture, QPrinter& printer) {
  // A picture that cannot be drawn cancels the job it started (EndPrinting).
  const std::string failed =
      "Не удалось напечатать рисунок: принтер недоступен или не принял задание.";
  QPainter painter;
  if (!painter.begin(&printer)) return Fail(failed);
  return EndPrinting(
      printer, painter,
      PaintPicture(picture, painter, QRectF(0, 0, printer.width(), printer.height())), failed);
}

ExportResult EndPrinting(QPrinter& printer, QPainter& painter, const ExportResult& painted,
                         const std::string& failed) {
  if (!painted.ok) {
    printer.abort();
    painter.end();
    return painted;
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error) return Fail(failed);
  return {};
}

PictureFormat DefaultPictureFormat() {
  return PictureFormat::Png;
}

PictureFormat FormatOfPath(const QString& path, PictureFormat fallback) {
  const FormatRow* row = RowOfPath(path);
  return row ? row->id : fallback;
}

bool IsPictureName(const QString& path) {
  return RowOfPath(path) != nullptr;
}

QString PictureFileName(QString baseName, PictureFormat format) {
  for (const FormatRow& row : kFormats) {
    const QLatin1String mark(row.mark);
    if (mark.size() > 0 && baseName.endsWith(mark, Qt::CaseInsensitive)) {
      baseName.chop(mark.size());
      break;
    }
  }
  const FormatRow& row = RowOf(format);
  return baseName + QLatin1String(row.mark) + QStringLiteral(".") + QLatin1String(row.extension);
}

QString DefaultPictureName(const QString& sceneTitle, PictureFormat format) {
  return PictureFileName(AppTitle() + QStringLiteral(" — ") + sceneTitle, format);
}

QStringList PictureFilters() {
  QStringList filters;
  for (const FormatRow& row : kFormats) filters << FilterOf(row);
  return filters;
}

QString RenamedForFormat(const QString& fileName, PictureFormat format) {
  // Only a picture extension is replaced: "опыт 2.1" keeps its ".1".
  const QFileInfo name(fileName);
  return PictureFileName(RowOfSuffix(name.suffix()) ? name.completeBaseName() : name.fileName(),
                         format);
}

QString SavePathFor(QString path, PictureFormat chosen) {
  const FormatRow& row = RowOf(chosen);
  // A name with some other extension gets the chosen format's as well.
  if (!RowOfSuffix(QFileInfo(path).suffix()))
    path += QStringLiteral(".") + QLatin1String(row.extension);
  // A format known by its mark gets it too, when the name has its extension
  // (a name typed with another format's extension keeps that format).
  if (QLatin1String(row.mark).size() > 0 &&
      QFileInfo(path).suffix().toLower() == QLatin1String(row.extension) && RowOfPath(path) != &row)
    path =
        QFileInfo(path).dir().filePath(PictureFileName(QFileInfo(path).completeBaseName(), chosen));
  return path;
}

std::optional<PictureFormat> FormatOfFilter(const QString& filter) {
  for (const FormatRow& row : kFormats)
    if (FilterOf(row) == filter) return row.id;
  return std::nullopt;
}

QString FilterOfFormat(PictureFormat format) {
  return FilterOf(RowOf(format));
}

QString ExtensionOf(PictureFormat format) {
  return QLatin1String(RowOf(format).extension);
}

}  // namespace foko
