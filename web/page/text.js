// Texts for the picture: laid out by the browser in the drawing font and
// handed to the module as coverage masks (the alpha of black glyphs on a
// transparent canvas). The module keeps each mask per font and text and
// blends it itself, so that a redraw costs no text drawing here.
"use strict";

// The drawing font (fonts.js holds it in base64, since a page opened as a
// local file cannot fetch one), regular and bold, ready before the first
// picture: both pages call this once at start.
async function loadDrawingFonts() {
  const bytes = (text) => {
    const raw = atob(text);
    const out = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) out[i] = raw.charCodeAt(i);
    return out;
  };
  const faces = [["regular", "400"], ["bold", "700"]].map(([key, weight]) =>
    new FontFace(FOKORAMA_FONT_FAMILY, bytes(FOKORAMA_FONTS[key]), { weight }));
  for (const face of faces) document.fonts.add(face);
  await Promise.all(faces.map((face) => face.load()));
}

// Letters are closed up by 0.3 pixels, as on the desktop.
const FOKORAMA_LETTER_SPACING = "-0.3px";

function createTextRenderer(family) {
  const canvas = typeof OffscreenCanvas === "function"
    ? new OffscreenCanvas(64, 32) : document.createElement("canvas");
  const ctx = canvas.getContext("2d", { willReadFrequently: true });

  function setFont(bold, pixels) {
    ctx.font = (bold ? "bold " : "") + pixels + 'px "' + family + '", sans-serif';
    if ("letterSpacing" in ctx) ctx.letterSpacing = FOKORAMA_LETTER_SPACING;
  }

  // The box as the desktop rounds it: ascent and descent to whole pixels.
  function box(bold, pixels) {
    setFont(bold, pixels);
    const m = ctx.measureText("Фокус");
    const ascent = Math.round(m.fontBoundingBoxAscent);
    return { ascent, height: ascent + Math.round(m.fontBoundingBoxDescent) };
  }

  function advance(bold, pixels, character) {
    setFont(bold, pixels);
    return Math.round(ctx.measureText(character).width);
  }

  // The text drawn with its origin on a whole pixel and read back: the
  // smallest rectangle of its coverage, placed against the origin.
  function layOut(bold, pixels, text) {
    const { ascent, height } = box(bold, pixels);
    setFont(bold, pixels);
    const width = ctx.measureText(text).width;
    const pad = Math.ceil(pixels);  // room for glyphs that reach past their box (whole pixels)
    const w = Math.ceil(width) + 2 * pad, h = height + 2 * pad;
    if (canvas.width < w || canvas.height < h) {
      canvas.width = Math.max(canvas.width, w);
      canvas.height = Math.max(canvas.height, h);
      setFont(bold, pixels);  // a resized canvas forgets its font
    }
    ctx.clearRect(0, 0, w, h);
    ctx.fillStyle = "#000";
    ctx.textBaseline = "alphabetic";
    ctx.fillText(text, pad, pad + ascent);
    const data = ctx.getImageData(0, 0, w, h).data;
    let x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        if (data[4 * (y * w + x) + 3] === 0) continue;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
    }
    const result = { advance: Math.round(width), left: 0, top: 0, width: 0, height: 0,
                     coverage: new Uint8Array(0) };
    if (x1 < 0) return result;
    result.left = x0 - pad;
    result.top = y0 - (pad + ascent);
    result.width = x1 - x0 + 1;
    result.height = y1 - y0 + 1;
    result.coverage = new Uint8Array(result.width * result.height);
    for (let y = y0, i = 0; y <= y1; ++y)
      for (let x = x0; x <= x1; ++x) result.coverage[i++] = data[4 * (y * w + x) + 3];
    return result;
  }

  return { box, advance, layOut };
}
