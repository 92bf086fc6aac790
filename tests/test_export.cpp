#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSlider>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "lesson/scene_file.h"
#include "output/export.h"
#include "output/worksheet_document.h"
#include "render/painter_canvas.h"
#include "render/qimage_canvas.h"
#include "scene/primitives.h"
#include "tests/support/window_driver.h"
#include "util/files.h"

namespace foko {
namespace {

using testing::WindowDriver;

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of an SVG document's text elements, and whether it holds any
// embedded picture.
struct SvgContent {
  QStringList texts;
  int images = 0;
  int shapes = 0;  // path, line, rect, ellipse … elements
};

SvgContent ReadSvg(const QByteArray& svg) {
  SvgContent out;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("text"))
      out.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    else if (name == QLatin1String("image"))
      ++out.images;
    else if (name == QLatin1String("path") || name == QLatin1String("line") ||
             name == QLatin1String("rect") || name == QLatin1String("polyline") ||
             name == QLatin1String("ellipse") || name == QLatin1String("circle"))
      ++out.shapes;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return out;
}

// Pages of a PDF file: its page tree's count, and the page objects in it.
struct PdfPages {
  bool header = false;
  int count = -1;
  int pageObjects = 0;
};

PdfPages ReadPdf(const QByteArray& pdf) {
  PdfPages out;
  out.header = pdf.startsWith("%PDF-");
  const QString text = QString::fromLatin1(pdf);
  const auto count = QRegularExpression(QStringLiteral("/Count\\s+(\\d+)")).match(text);
  if (count.hasMatch()) out.count = count.captured(1).toInt();
  auto pages = QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])")).globalMatch(text);
  while (pages.hasNext()) {
    pages.next();
    ++out.pageObjects;
  }
  return out;
}

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// The main window with the program's own scene at a client size of
// 1000 × 500 (a drawing area of 920 × 420), its redraw timer stopped, active.
class ExportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    MainWindowEnv env;
    env.settingsPath = (dir.path() + QStringLiteral("/none.ini")).toStdString();
    env.reporter = &reporter;
    env.askSavePath = [this](QWidget*, const QString& suggested) {
      suggestions << suggested;
      return answer;
    };
    env.askPrinter = [this](QWidget*, QPrinter& printer) { return setUpPrinter(printer); };
    d = std::make_unique<WindowDriver>(std::move(env));
    ASSERT_EQ(d->area().size(), QSize(920, 420));
    ASSERT_TRUE(reporter.boxes.empty());
  }

  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  const QImage& Screen() const { return d->area().canvas().image(); }
  TForm1& Form() const { return d->window(); }
  void Choose(const QString& entry) const { ASSERT_TRUE(d->Choose(entry)) << entry.toStdString(); }

  QTemporaryDir dir;
  RecordingReporter reporter;
  QStringList suggestions;
  QString answer;  // what the file dialog answers
  std::function<bool(QPrinter&)> setUpPrinter = [](QPrinter&) { return false; };
  std::unique_ptr<WindowDriver> d;
};

