/*
 * Builds an SVG document from canvas drawing calls: each call appends one element to body_, and
 * Document wraps that body in the svg header with one 2 × 2 checker pattern for each colour the
 * bands used. FillWhite starts the body and the patterns over, so it comes before a picture's
 * drawing. Coordinates stay in picture pixels; the zoom only sizes the document's width and
 * height.
 */
#include "web/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "raster/magnified_canvas.h"
#include "scene/clip.h"
#include "scene/real.h"

namespace foko {
namespace {

std::string Colour(TColor c) {
  // The lowest byte is written first as the red of #rrggbb, the third byte last as blue, and any
  // higher byte is dropped: 0x0000FF gives "#ff0000".
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<unsigned>(c & 0xFF),
                static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
  return out;
}

// v in hundredths, without a locale: "12", "12.5", "-0.25".
std::string Number(Real v) {
  const long long hundredths = llround(v * 100);
  // Division truncates toward zero, so −0.25 gives whole 0 and part 25 and needs its "-" added
  // back; 1250 hundredths give "12.5" with the trailing zero dropped, and −1.05 gives "-1.05".
  const long long whole = hundredths / 100, part = std::llabs(hundredths % 100);
  std::string out = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (part != 0) {
    out += '.';
    out += static_cast<char>('0' + part / 10);
    if (part % 10) out += static_cast<char>('0' + part % 10);
  }
  return out;
}

std::string Escaped(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Bytes of 0x80 and above pass unchanged, so UTF-8 letters keep their bytes; newlines are
      // dropped with the other control characters.
      default:
        // Control characters are not allowed in XML.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

}  // namespace

// Sizes and zoom below 1 are raised to 1, so neither the viewBox nor the shown size is ever zero.
SvgCanvas::SvgCanvas(int width, int height, int zoom, TextRenderer* measure)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      zoom_(std::max(zoom, 1)),
      measure_(measure) {}

void SvgCanvas::FillWhite() {
  body_.clear();
  patterns_.clear();
  body_ += "<rect width=\"" + std::to_string(width_) + "\" height=\"" + std::to_string(height_) +
           "\" fill=\"#ffffff\"/>\n";
}

void SvgCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  const int width = DrawnPenWidth(pen.width, width_, height_);
  // The clip rectangle is widened by this margin, so a wide line ending just outside the picture
  // still shows its part inside.
  const Real margin = ClipMargin(width);
  // Pixel centres: a one-pixel line covers the pixels it names.
  Real ax = Real(x1) + Real(0.5), ay = Real(y1) + Real(0.5);
  Real bx = Real(x2) + Real(0.5), by = Real(y2) + Real(0.5);
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, width_ + margin, height_ + margin)) return;
  const bool dotted = pen.style == PenStyle::psDot;
  std::string attributes =
      " stroke=\"" + Colour(pen.color) + "\" stroke-width=\"" + std::to_string(width) + "\"";
  // A one-pixel line keeps square caps, or dashes of three; a wider one gets round caps, and
  // dotted it becomes zero-length dashes 2·width apart, which round caps draw as dots of the pen's
  // width.
  if (width <= 1)
    attributes += dotted ? " stroke-dasharray=\"3 3\"" : " stroke-linecap=\"square\"";
  else
    attributes += std::string(" stroke-linecap=\"round\"") +
                  (dotted ? " stroke-dasharray=\"0 " + std::to_string(2 * width) + "\"" : "");
  body_ += "<line x1=\"" + Number(ax) + "\" y1=\"" + Number(ay) + "\" x2=\"" + Number(bx) +
           "\" y2=\"" + Number(by) + "\"" + attributes + "/>\n";
}

void SvgCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"1\" height=\"1\" fill=\"" + Colour(color) + "\"/>\n";
}

