// The web page in a headless Chromium against the desktop program: the page
// opens from its folder as a file and as if from a web server and draws the
// start scene; for a few scenes its canvas holds the desktop's PNG of the
// same scene (fokorama --export) pixel for pixel outside the texts, and
// each text's ink within a pixel or two of the desktop's (another font
// renderer shades glyphs differently).
//
//   node tests/web/page.js FOKORAMA_EXE SITE_DIR
// Exits 77 (skipped) when the web edition, Chromium or puppeteer-core is
// missing.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { missing, launch, openPage, canvasPixels } = require("./browser");

const [fokorama, site] = process.argv.slice(2);
const why = missing(site);
if (why) {
  console.log("SKIPPED: " + why);
  process.exit(77);
}

const START = {
  Edit1: "5", Edit2: "10", Edit3: "2", TrackBar1: 150, TrackBar2: 150, TrackBar3: 0,
  diverging: false, point: false,
  checks: [true, true, true, true, true, false, false, false, false, false],
};
const ALL = Array(10).fill(true);
const SCENES = [
  { name: "start scene", width: 920, height: 420, scene: START },
  { name: "virtual image, every check box", width: 920, height: 420,
    scene: { ...START, TrackBar1: 35, TrackBar3: 80, checks: ALL } },
  { name: "diverging lens, point object", width: 920, height: 420,
    scene: { ...START, diverging: true, point: true, TrackBar1: 75, checks: ALL } },
  { name: "rounded values, larger area", width: 1280, height: 720,
    scene: { ...START, Edit1: "3,7", Edit2: "23,5", Edit3: "3", TrackBar1: 137,
             TrackBar2: 99, TrackBar3: 13, checks: ALL } },
];
// How far a text's glyphs may reach past its box, and how far the ink of a
// text may lie from the desktop's.
const GLYPH_MARGIN = 3, INK_SLACK = 2;

// The desktop's picture of a scene: a scene file drawn by `fokorama
// --export` with no settings of the user's, the decimal comma of a Russian
// desktop, read back as RGBA by ImageMagick.
function desktopPicture(work, { scene, width, height }) {
  const lines = ["fokorama-scene=1", `lens=${scene.diverging ? "diverging" : "converging"}`,
                 `object=${scene.point ? "point" : "segment"}`, `Edit1=${scene.Edit1}`,
                 `Edit2=${scene.Edit2}`, `Edit3=${scene.Edit3}`, `TrackBar1=${scene.TrackBar1}`,
                 `TrackBar2=${scene.TrackBar2}`, `TrackBar3=${scene.TrackBar3}`, "zoom=100"];
  scene.checks.forEach((on, i) => lines.push(`CheckBox${i + 1}=${on ? 1 : 0}`));
  const file = path.join(work, "scene.fokorama"), png = path.join(work, "scene.png");
  fs.writeFileSync(file, lines.join("\n") + "\n");
  const env = { ...process.env, HOME: work, XDG_CONFIG_HOME: path.join(work, "config"),
                QT_QPA_PLATFORM: "offscreen", LC_ALL: "ru_RU.UTF-8" };
  execFileSync(fokorama, [file, "--export", png, "--size", `${width}x${height}`],
               { env, timeout: 30000, stdio: ["ignore", "ignore", "inherit"] });
  const data = execFileSync("convert", [png, "-depth", "8", "rgba:-"],
                            { timeout: 30000, maxBuffer: 64 << 20 });
  return { width, height, data };
}

