// The web edition's figures (not a test: speed is measured, never
// asserted): the module's and the folder's sizes, the time from opening
// the page as a file to its first picture, and a redraw of a picture of
// 1920 × 1080 device pixels (at ratio 1, and at ratio 2 from 960 × 540 CSS
// pixels): the module's drawing with and without texts, putImageData of the
// changes and of the whole picture, and the page's whole answer to a
// slider (the picture and the controls set from the core's state).
//
//   node tests/web/measure.js SITE_DIR [REDRAWS]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { missing, launch, openPage } = require("./browser");

const site = process.argv[2];
const redraws = Number(process.argv[3] || 200);
const why = missing(site);
if (why) {
  console.log("cannot measure: " + why);
  process.exit(1);
}

const kb = (n) => (n / 1024).toFixed(1) + " KB";
const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => v.toFixed(3) + " ms";

function sizes() {
  const js = fs.readFileSync(path.join(site, "fokorama.js"));
  const wasm = Buffer.from(/base64,([A-Za-z0-9+/=]+)/.exec(js.toString())[1], "base64");
  let total = 0, totalGz = 0;
  const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).forEach((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) return walk(p);
    const b = fs.readFileSync(p);
    total += b.length;
    totalGz += gz(b);
  });
  walk(site);
  console.log(`wasm: ${kb(wasm.length)} (gzip ${kb(gz(wasm))})`);
  console.log(`fokorama.js, the module inlined: ${kb(js.length)} (gzip ${kb(gz(js))})`);
  const fonts = fs.readFileSync(path.join(site, "fonts.js"));
  console.log(`fonts.js: ${kb(fonts.length)} (gzip ${kb(gz(fonts))})`);
  console.log(`the folder: ${kb(total)} (each file gzipped: ${kb(totalGz)})`);
}

async function firstPicture(browser) {
  const marks = { font: [], module: [], picture: [] };
  for (let i = 0; i < 7; ++i) {
    const page = await openPage(browser, site, { width: 1280, height: 720 });
    const m = await page.evaluate(() => ["font", "module", "first-picture"].map(
        (n) => performance.getEntriesByName("fokorama-" + n)[0].startTime));
    marks.font.push(m[0]);
    marks.module.push(m[1]);
    marks.picture.push(m[2]);
    await page.close();
  }
  console.log(`first picture, opened as a file (median of 7, from the start of navigation): ` +
              `${ms(median(marks.picture))}; font ready ${ms(median(marks.font))}, ` +
              `module ready ${ms(median(marks.module))}`);
}

async function redraw(browser, ratio) {
  const page = await openPage(browser, site, { width: 1920 / ratio, height: 1080 / ratio, ratio });
  // The picture over the whole page, 1920 × 1080 device pixels.
  await page.addStyleTag({ content: "#picture { position: fixed; left: 0; top: 0; " +
                                    `width: ${1920 / ratio}px; height: ${1080 / ratio}px; z-index: 5 }` });
  await page.evaluate(() => window.fokorama.draw());
  // Batches timed as a whole: the page's clock is coarse (0.1 ms).
  const r = await page.evaluate(async (n) => {
    const core = window.fokorama.core();
    for (let box = 1; box <= 10; ++box) core.setCheck(box, true);
    const bare = await createFokorama({});  // the same module, texts left out
    for (let box = 1; box <= 10; ++box) bare._fk_set_check(box, 1);
    const ctx = document.getElementById("picture").getContext("2d");
    // The best of five batches, after a warm-up long enough for the
    // browser's optimizing compiler to have taken over the module.
    const batch = (f) => {
      for (let i = 0; i < n; ++i) f(i);
      let best = Infinity;
      for (let round = 0; round < 5; ++round) {
        const t0 = performance.now();
        for (let i = 0; i < n; ++i) f(i);
        best = Math.min(best, (performance.now() - t0) / n);
      }
      return best;
    };
    const out = {};
    let put = 0;
    // Between two slider positions: every text's mask is kept already.
    let calls = 0;
    out.redraw = batch((i) => {
      core.setSlider(1, 150 + (i & 1) * 2);
      const t = window.fokorama.show();
      put += t.put;
      ++calls;
    });
    out.put = put / calls;  // over all batches: a mean, not the best
    out.module = out.redraw - out.put;
    const c = document.getElementById("picture");
    const css = c.getBoundingClientRect();
    out.bare = batch((i) => {
      bare._fk_set_slider(1, 150 + (i & 1) * 2);
      bare._fk_redraw(css.width, css.height, c.width, c.height, c.width / css.width);
    });
    // The page's whole answer to a slider: the picture, the state, the
    // controls and the mode's buttons set from it.
    out.page = batch((i) => {
      core.setSlider(1, 150 + (i & 1) * 2);
      window.fokorama.draw();
    });
    // A slider dragged over new positions: the panel's new values are laid
    // out by the browser.
    out.fresh = batch((i) => {
      core.setSlider(1, 2 + (i % 400));
      window.fokorama.show();
    });
    const image = ctx.getImageData(0, 0, c.width, c.height);
    out.putAll = batch(() => ctx.putImageData(image, 0, 0));
    out.putRows = batch(() => ctx.putImageData(image, 0, 0, 0, 400, c.width, 100));
    out.size = [c.width, c.height];
    return out;
  }, redraws);
  await page.close();
  console.log(`redraw at ${r.size.join(" × ")} device pixels (ratio ${ratio}), every check box ` +
              `(best of 5 means of ${redraws}):`);
  console.log(`  a slider between two positions: ${ms(r.redraw)} in all = the module ` +
              `with the page's calls ${ms(r.module)} (the module alone, texts left out: ` +
              `${ms(r.bare)}) + putImageData ${ms(r.put)} (a mean)`);
  console.log(`  the page's whole answer to a slider (picture, state, controls): ${ms(r.page)}`);
  console.log(`  a slider over new positions (new texts laid out): ${ms(r.fresh)}`);
  console.log(`  putImageData of the whole picture ${ms(r.putAll)}, of a band of 100 rows ` +
              `${ms(r.putRows)}`);
}

(async () => {
  sizes();
  const { browser, close } = await launch();
  try {
    await firstPicture(browser);
    await redraw(browser, 1);
    await redraw(browser, 2);
  } finally {
    await close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
