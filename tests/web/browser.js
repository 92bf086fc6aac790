// What the browser tests share: Debian's Chromium started headless by
// puppeteer-core with a new empty profile and no network of its own, and
// the web edition's page opened from its folder, as a file (a USB stick) or
// as if from a web server (requests answered from the folder, no server).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");

const CHROMIUM = process.env.FOKORAMA_CHROMIUM || "/usr/bin/chromium";
// The address the folder is served at when not opened as a file; no
// request leaves the browser.
const SERVED = "https://fokorama.invalid/";

// Why the browser tests cannot run here, or null: they skip then.
function missing(site) {
  if (!fs.existsSync(path.join(site, "index.html")))
    return `${site} not built (scripts/web.sh builds it)`;
  if (!fs.existsSync(CHROMIUM)) return `${CHROMIUM} not installed (scripts/setup.sh)`;
  try {
    require.resolve("puppeteer-core");
  } catch (e) {
    return "puppeteer-core not installed (tests/web/install.sh)";
  }
  return null;
}

async function launch() {
  const puppeteer = require("puppeteer-core");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "fokorama-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    timeout: 30000,
    protocolTimeout: 60000,
    // As root Chromium needs --no-sandbox; the rest keeps it from the
    // network (this machine's is closed) and from first-run work.
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".txt": "text/plain" };

// A new page of width × height CSS pixels at the device pixel ratio, the
// page opened from the folder (served: from SERVED, answered from the
// folder), and the page ready with its first picture.
async function openPage(browser, site, { width, height, ratio = 1, served = false }) {
  const page = await browser.newPage();
  page.setDefaultTimeout(30000);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  let url = "file://" + path.resolve(site, "index.html");
  if (served) {
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      const u = new URL(request.url());
      const root = path.resolve(site);
      const file = path.join(root, decodeURIComponent(u.pathname));
      if (u.origin + "/" !== SERVED || !file.startsWith(root + path.sep) ||
          !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        request.respond({ status: 404, body: "" });
        return;
      }
      request.respond({ status: 200, contentType: TYPES[path.extname(file)] || "application/octet-stream",
                        body: fs.readFileSync(file) });
    });
    url = SERVED + "index.html";
  }
  await page.goto(url, { waitUntil: "load" });
  await page.evaluate(() => window.fokorama.ready);
  if (errors.length) throw new Error("the page failed: " + errors.join("; "));
  return page;
}

// The canvas's pixels (RGBA) and size.
async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const c = document.getElementById("picture");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, base64: btoa(s) };
  });
  return { width, height, data: Buffer.from(base64, "base64") };
}

module.exports = { missing, launch, openPage, canvasPixels };