// Pixels that differ outside every text's region, and for each text the
// ink's bounding box on both pictures.
function compare(page, desktop, texts) {
  const { width, height } = desktop;
  const inText = new Uint8Array(width * height);
  const regions = texts.map((t) => ({
    text: t.text, x0: Math.max(0, t.x - GLYPH_MARGIN), y0: Math.max(0, t.y - GLYPH_MARGIN),
    x1: Math.min(width - 1, t.x + t.width + GLYPH_MARGIN),
    y1: Math.min(height - 1, t.y + t.height + GLYPH_MARGIN),
  }));
  for (const r of regions)
    for (let y = r.y0; y <= r.y1; ++y) inText.fill(1, y * width + r.x0, y * width + r.x1 + 1);
  const same = (i) => page.data[4 * i] === desktop.data[4 * i] &&
                      page.data[4 * i + 1] === desktop.data[4 * i + 1] &&
                      page.data[4 * i + 2] === desktop.data[4 * i + 2];
  const problems = [];
  let outside = 0, first = null, worst = 0, inside = 0;
  for (let i = 0; i < width * height; ++i) {
    if (same(i)) continue;
    if (inText[i]) {
      ++inside;
      continue;
    }
    if (!outside++) first = [i % width, Math.floor(i / width)];
  }
  if (outside) problems.push(`${outside} pixels differ outside the texts, first at (${first})`);
  const ink = (picture, r) => {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (let y = r.y0; y <= r.y1; ++y) {
      for (let x = r.x0; x <= r.x1; ++x) {
        const i = 4 * (y * width + x);
        if (picture.data[i] === 255 && picture.data[i + 1] === 255 && picture.data[i + 2] === 255)
          continue;
        x0 = Math.min(x0, x), x1 = Math.max(x1, x), y0 = Math.min(y0, y), y1 = Math.max(y1, y);
      }
    }
    return [x0, y0, x1, y1];
  };
  for (const r of regions) {
    const a = ink(page, r), b = ink(desktop, r);
    if (a[0] === Infinity && b[0] === Infinity) continue;  // off the picture on both
    const off = Math.max(...a.map((v, k) => Math.abs(v - b[k])));
    if (!(off <= INK_SLACK))
      problems.push(`«${r.text}»: ink at [${a}] on the page, [${b}] on the desktop`);
    else worst = Math.max(worst, off);
  }
  return { problems, summary: `${inside} pixels of texts shaded otherwise, ink within ${worst} px` };
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "fokorama-page-"));
  const { browser, close } = await launch();
  let failures = 0;
  const fail = (what) => {
    ++failures;
    console.log("FAILED: " + what);
  };
  try {
    // Opened as a file and as if from a server, the page draws the start
    // scene at once: something inked on a canvas of the window's size.
    for (const served of [false, true]) {
      const page = await openPage(browser, site, { width: 920, height: 420, served });
      const { width, height, data } = await canvasPixels(page);
      let inked = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] !== 255 || data[i + 2] !== 255) ++inked;
      const how = served ? "from a server" : "as a file";
      if (width !== 920 || height !== 420 || inked < 1000)
        fail(`opened ${how}: canvas ${width}×${height}, ${inked} pixels inked`);
      else console.log(`opened ${how}: the start scene drawn`);
      await page.close();
    }

    // On a screen of two device pixels per CSS pixel the canvas has them
    // all: the picture is drawn at the device's pixels.
    {
      const page = await openPage(browser, site, { width: 460, height: 210, ratio: 2 });
      const { width, height } = await canvasPixels(page);
      if (width !== 920 || height !== 420) fail(`ratio 2: canvas ${width}×${height}, not 920×420`);
      else console.log("ratio 2: the canvas has every device pixel");
      await page.close();
    }

    for (const s of SCENES) {
      const page = await openPage(browser, site, { width: s.width, height: s.height });
      // Twice, as the desktop's export rehearses a drawing before it.
      const outcome = await page.evaluate(
        (scene) => (window.fokorama.draw(scene), window.fokorama.draw()).outcome, s.scene);
      const texts = await page.evaluate(() => window.fokorama.texts());
      const picture = await canvasPixels(page);
      await page.close();
      const desktop = desktopPicture(work, s);
      const { problems, summary } = compare(picture, desktop, texts);
      if (outcome !== 0) problems.push(`outcome ${outcome}`);
      if (texts.length < 10) problems.push(`only ${texts.length} texts`);
      if (problems.length) fail(`${s.name}: ${problems.join("; ")}`);
      else console.log(`${s.name}: the desktop's picture; ${texts.length} texts, ${summary}`);
    }
  } finally {
    await close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(failures ? `${failures} checks failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