TEST_F(ExportWindow, PngIsTheScreenPicturePixelForPixel) {
  struct Row {
    const char* name;
    std::function<void(WindowDriver&)> set;
  };
  const Row rows[] = {
      {"segment, converging lens, dotted image", [](WindowDriver&) {}},
      {"both halves of the segment, all labels",
       [](WindowDriver& w) {
         w.Slider(3)->setValue(80);
         for (const Check box : kChecks) w.Box(box)->setChecked(true);
       }},
      {"point object, diverging lens",
       [](WindowDriver& w) {
         w.Button(4)->click();
         w.Button(2)->click();
         w.Slider(3)->setValue(60);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.set(*d);
    const QString path = Path(QStringLiteral("picture.png"));
    ASSERT_TRUE(Form().SavePictureTo(path));
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(Rgb(saved), Rgb(Screen()));
  }
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(ExportWindow, SvgKeepsLinesAndTextsAsVectors) {
  const QString path = Path(QStringLiteral("picture.svg"));
  ASSERT_TRUE(Form().SavePictureTo(path));
  const QByteArray svg = ReadAll(path);
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 920, 420));

  const SvgContent content = ReadSvg(svg);
  EXPECT_EQ(content.images, 0);  // not a picture of the screen
  EXPECT_GT(content.shapes, 20);
  for (const char* text :
       {"F = 5.00", "a1 = 15.00", "h1 = 15.00", "Собирающая линза",
        "Расположение предмета:", "за двойным фокусным расстоянием", "(a1 > 2F)", "уменьшенное"})
    EXPECT_TRUE(content.texts.contains(QString::fromUtf8(text))) << text;

  // Drawn back, twice as large too, the lines lie where the screen has them.
  const Picture picture = Form().CurrentPicture();
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    QByteArray bytes;
    ASSERT_TRUE(RenderSvg(picture, bytes, scale).ok);
    QSvgRenderer back(bytes);
    EXPECT_EQ(back.defaultSize(), QSize(920, 420) * scale);
    QImage image(QSize(920, 420) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    back.render(&p);
    p.end();
    EXPECT_EQ(QColor(image.pixel(460 * scale, 150 * scale)), QColor(128, 0, 0));  // lens
    EXPECT_EQ(QColor(image.pixel(100 * scale, 210 * scale)), QColor(Qt::black));  // axis
    EXPECT_EQ(QColor(image.pixel(310 * scale, 130 * scale)), QColor(0, 0, 255));  // AB
  }
}

TEST_F(ExportWindow, PdfIsOnePageOfThePictureSize) {
  const QString path = Path(QStringLiteral("picture.pdf"));
  ASSERT_TRUE(Form().SavePictureTo(path));
  const QByteArray pdf = ReadAll(path);
  const PdfPages pages = ReadPdf(pdf);
  EXPECT_TRUE(pages.header);
  EXPECT_EQ(pages.count, 1);
  EXPECT_EQ(pages.pageObjects, 1);
  // 920 × 420 pixels at 96 per inch, in points; the texts go as a font.
  const auto box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                       .match(QString::fromLatin1(pdf));
  ASSERT_TRUE(box.hasMatch());
  EXPECT_EQ(box.captured(1).toDouble(), 690);
  EXPECT_EQ(box.captured(2).toDouble(), 315);
  EXPECT_TRUE(pdf.contains("/FontFile2"));
}

TEST_F(ExportWindow, ImpossiblePathsGiveOneMessageAndLeaveNoFile) {
  // Tests may run as root, where permissions stop nothing: a folder standing
  // where the file should go, and a folder that is not there.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Фокорама.png")));
  struct Row {
    const char* name;
    QString path;
    const char* says;
  };
  const Row rows[] = {
      {"a folder where the file should be", Path(QStringLiteral("Фокорама.png")), "папка"},
      {"a folder that does not exist", Path(QStringLiteral("нет/рисунок.pdf")), "не существует"},
      {"an SVG into a folder that does not exist", Path(QStringLiteral("нет/рисунок.svg")),
       "не существует"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reporter.boxes.clear();
    EXPECT_FALSE(Form().SavePictureTo(row.path));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].first, "Фокорама");
    EXPECT_NE(reporter.boxes[0].second.find("Не удалось сохранить рисунок"), std::string::npos)
        << reporter.boxes[0].second;
    EXPECT_NE(reporter.boxes[0].second.find(row.says), std::string::npos)
        << reporter.boxes[0].second;
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Фокорама.png")});
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Фокорама.png"))).isDir());
  }
}

TEST_F(ExportWindow, APictureThatCannotBeDrawnIsNotSaved) {
  const QString path = Path(QStringLiteral("picture.png"));
  ASSERT_TRUE(Form().SavePictureTo(path));
  const QByteArray before = ReadAll(path);

  // An input the screen shows as a red line: the old file stays whole.
  d->Edit(1)->clear();
  EXPECT_FALSE(Form().SavePictureTo(path));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].second,
            "Рисунок не построен. Неверно введено дробное число в поле ввода \"Фокус\".");
  EXPECT_EQ(ReadAll(path), before);

  // A fault of the drawing: the window shows it as a red line, without a
  // box; the save, asked for explicitly, says why it failed.
  d->Edit(1)->setText(QStringLiteral("5"));
  d->Edit(2)->setText(QStringLiteral("0"));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_FALSE(Form().SavePictureTo(Path(QStringLiteral("zero.svg"))));
  ASSERT_EQ(reporter.boxes.size(), 2u);
  EXPECT_EQ(reporter.boxes[1].first, "Фокорама");
  EXPECT_EQ(reporter.boxes[1].second,
            "Рисунок не построен. Коэффициент равен нулю: проверьте значение в поле ввода "
            "\"Коэффициент\".");
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("picture.png")});
}

