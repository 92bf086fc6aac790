// The web page in a headless Chromium against the desktop program: the page
// opens from its folder as a file, as if from a web server and from a small
// server on 127.0.0.1 (then again with the server gone, from the offline
// cache), and draws the start scene; at a device pixel ratio of 2 nothing
// outside the texts is blended; for a few scenes set through the controls
// its canvas holds the desktop's PNG of the same scene (fokorama --export)
// pixel for pixel outside the texts, each text's ink within a pixel or two
// of the desktop's (another font renderer shades glyphs differently), and
// bad values give the desktop's red lines; the lesson's tools by their keys
// and taps; scene files, PNG and SVG; a storage that refuses.
//
//   node tests/web/page.js FOKORAMA_EXE SITE_DIR
// Exits 77 (skipped) when the web edition, Chromium or puppeteer-core is
// missing.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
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
  try {
    execFileSync(fokorama, [file, "--export", png, "--size", `${width}x${height}`],
                 { env, timeout: 30000, stdio: ["ignore", "ignore", "pipe"] });
  } catch (e) {
    // A scene that cannot be drawn: the desktop says why.
    return { error: String(e.stderr) };
  }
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

// The page's controls set as a user sets them: buttons clicked, values
// typed into the edits, sliders moved, boxes ticked; then the picture is
// drawn once more, as the desktop's export draws it twice.
async function setScene(page, scene) {
  const state = await page.evaluate(() => window.fokorama.state());
  if (state.diverging !== scene.diverging) await page.click(scene.diverging ? "#SpeedButton2" : "#SpeedButton1");
  if (state.point !== scene.point) await page.click(scene.point ? "#SpeedButton4" : "#SpeedButton3");
  for (const i of [1, 2, 3]) {
    await page.click(`#Edit${i}`, { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.type(`#Edit${i}`, scene[`Edit${i}`]);
  }
  await page.evaluate((scene) => {
    for (const i of [1, 2, 3]) {
      const s = document.getElementById("TrackBar" + i);
      s.value = scene["TrackBar" + i];
      s.dispatchEvent(new Event("input", { bubbles: true }));
    }
  }, scene);
  for (let i = 0; i < 10; ++i) {
    const box = `#CheckBox${i + 1}`;
    if ((await page.$eval(box, (b) => b.checked)) !== scene.checks[i]) await page.click(box);
  }
  return page.evaluate(() => (window.fokorama.draw(), window.fokorama.draw()).outcome);
}

async function canvasCss(page) {
  return page.$eval("#picture", (c) => {
    const r = c.getBoundingClientRect();
    return { width: Math.round(r.width), height: Math.round(r.height) };
  });
}

// Files the page downloads land in `folder`; the next one's bytes.
async function downloads(page, folder) {
  const client = await page.browser().target().createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder,
                                                     eventsEnabled: true });
  return async (trigger) => {
    const before = new Set(fs.readdirSync(folder));
    await trigger();
    for (let i = 0; i < 100; ++i) {
      const fresh = fs.readdirSync(folder).filter((f) => !before.has(f) && !f.endsWith(".crdownload"));
      if (fresh.length) return { name: fresh[0], bytes: fs.readFileSync(path.join(folder, fresh[0])) };
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error("no download");
  };
}

// A key with Ctrl (and Shift) held.
async function ctrl(page, key, shift = false) {
  await page.keyboard.down("Control");
  if (shift) await page.keyboard.down("Shift");
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
}

const state = (page) => page.evaluate(() => window.fokorama.state());
const boxText = (page) => page.evaluate(() => {
  const box = document.getElementById("box");
  const text = box.open ? document.getElementById("box-text").textContent : "";
  if (box.open) box.close();
  return text;
});

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "fokorama-page-"));
  const { browser, close } = await launch();
  let failures = 0;
  const check = (ok, what) => {
    if (ok) {
      console.log("ok: " + what);
    } else {
      ++failures;
      console.log("FAILED: " + what);
    }
  };
  try {
    // Opened as a file and as if from a server, the page draws the start
    // scene at once, its canvas as large as its element.
    for (const served of [false, true]) {
      const page = await openPage(browser, site, { width: 1280, height: 800, served });
      const { width, height, data } = await canvasPixels(page);
      const css = await canvasCss(page);
      let inked = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] !== 255 || data[i + 2] !== 255) ++inked;
      check(width === css.width && height === css.height && inked > 1000,
            `opened ${served ? "from a server" : "as a file"}: the start scene, ` +
            `${width}×${height} canvas, ${inked} pixels inked`);
      await page.close();
    }

    // From a server on this machine: the offline cache keeps the folder,
    // so that the page opens again with the server gone. The server
    // answers files of the folder only, and stops after the check.
    {
      const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                      ".png": "image/png", ".webmanifest": "application/manifest+json" };
      let served = 0;
      const server = http.createServer((req, res) => {
        if (++served > 200) return res.writeHead(429).end();
        const root = path.resolve(site);
        const file = path.join(root, decodeURIComponent(new URL(req.url, "http://x").pathname));
        if (req.method !== "GET" || !file.startsWith(root + path.sep) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile())
          return res.writeHead(404).end();
        res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
        res.end(fs.readFileSync(file));
      });
      server.requestTimeout = 10000;
      await new Promise((done) => server.listen(0, "127.0.0.1", done));
      const url = `http://127.0.0.1:${server.address().port}/index.html`;
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(url, { waitUntil: "load" });
      await page.evaluate(() => window.fokorama.ready);
      const cached = await page.evaluate(async () => {
        const late = new Promise((r) => setTimeout(r, 10000));
        if (await Promise.race([navigator.serviceWorker.ready.then(() => true), late]) !== true) return 0;
        for (let i = 0; i < 50; ++i) {
          const keys = await (await caches.open("fokorama")).keys();
          if (keys.length >= 14) return keys.length;
          await new Promise((r) => setTimeout(r, 100));
        }
        return 0;
      });
      const closed = new Promise((done) => server.close(done));
      server.closeAllConnections();
      await closed;
      await page.reload({ waitUntil: "load" });
      await page.evaluate(() => window.fokorama.ready);
      const { data } = await canvasPixels(page);
      let inked = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] !== 255 || data[i + 2] !== 255) ++inked;
      check(cached >= 14 && inked > 1000,
            `from 127.0.0.1: ${cached} files cached; with the server gone the page draws again`);
      await page.close();
    }

    // Two device pixels per CSS pixel: the canvas has them all, and away
    // from the texts every pixel is white or a colour of a line style (the
    // raster canvas's aliased drawing: nothing blurred).
    {
      const page = await openPage(browser, site, { width: 900, height: 700, ratio: 2 });
      const { width, height, data } = await canvasPixels(page);
      const css = await canvasCss(page);
      const { palette, texts } = await page.evaluate(() => {
        const core = window.fokorama.core();
        return { palette: [0, 1, 2, 3, 4, 5].map((i) => core.style(i).color),
                 texts: window.fokorama.texts() };
      });
      const colours = new Set(["ffffff", ...palette.map((c) => c.slice(1))]);
      const inText = new Uint8Array(width * height);
      for (const t of texts)
        for (let y = Math.max(0, t.y - 6); y < Math.min(height, t.y + t.height + 6); ++y)
          inText.fill(1, y * width + Math.max(0, t.x - 6), y * width + Math.min(width, t.x + t.width + 6));
      let blended = 0;
      for (let i = 0; i < width * height; ++i) {
        if (inText[i]) continue;
        const hex = [0, 1, 2].map((k) => data[4 * i + k].toString(16).padStart(2, "0")).join("");
        if (!colours.has(hex)) ++blended;
      }
      check(width === 2 * css.width && height === 2 * css.height && blended === 0,
            `ratio 2: ${width}×${height} device pixels for ${css.width}×${css.height}, ` +
            `${blended} pixels of no line's colour`);
      await page.close();
    }

    // The desktop's picture of the same scene, set through the controls.
    const scenes = [
      { name: "start scene", scene: START },
      { name: "virtual image, every check box", scene: { ...START, TrackBar1: 35, TrackBar3: 80, checks: ALL } },
      { name: "diverging lens, point object", scene: { ...START, diverging: true, point: true, TrackBar1: 75, checks: ALL } },
      { name: "rounded values", scene: { ...START, Edit1: "3,7", Edit2: "23,5", Edit3: "3", TrackBar1: 137,
                                         TrackBar2: 99, TrackBar3: 13, checks: ALL } },
      { name: "F typed as 1e309 (not a number)", scene: { ...START, Edit1: "1e309" }, bad: true },
      { name: "k = 0", scene: { ...START, Edit2: "0" }, bad: true },
    ];
    {
      const page = await openPage(browser, site, { width: 1280, height: 720 });
      for (const s of scenes) {
        const outcome = await setScene(page, s.scene);
        const css = await canvasCss(page);
        const texts = await page.evaluate(() => window.fokorama.texts());
        const picture = await canvasPixels(page);
        const { message } = await state(page);
        const desktop = desktopPicture(work, { ...s, ...css });
        if (s.bad) {
          // The desktop's export says the red line's words.
          const ok = outcome !== 0 && message && texts.some((t) => t.text === message) &&
                     desktop.error && desktop.error.includes(message);
          check(ok, `${s.name}: the red line «${message}»; the desktop: ${desktop.error.trim()}`);
          continue;
        }
        const { problems, summary } = compare(picture, desktop, texts);
        if (outcome !== 0) problems.push(`outcome ${outcome}`);
        check(!problems.length, `${s.name}: ${problems.length ? problems.join("; ") : "the desktop's picture, " + summary}`);
      }
      await page.close();
    }

    // The lesson's tools by their keys and taps.
    {
      const page = await openPage(browser, site, { width: 1280, height: 800 });
      const pixels = async () => (await canvasPixels(page)).data;
      const whole = await pixels();
      await page.click("#picture");
      await page.keyboard.press("F6");
      let s = await state(page);
      const first = await pixels();
      await page.keyboard.press("ArrowRight");
      await page.keyboard.press("ArrowRight");
      const third = await state(page);
      await page.keyboard.press("ArrowLeft");
      const second = await state(page);
      await page.keyboard.press("End");
      const end = await state(page);
      await page.keyboard.press("Escape");
      const off = await state(page);
      check(s.steps.on && s.steps.step === 1 && !first.equals(whole) && third.steps.step === 3 &&
            second.steps.step === 2 && end.steps.step === end.steps.count && !off.steps.on &&
            (await pixels()).equals(whole),
            `steps: F6, Right, Left, End, Esc (${end.steps.count} steps), the whole picture after`);

      // A task: the scene is the task's; a tap is judged; Enter the next
      // one; Esc back to the controls as they were.
      const before = await state(page);
      await page.keyboard.press("F7");
      const asked = await state(page);
      const box = await page.$eval("#picture", (c) => c.getBoundingClientRect().toJSON());
      await page.mouse.click(box.x + 30, box.y + 30);
      const judged = await state(page);
      await page.keyboard.press("Enter");
      const next = await state(page);
      await page.click("#task-no-image");
      const none = await state(page);
      // Skipped by the button, by S and by П of a Russian layout (its key
      // with no Latin code); Н answers «изображения нет».
      await page.keyboard.press("Enter");
      await page.click("#task-skip");
      const skippedByButton = await state(page);
      await page.keyboard.press("KeyS");
      const russianKey = (key) => page.evaluate((k) => document.dispatchEvent(
          new KeyboardEvent("keydown", { key: k, code: "", bubbles: true, cancelable: true })), key);
      await russianKey("п");
      const skipped = await state(page);
      await russianKey("н");
      const noneByEn = await state(page);
      await page.keyboard.press("Escape");
      const back = await state(page);
      check(asked.task.on && !asked.task.revealed && judged.task.revealed && judged.task.asked === 1 &&
            next.task.number === 2 && !next.task.revealed && none.task.asked === 2 &&
            skippedByButton.task.number === 4 && skippedByButton.task.skipped === 1 &&
            skipped.task.number === 6 && skipped.task.skipped === 3 && !skipped.task.revealed &&
            noneByEn.task.revealed && noneByEn.task.asked === 3 &&
            !back.task.on && JSON.stringify(back.sliders) === JSON.stringify(before.sliders),
            `task: F7, a tap judged (${judged.task.right} of 1 right), Enter, «Изображения нет», ` +
            "«Пропустить задачу», S, П, Н, Esc");

      // The formula (F8) stands over the picture; the graphs (F9) beside
      // it, and a tap on them moves the distance.
      await page.keyboard.press("F8");
      const formula = await state(page);
      const withFormula = await pixels();
      await page.keyboard.press("F8");
      await page.keyboard.press("F9");
      const graphs = await state(page);
      const g = await page.$eval("#graphs", (c) => ({ box: c.getBoundingClientRect().toJSON(),
                                                     width: c.width }));
      const distance = (await state(page)).sliders[0];
      await page.mouse.click(g.box.x + g.box.width * 0.7, g.box.y + g.box.height * 0.3);
      const picked = (await state(page)).sliders[0];
      await page.keyboard.press("F9");
      check(formula.formula && !withFormula.equals(whole) && graphs.graphs && g.width > 100 &&
            picked !== distance && !(await state(page)).graphs,
            `formula F8 drawn; graphs F9 shown, a tap moved the distance ${distance} → ${picked}`);

      // A drag of the object's top moves the height slider.
      await page.click("#SpeedButton1");
      await page.evaluate(() => {
        const s = document.getElementById("TrackBar1");
        s.value = 150;
        s.dispatchEvent(new Event("input", { bubbles: true }));
      });
      await page.evaluate(() => window.fokorama.draw());
      const s0 = await state(page);
      const top = await page.evaluate(() => {
        const c = document.getElementById("picture"), r = c.getBoundingClientRect();
        for (let y = 0; y < r.height; y += 2)
          for (let x = 0; x < r.width / 2; x += 2)
            if (window.fokorama.core().canGrab(x, y)) return { x: r.x + x, y: r.y + y };
        return null;
      });
      let dragged = null;
      if (top) {
        await page.mouse.move(top.x, top.y);
        await page.mouse.down();
        await page.mouse.move(top.x, top.y - 40, { steps: 4 });
        await page.mouse.up();
        dragged = await state(page);
      }
      check(dragged && (dragged.sliders[1] !== s0.sliders[1] || dragged.sliders[0] !== s0.sliders[0]),
            `a drag of the object moved the sliders ${JSON.stringify(s0.sliders)} → ` +
            `${dragged && JSON.stringify(dragged.sliders)}`);

      // Ctrl+F: «Вписать»; Ctrl+Plus: the zoom, remembered.
      await ctrl(page, "f");
      const fitted = await state(page);
      await ctrl(page, "Equal");
      const zoomed = await state(page);
      // At 125 % the texts are laid out at a fractional size: each still
      // whole (its ink several rows high, not a line).
      const { data, width } = await canvasPixels(page);
      const texts = await page.evaluate(() => window.fokorama.texts());
      const flat = texts.filter((t) => {
        let rows = 0;
        for (let y = t.y; y < t.y + t.height; ++y) {
          let ink = false;
          for (let x = t.x; x < t.x + t.width && !ink; ++x) ink = data[4 * (y * width + x)] < 160;
          rows += ink;
        }
        return rows < 6;
      });
      check(flat.length === 0 && texts.length > 10, `zoom 125 %: ${texts.length} texts whole` +
            (flat.length ? `, not: ${flat.map((t) => t.text).join(", ")}` : ""));
      check(fitted.edits[1] !== s0.edits[1] && zoomed.zoom === 125 &&
            (await page.evaluate(() => localStorage.getItem("fokorama.zoom"))) === "125",
            `Ctrl+F gave k = ${fitted.edits[1]}, Ctrl+Plus the zoom 125 %, remembered`);
      // The wheel steps k once per notch: a touchpad's small deltas add up.
      const wheel = (dy) => page.evaluate((d) => new Promise((done) => {
        document.getElementById("picture").dispatchEvent(
          new WheelEvent("wheel", { deltaY: d, deltaMode: 0, bubbles: true, cancelable: true }));
        requestAnimationFrame(() => requestAnimationFrame(done));
      }), dy);
      const beforeWheel = (await state(page)).edits[1];
      await wheel(-40);
      await wheel(-40);
      const twoSmall = (await state(page)).edits[1];
      await wheel(-40);
      const notch = (await state(page)).edits[1];
      check(twoSmall === beforeWheel && notch !== beforeWheel,
            `the wheel: k ${beforeWheel} after two small deltas ${twoSmall}, after a third ${notch}`);
      await ctrl(page, "0");
      await page.close();
    }

    // Files: a scene chosen and opened, one damaged, a scene, a PNG and an
    // SVG downloaded.
    {
      const page = await openPage(browser, site, { width: 1280, height: 800 });
      const folder = path.join(work, "downloads");
      fs.mkdirSync(folder);
      const download = await downloads(page, folder);
      const good = path.join(work, "урок.fokorama"), bad = path.join(work, "damaged.fokorama");
      const boxes = ["rays-1", "rays-2", "rays-3", "rays-4", "rays-5", "point-o", "labels-ab",
                     "points-c", "points-d", "labels-a1b1"].map((k, i) => `${k}=${i < 3 ? "yes" : "no"}\n`);
      const sceneText = "fokorama-scene=2\nlens=diverging\nobject=point\nfocal-length=7.5\nscale=12\n" +
                        "decimals=3\ndistance=210\nheight-h1=40\nheight-h3=60\n" + boxes.join("") +
                        "zoom=100\nend=fokorama-scene\n";
      fs.writeFileSync(good, sceneText);
      // Cut short: no end line.
      fs.writeFileSync(bad, sceneText.slice(0, sceneText.indexOf("zoom=")));
      // The menu's entry, as a click on it.
      const entry = async (words) => {
        await page.click("#menu-button");
        const items = await page.$$("#menu button");
        for (const item of items)
          if ((await item.evaluate((b) => b.textContent)).includes(words)) {
            await item.evaluate((b) => b.focus());
            return page.keyboard.press("Enter");
          }
        throw new Error("no menu entry " + words);
      };
      // The file chosen in the page's file input, as its dialog gives it.
      const choose = async (file) => {
        await (await page.$("#scene-file")).uploadFile(file);
        await page.waitForFunction(() => !window.fokorama.pending, { timeout: 5000 }).catch(() => {});
        await new Promise((r) => setTimeout(r, 300));
      };
      await choose(good);
      const opened = await state(page);
      await choose(bad);
      const message = await boxText(page);
      const after = await state(page);
      check(opened.diverging && opened.point && opened.edits.join() === "7,5,12,3" &&
            opened.sliders[0] === 210 && message.startsWith("Не удалось открыть сцену «damaged.fokorama»: ") &&
            JSON.stringify(after.edits) === JSON.stringify(opened.edits),
            `scene file opened; a damaged one: «${message}», nothing changed`);

      const scene = await download(() => ctrl(page, "S", true));
      const text = scene.bytes.toString("utf8");
      check(scene.name.endsWith(".fokorama") && text.includes("lens=diverging") &&
            text.includes("distance=210") && text.trim().endsWith("end=fokorama-scene"),
            `scene saved as «${scene.name}»`);
      const png = await download(() => ctrl(page, "s"));
      const canvas = await canvasPixels(page);
      const size = [png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)];
      check(png.name.endsWith(".png") && size[0] === canvas.width && size[1] === canvas.height,
            `picture saved as «${png.name}», ${size.join("×")}`);
      const svg = await download(() => entry("SVG"));
      // The SVG drawn by the browser covers the canvas's ink.
      const cover = await page.evaluate(async (text) => {
        const img = new Image();
        img.src = "data:image/svg+xml;base64," + btoa(unescape(encodeURIComponent(text)));
        await img.decode();
        const c = document.getElementById("picture");
        const o = new OffscreenCanvas(c.width, c.height), x = o.getContext("2d");
        x.drawImage(img, 0, 0, c.width, c.height);
        const a = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        const b = x.getImageData(0, 0, c.width, c.height).data;
        const dark = (d, i) => d[i] + d[i + 1] + d[i + 2] < 600;
        let ink = 0, near = 0;
        for (let y = 1; y < c.height - 1; ++y)
          for (let px = 1; px < c.width - 1; ++px) {
            const i = 4 * (y * c.width + px);
            if (!dark(a, i)) continue;
            ++ink;
            let hit = false;
            for (let dy = -1; dy <= 1 && !hit; ++dy)
              for (let dx = -1; dx <= 1 && !hit; ++dx) hit = dark(b, i + 4 * (dy * c.width + dx));
            if (hit) ++near;
          }
        return { ink, near, width: img.naturalWidth, text: text.slice(0, 5) };
      }, svg.bytes.toString("utf8"));
      check(svg.name.endsWith(".svg") && cover.text === "<?xml" && cover.width === canvas.width &&
            cover.near >= 0.9 * cover.ink,
            `SVG saved as «${svg.name}»: ${cover.near} of ${cover.ink} inked pixels drawn by it too`);
      await page.close();
    }

    // A storage the browser refuses: said once, the styles still apply.
    {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        Storage.prototype.setItem = function () {
          throw new DOMException("full", "QuotaExceededError");
        };
      });
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto("file://" + path.resolve(site, "index.html"));
      await page.evaluate(() => window.fokorama.ready);
      const before = (await canvasPixels(page)).data;
      const saveStyles = async (colour) => {
        await page.click("#Button1");
        await page.$eval("#style-color-0", (e, c) => { e.value = c; }, colour);
        await page.click("#settings-ok");
        await new Promise((r) => setTimeout(r, 200));
      };
      await saveStyles("#ff0000");
      const first = await boxText(page);
      await saveStyles("#00ff00");
      const second = await boxText(page);
      const after = (await canvasPixels(page)).data;
      check(first.startsWith("Браузер не даёт сохранить настройки") && second === "" && !after.equals(before),
            `storage refused: «${first}» once, the new styles drawn`);
      await page.close();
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
