// The picture as SVG: a document a browser reads, one shape per drawing
// call in view, lines through the pixels' centres, colours as the styles
// have them, texts escaped.
#include <gtest/gtest.h>

#include <string>

#include "scene/redraw.h"
#include "tests/support/recording_canvas.h"
#include "web/svg_canvas.h"

namespace foko {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgCanvas, TheWholeSceneAsShapes) {
  SceneControls c;
  c.checks.fill(true);
  TScene a, b;
  RecordingCanvas calls(920, 420);
  SpeedButton1Click(c, ',', a, DefaultStyles, calls);
  SvgCanvas svg(920, 420, 200, nullptr);
  SpeedButton1Click(c, ',', b, DefaultStyles, svg);
  const std::string doc = svg.Document();
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(doc.find("width=\"1840\" height=\"840\" viewBox=\"0 0 920 420\""), std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
  EXPECT_EQ(Count(doc, "<text "), calls.Of(CanvasCall::kText).size());
  EXPECT_EQ(Count(doc, "<text "), Count(doc, "</text>"));
  EXPECT_EQ(Count(doc, "<ellipse "), calls.Of(CanvasCall::kEllipse).size());
  EXPECT_GT(Count(doc, "<line "), 10u);
  EXPECT_NE(doc.find("F = 5,00"), std::string::npos);
}

TEST(SvgCanvas, LinesColoursAndTexts) {
  SvgCanvas svg(100, 50, 100, nullptr);
  svg.Clear();
  svg.pen = {0x0000FF, 1, PenStyle::psSolid};  // red, as TColor is 0xBBGGRR
  svg.Line(10, 20, 40, 20);
  svg.pen = {0xFF0000, 3, PenStyle::psDot};
  svg.Line(0, 0, 99, 49);
  svg.font = {0x008000, true, 8};
  svg.Text(5, 5, "a < b & \"c\"");
  const std::string doc = svg.Document();
  EXPECT_NE(doc.find("<line x1=\"10.5\" y1=\"20.5\" x2=\"40.5\" y2=\"20.5\" stroke=\"#ff0000\" "
                     "stroke-width=\"1\" stroke-linecap=\"square\"/>"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("stroke=\"#0000ff\" stroke-width=\"3\" stroke-linecap=\"round\" "
                     "stroke-dasharray=\"0 6\""),
            std::string::npos);
  EXPECT_NE(doc.find("font-weight=\"bold\" fill=\"#008000\">a &lt; b &amp; &quot;c&quot;</text>"),
            std::string::npos);
  // Far outside: nothing.
  svg.Line(1000000, 1000000, 2000000, 2000000);
  EXPECT_EQ(Count(svg.Document(), "<line "), 2u);
}

}  // namespace
}  // namespace foko