// The name says the lens and where the object stands, so pictures of the
// classic positions do not overwrite each other.
TEST_F(ExportWindow, SaveAsSuggestsANameAfterTheScene) {
  const QString saveAs = QStringLiteral("Сохранить рисунок как...");
  answer = Path(QStringLiteral("урок.svg"));
  Choose(saveAs);
  d->Button(2)->click();
  d->Slider(1)->setValue(75);  // 1.5 F
  answer.clear();              // cancelled
  Choose(saveAs);
  d->Button(4)->click();
  d->Slider(1)->setValue(0);
  Choose(saveAs);
  ASSERT_EQ(suggestions.size(), 3);
  EXPECT_EQ(QFileInfo(suggestions[0]).fileName(),
            QStringLiteral("Фокорама — собирающая линза, предмет за двойным фокусом.png"));
  // The next suggestion is in the folder and format of the last save.
  EXPECT_EQ(suggestions[1],
            Path(QStringLiteral("Фокорама — рассеивающая линза, предмет между F и 2F.svg")));
  EXPECT_EQ(suggestions[2],
            Path(QStringLiteral("Фокорама — рассеивающая линза, светящаяся точка у линзы.svg")));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("урок.svg")});
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(ExportWindow, PrintsOnePage) {
  const QString path = Path(QStringLiteral("printed.pdf"));
  setUpPrinter = [&path](QPrinter& printer) {
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
  };
  Choose(QStringLiteral("Печать..."));
  EXPECT_TRUE(reporter.boxes.empty());
  const PdfPages pages = ReadPdf(ReadAll(path));
  EXPECT_TRUE(pages.header);
  EXPECT_EQ(pages.count, 1);
  EXPECT_EQ(pages.pageObjects, 1);
}

TEST_F(ExportWindow, APrinterThatFailsGivesOneMessage) {
  setUpPrinter = [this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(QStringLiteral("нет/printed.pdf")));
    return true;
  };
  Choose(QStringLiteral("Печать..."));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_NE(reporter.boxes[0].second.find("Не удалось напечатать рисунок"), std::string::npos);
  EXPECT_TRUE(Entries().isEmpty());

  // Cancelling the print dialog does nothing at all.
  setUpPrinter = [](QPrinter&) { return false; };
  Choose(QStringLiteral("Печать..."));
  EXPECT_EQ(reporter.boxes.size(), 1u);
}

TEST_F(ExportWindow, RightButtonMenuAndShortcuts) {
  EXPECT_EQ(d->area().contextMenuPolicy(), Qt::ActionsContextMenu);
  QStringList texts;
  // As the menu shows them: «Проверь себя» shows its answer keys only while on.
  for (QAction* a : d->area().actions())
    if (!a->isSeparator() && a->isVisible())
      texts << a->text() + QStringLiteral(" ") + a->shortcut().toString();
  EXPECT_EQ(
      texts,
      (QStringList{
          QStringLiteral("Копировать рисунок Ctrl+C"),
          QStringLiteral("Сохранить рисунок как... Ctrl+S"), QStringLiteral("Печать... Ctrl+P"),
          QStringLiteral("Увеличить рисунок Ctrl++"), QStringLiteral("Уменьшить рисунок Ctrl+-"),
          QStringLiteral("Обычный размер Ctrl+0"), QStringLiteral("Вписать Ctrl+F"),
          QStringLiteral("Вписывать автоматически "), QStringLiteral("Положение предмета "),
          QStringLiteral("Открыть сцену… Ctrl+O"), QStringLiteral("Сохранить сцену… Ctrl+Shift+S"),
          QStringLiteral("По шагам F6"), QStringLiteral("Проверь себя F7"),
          QStringLiteral("Формула линзы F8"), QStringLiteral("Графики F9"),
          QStringLiteral("Обозначения "), QStringLiteral("Урок для всего класса F10"),
          QStringLiteral("Карточки заданий... Ctrl+Shift+P"), QStringLiteral("Справка F1")}));

  QClipboard* clipboard = QGuiApplication::clipboard();

  // Ctrl+C in an edit copies its text, not the picture.
  clipboard->clear();
  d->Edit(1)->setFocus();
  d->Edit(1)->selectAll();
  QTest::keyClick(d->Edit(1), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("5"));
  EXPECT_FALSE(clipboard->mimeData()->hasImage());

  // Elsewhere it copies the picture, as pixels and as vectors.
  d->Slider(1)->setFocus();
  QTest::keyClick(d->Slider(1), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = clipboard->mimeData();
  ASSERT_TRUE(data->hasImage());
  EXPECT_EQ(Rgb(qvariant_cast<QImage>(data->imageData())), Rgb(Screen()));
  EXPECT_TRUE(QSvgRenderer(data->data(QStringLiteral("image/svg+xml"))).isValid());

  // Ctrl+S asks for a file even from an edit.
  d->Edit(2)->setFocus();
  QTest::keyClick(d->Edit(2), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(suggestions.size(), 1);
  EXPECT_EQ(d->Edit(2)->text(), QStringLiteral("10"));
}

// After typing a value, a click on the picture makes Ctrl+C copy the
// picture, not the edit's text; Tab still passes the picture by.
TEST_F(ExportWindow, ClickOnThePictureThenCtrlCCopiesThePicture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  d->Edit(1)->setFocus();
  d->Edit(1)->selectAll();
  QTest::keyClicks(d->Edit(1), QStringLiteral("7"));
  d->ClickPicture(QPoint(20, 200));
  EXPECT_EQ(QApplication::focusWidget(), &d->area());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = clipboard->mimeData();
  ASSERT_TRUE(data->hasImage());
  EXPECT_EQ(Rgb(qvariant_cast<QImage>(data->imageData())), Rgb(Screen()));
  EXPECT_EQ(d->Edit(1)->text(), QStringLiteral("7"));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), &d->area());
  EXPECT_FALSE(d->area().focusPolicy() & Qt::TabFocus);
}

