// The picture outside the window: the clipboard, PNG, SVG and PDF files and
// the printer, with the file and print dialogs. Each output draws the
// picture anew with the redraw handler, on the raster canvas (PNG,
// clipboard) or as vectors (SVG, PDF, printer). The file formats are the
// rows of one table in export.cpp: a new format is a row and its renderer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "lesson/picture.h"
#include "scene/canvas.h"
#include "scene/redraw.h"

class QPainter;
class QPrinter;

namespace foko {

// What draws the current picture: the redraw handler with the controls and
// styles of the moment, on any canvas of the drawing area's size.
struct Picture {
  QSize size;                                 // the drawing area's, in picture pixels
  std::function<RedrawResult(Canvas&)> draw;  // must not throw
  // The state the area's canvas is in; a drawing may rely on it.
  CanvasPen pen;
  CanvasFill fill;
  CanvasFont font;
  // As the screen shows it: device pixels per picture pixel (the zoom times
  // the screen's device pixel ratio) for the clipboard image and PNG, and
  // the zoom alone for the size of SVG and PDF documents. At 1 the image is
  // the raster canvas's, pixel for pixel.
  double pixelScale = 1;
  double zoom = 1;
};

// The lesson picture as a Picture of `size` picture pixels at `pixelScale`
// device pixels each (its zoom times the screen's device pixel ratio), drawn
// from the scene `from` (what a window keeps between its redraws).
// `draw` draws the lesson picture: DrawLessonPicture, or a stand-in of a
// window's.
using LessonDrawing =
    std::function<DrawnPicture(const LessonPicture&, Canvas&, const TScene& from)>;
Picture PictureOf(const LessonPicture& lesson, QSize size, double pixelScale,
                  const TScene& from = {}, LessonDrawing draw = {});

// A file format of the picture. Its values are named only in the table of
// formats in export.cpp (and by tests); everything else asks that table.
enum class PictureFormat : int;
// PNG: what the save dialog offers first, and the format of a name without
// a known extension.
PictureFormat DefaultPictureFormat();

// ok, or a message for the user (Russian) saying what went wrong.
struct ExportResult {
  bool ok = true;
  std::string message;
};

// The picture as on the screen: the raster canvas's pixels, or at a pixel
// scale the picture magnified as vectors.
ExportResult RenderImage(const Picture& picture, QImage& out);
// SVG and PDF documents of the picture, `scale` times its zoom times the
// area's size; the picture's geometry stays that of the area.
ExportResult RenderSvg(const Picture& picture, QByteArray& out, double scale = 1);
ExportResult RenderPdf(const Picture& picture, QByteArray& out, double scale = 1);
// Paints the picture on an active painter, fitted into target with its
// proportions kept (printing).
ExportResult PaintPicture(const Picture& picture, QPainter& painter, const QRectF& target);

// Puts the picture on the clipboard as an image and, for programs that take
// vectors, as SVG.
ExportResult CopyPicture(const Picture& picture);

// Ends a print job whose pages were painted (with the result `painted`): a
// failed painting cancels the job; a printer that did not take it gives
// `failed` as the message.
ExportResult EndPrinting(QPrinter& printer, QPainter& painter, const ExportResult& painted,
                         const std::string& failed);

// The size of the format's document of the picture in pixels: an image's
// own, an SVG's width and height, a PDF page's at 96 per inch.
QSize DocumentPixels(const Picture& picture, PictureFormat format);
// How many times the picture's device pixels a format's document has in each
// direction: 2 for "@2x" names, else 1.
int FormatMagnification(PictureFormat format);

// Writes the picture to the file, replacing it only once the new one is
// complete and only where a file may be written (CheckOutputTarget); on
// failure nothing of it is left behind. The path is the file system's bytes,
// as given on the command line; a QString path is turned into them
// (LocalPath).
ExportResult SavePicture(const Picture& picture, const std::string& path, PictureFormat format);
ExportResult SavePicture(const Picture& picture, const QString& path, PictureFormat format);
// Writes a finished document to the file in the same way; what names it in
// a failure's message ("рисунок": "Не удалось сохранить рисунок в файл …").
ExportResult SaveDocument(const QByteArray& bytes, const std::string& path, const char* what);
ExportResult SaveDocument(const QByteArray& bytes, const QString& path, const char* what);

// The file system's bytes of a name shown as text (a dialog's choice): the
// locale's encoding, UTF-8 on the desktops the program runs on.
std::string LocalPath(const QString& path);
// Prints the picture on one page of a printer the user has chosen.
ExportResult PrintPicture(const Picture& picture, QPrinter& printer);

// The format a file name asks for by its extension; otherwise fallback.
PictureFormat FormatOfPath(const QString& path, PictureFormat fallback);
// Whether a file name asks for one of the formats by its extension.
bool IsPictureName(const QString& path);
// "Фокорама — " and the scene's title (SceneTitle), as "Фокорама — собирающая
// линза, предмет между F и 2F.png".
QString DefaultPictureName(const QString& sceneTitle, PictureFormat format);
// A file name of the format from a name without extension: the format's
// extension, and the mark that names some formats before it ("a@2x.png"); a
// mark the name already ends in is replaced.
QString PictureFileName(QString baseName, PictureFormat format);
// The save dialog's filters, one per format, in the order it offers them.
QStringList PictureFilters();
// The name typed in the save dialog when another format's filter is chosen:
// a picture extension (and mark) becomes the format's; any other dot stays.
QString RenamedForFormat(const QString& fileName, PictureFormat format);
// The path to save to when the save dialog closes with a name and a chosen
// format: a name without a picture extension gets the format's, a marked
// format its mark; a name with another picture extension keeps its format.
QString SavePathFor(QString path, PictureFormat chosen);

// The format of one of PictureFilters(); none for another text.
std::optional<PictureFormat> FormatOfFilter(const QString& filter);
// The format's filter among PictureFilters(), and its extension ("png").
QString FilterOfFormat(PictureFormat format);
QString ExtensionOf(PictureFormat format);

}  // namespace foko