void SvgCanvas::CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
  // The band's bounds are inclusive and clamped to the picture; a band wholly outside adds
  // nothing.
  left = std::max<Pixel>(left, 0);
  top = std::max<Pixel>(top, 0);
  right = std::min<Pixel>(right, width_ - 1);
  bottom = std::min<Pixel>(bottom, height_ - 1);
  if (left > right || top > bottom) return;
  // A colour already asked for keeps its id, a new one takes the next: red, blue, red give ids 0,
  // 1, 0.
  const int id = patterns_.emplace(color, static_cast<int>(patterns_.size())).first->second;
  body_ += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
           std::to_string(right - left + 1) + "\" height=\"" + std::to_string(bottom - top + 1) +
           "\" fill=\"url(#checker" + std::to_string(id) + ")\"/>\n";
}

void SvgCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  if (!EllipseMayShow(left, top, right, bottom, width_, height_)) return;
  // The outline runs through the pixel centres of [left, right − 1].
  const Real cx = (Real(left) + Real(right)) / 2, cy = (Real(top) + Real(bottom)) / 2;
  // Left 10 and right 21 give centre 15.5 and radius 5, so the outline runs from 10.5 to 20.5, the
  // centres of pixels 10 … 20; a box one pixel wide or less gives radius 0.
  const Real rx = std::max<Real>((Real(right) - Real(left) - 1) / 2, Real(0));
  const Real ry = std::max<Real>((Real(bottom) - Real(top) - 1) / 2, Real(0));
  body_ += "<ellipse cx=\"" + Number(cx) + "\" cy=\"" + Number(cy) + "\" rx=\"" + Number(rx) +
           "\" ry=\"" + Number(ry) + "\" fill=\"" + (fill.solid ? Colour(fill.color) : "none") +
           "\" stroke=\"" + Colour(pen.color) + "\" stroke-width=\"1\"/>\n";
}

void SvgCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  if (!TextMayShow(x, y)) return;
  const double pixels = FontPixels(font, 1);
  // Without a renderer the box and advance are estimated from the font's pixel size: ascent 0.905,
  // height 1.15 and 0.55 per byte of the UTF-8 text.
  FontBox box{static_cast<int>(std::lround(pixels * 0.905)),
              static_cast<int>(std::lround(pixels * 1.15))};
  int advance = static_cast<int>(std::lround(pixels * 0.55 * static_cast<double>(utf8.size())));
  if (measure_) {
    box = measure_->Box(font);
    advance = measure_->Image(font, utf8).advance;
  }
  if (fill.solid)
    body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(advance) + "\" height=\"" + std::to_string(box.height) + "\" fill=\"" +
             Colour(fill.color) + "\"/>\n";
  // SVG places text by its baseline, the canvas by the box's top, hence the ascent added to y; the
  // background rectangle above is painted first so the text lies over it.
  body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + box.ascent) +
           "\" font-size=\"" + Number(Real(pixels)) + "\"" +
           (font.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + Colour(font.color) + "\">" +
           Escaped(utf8) + "</text>\n";
}

std::string SvgCanvas::Document() const {
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  // Width and height are the picture pixels at the zoom, 800 at 150 per cent giving 1200, while
  // the viewBox stays in picture pixels so a viewer scales everything.
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      Number(Real(width_) * zoom_ / 100) + "\" height=\"" + Number(Real(height_) * zoom_ / 100) +
      "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" + kSvgFontFamily +
      "\" letter-spacing=\"-0.3\" xml:space=\"preserve\">\n";
  if (!patterns_.empty()) {
    out += "<defs>\n";
    // Each pattern fills the two diagonal pixels of a 2 × 2 cell and leaves the others clear; in
    // user-space units its grid lines up with the picture's pixels wherever a band starts.
    for (const auto& [color, id] : patterns_)
      out += "<pattern id=\"checker" + std::to_string(id) +
             "\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\"><rect width=\"1\" "
             "height=\"1\" fill=\"" +
             Colour(color) + "\"/><rect x=\"1\" y=\"1\" width=\"1\" height=\"1\" fill=\"" +
             Colour(color) + "\"/></pattern>\n";
    out += "</defs>\n";
  }
  out += body_;
  out += "</svg>\n";
  return out;
}

}  // namespace foko