// The standard dialog: picking another format changes the name with it, and
// a name without a picture extension gets the chosen one.
TEST(SaveDialog, TheNameFollowsTheChosenFormat) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString suggested =
      QDir(dir.path())
          .filePath(DefaultPictureName(QStringLiteral("собирающая линза"), DefaultPictureFormat()));
  QString shownName;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(types && name);
    EXPECT_EQ(types->currentText(), QStringLiteral("Рисунок PNG (*.png)"));
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);  // SVG
    shownName = name->text();
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  EXPECT_EQ(AskSavePath(nullptr, suggested),
            QDir(dir.path()).filePath(QStringLiteral("Фокорама — собирающая линза.svg")));
  EXPECT_EQ(shownName, QStringLiteral("Фокорама — собирающая линза.svg"));

  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("урок.jpg"));
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  EXPECT_EQ(AskSavePath(nullptr, QDir(dir.path()).filePath(QStringLiteral("x.pdf"))),
            QDir(dir.path()).filePath(QStringLiteral("урок.jpg.pdf")));
}

// The vector canvas puts thin lines, their dots and single pixels on the
// very pixels the screen's canvas does.
TEST(PainterCanvas, ThinLinesAndPixelsLandOnTheScreensPixels) {
  struct Row {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  auto line = [](Pixel x1, Pixel y1, Pixel x2, Pixel y2, int width, PenStyle style) {
    return [=](Canvas& c) {
      c.pen = CanvasPen{0xFF0000, width, style};
      c.Line(x1, y1, x2, y2);
    };
  };
  const Row rows[] = {
      {"solid across", line(10, 20, 80, 20, 1, PenStyle::psSolid)},
      {"solid down, width 0", line(30, 5, 30, 70, 0, PenStyle::psSolid)},
      {"dotted across, even length", line(10, 30, 70, 30, 1, PenStyle::psDot)},
      {"dotted across, odd length", line(10, 40, 71, 40, 1, PenStyle::psDot)},
      {"dotted up from the lower end, odd length", line(50, 75, 50, 6, 1, PenStyle::psDot)},
      {"dotted up, even length", line(55, 76, 55, 6, 1, PenStyle::psDot)},
      {"one point", line(5, 5, 5, 5, 1, PenStyle::psSolid)},
      {"far beyond both sides",
       line(-1000000000000000, 50, 1000000000000000, 50, 1, PenStyle::psSolid)},
      {"dotted from far outside", line(-1000001, 60, 1000000, 60, 1, PenStyle::psDot)},
      {"checkerboard band of a dotted vertical line",
       [](Canvas& c) {
         PlotLine(c, 60, 10, 60, 45, TLineStyle{0xFF0000, 3, false}, PenStyle::psSolid);
       }},
  };
  const QSize size(90, 80);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QImageCanvas screen(size);
    row.draw(screen);
    screen.Flush();

    QImage vectors(size, QImage::Format_RGB32);
    vectors.fill(Qt::white);
    QPainter p(&vectors);
    PainterCanvas canvas(p, size);
    row.draw(canvas);
    p.end();
    EXPECT_EQ(vectors, screen.image());
  }
}

}  // namespace
}  // namespace foko

namespace foko {
namespace {

// A picture of one dotted vertical line of the given width on white.
Picture BandPicture(int width) {
  Picture picture;
  picture.size = QSize(300, 200);
  picture.draw = [width](Canvas& c) {
    c.Clear();
    PlotLine(c, 150, 20, 150, 180, TLineStyle{0x0000FF, width, false}, PenStyle::psSolid);
    return RedrawResult{};
  };
  return picture;
}

// A wide dotted pen from the settings file is one path in a vector
// document, however wide: SVG and PDF grow with the picture, not the pen,
// and show the screen's pixels.
TEST(PainterCanvas, AWideDottedBandIsOnePathWhateverItsWidth) {
  QImageCanvas screen(QSize(300, 200));
  BandPicture(3000).draw(screen);
  screen.Flush();
  QByteArray narrowSvg, wideSvg, narrowPdf, widePdf;
  ASSERT_TRUE(RenderSvg(BandPicture(9), narrowSvg).ok);
  ASSERT_TRUE(RenderSvg(BandPicture(3000), wideSvg).ok);
  ASSERT_TRUE(RenderPdf(BandPicture(9), narrowPdf).ok);
  ASSERT_TRUE(RenderPdf(BandPicture(3000), widePdf).ok);
  // The wide band covers the whole picture: a rectangle per pixel would be
  // 24,000 of them.
  EXPECT_LE(ReadSvg(wideSvg).shapes, 2);
  EXPECT_LT(wideSvg.size(), 4 * narrowSvg.size()) << wideSvg.size() << " " << narrowSvg.size();
  EXPECT_LT(widePdf.size(), 4 * narrowPdf.size()) << widePdf.size() << " " << narrowPdf.size();

  QImage drawn(300, 200, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter p(&drawn);
  QSvgRenderer(wideSvg).render(&p);
  p.end();
  EXPECT_EQ(drawn, screen.image());
}

// Every writer of the program asks the one rule of util/files: a FIFO or a
// link to a device node in a file's place is refused in one message and
// left as it is.
TEST(Writers, EveryWriterLeavesWhatIsNoFileAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  const std::string fifo = folder + "/канал", node = folder + "/устройство",
                    link = folder + "/ссылка";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "needs root, as CI runs";
  ASSERT_EQ(symlink(node.c_str(), link.c_str()), 0);
  const struct {
    const char* name;
    std::function<std::string(const std::string& path)> save;  // empty: saved
  } writers[] = {
      {"picture",
       [](const std::string& path) {
         return SavePicture(BandPicture(1), path, DefaultPictureFormat()).message;
       }},
      {"worksheet",
       [](const std::string& path) {
         return SaveWorksheet(WorksheetOptions{}, WorksheetLook{}, path).message;
       }},
      {"scene file",
       [](const std::string& path) { return SaveSceneFile(SavedScene{}, '.', path).message; }},
      {"settings file",
       [](const std::string& path) {
         std::string reason;
         return SaveTextFile(LineList{}, path, &reason) ? std::string() : reason;
       }},
  };
  for (const auto& w : writers) {
    for (const std::string& path : {fifo, link}) {
      SCOPED_TRACE(std::string(w.name) + " to " + path);
      const std::string message = w.save(path);
      EXPECT_NE(message.find(path == fifo ? "канал (FIFO)" : "устройство"), std::string::npos)
          << message;
      EXPECT_EQ(message.find('\n'), std::string::npos);
      struct stat st {};
      ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
      ASSERT_EQ(lstat(node.c_str(), &st), 0);
      EXPECT_TRUE(S_ISCHR(st.st_mode));
      ASSERT_EQ(lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
  }
  EXPECT_EQ(QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .size(),
            3);
}

}  // namespace
}  // namespace foko
