// Three students' pages of a class session in a headless Chromium: two
// computers and a phone of 390 × 844 CSS pixels with touch, each opening the
// address the teacher's program shows, joining with the code and a first
// name, seeing the task drawn, answering (a click, «Изображения нет», a
// finger's tap) and, once the teacher reveals the construction, its own
// verdict; when the teacher's program closes, every page says the lesson is
// over. The teacher's side (the program, its keys) is driven by whoever runs
// this: tests/test_class_browser.cpp, tests/test_class_e2e.cpp, or a person
// at the program.
//
//   node tests/web/class.js URL CODE [SCREENSHOT_DIR]
//
// URL is the address as written on the projector, and each page types CODE;
// or the QR code's text (URL?code=CODE), and each page must show CODE in
// its field already, the query gone from its address, and the name to type.
//
// Says on its standard output, one line each: "joined", "answered",
// "verdict N LINES" for page N (LINES as JSON), "verdicts", "ended"; and
// "ok" once every check held, or "failed: WHY" (exit 1). Every message each
// page got is read from the browser's own record of its WebSocket: before
// the reveal none tells where the image is, and no page ever gets another
// student's name. Exits 77 (skipped) when Chromium or puppeteer-core is
// missing.
"use strict";
const fs = require("fs");
const path = require("path");
const { launch } = require("./browser");

const [url, code, shots] = process.argv.slice(2);
// Whether the pages open the QR code's address, the code in its query.
const scanned = new URL(url).searchParams.has("code");
const CHROMIUM = process.env.FOKORAMA_CHROMIUM || "/usr/bin/chromium";
if (!fs.existsSync(CHROMIUM)) {
  console.log(`SKIPPED: ${CHROMIUM} not installed`);
  process.exit(77);
}
try {
  require.resolve("puppeteer-core");
} catch (e) {
  console.log("SKIPPED: puppeteer-core not installed (tests/web/install.sh)");
  process.exit(77);
}

const WAIT = 30000;
// Polled by time, not by animation frames, which a page in the background
// does not get.
const POLL = { polling: 100, timeout: WAIT };
const STUDENTS = [
  { name: "Аня", viewport: { width: 1024, height: 700, deviceScaleFactor: 1 } },
  { name: "Борис", viewport: { width: 800, height: 900, deviceScaleFactor: 2 } },
  { name: "Вера", viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                hasTouch: true } },
];

function say(line) {
  process.stdout.write(line + "\n");
}
function check(ok, why) {
  if (!ok) throw new Error(why);
}

async function shot(page, name) {
  if (!shots) return;
  await page.bringToFront();
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name + ".png") });
}

async function open(browser, student) {
  const page = await browser.newPage();
  page.setDefaultTimeout(WAIT);
  const errors = [], frames = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport(student.viewport);
  // The browser's own record of the session's messages.
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  cdp.on("Network.webSocketFrameReceived", (e) => frames.push(e.response.payloadData));
  await page.goto(url, { waitUntil: "load" });
  await page.evaluate(() => window.fokoramaStudent.ready);
  return { page, errors, frames, ...student };
}

// In the page: whether the element is shown.
function isVisible(selector) {
  const e = document.querySelector(selector);
  return !!e && !e.hidden && e.getClientRects().length > 0;
}

async function main() {
  const { browser, close } = await launch();
  try {
    const pages = [];
    for (const s of STUDENTS) pages.push(await open(browser, s));
    const phone = pages[2];

    // The join form, the code and a name, and the wait for the first task.
    // A page in the background gets no frames, and a click waits for one:
    // each page comes to the front for what is done on it.
    for (const p of pages) {
      await p.page.bringToFront();
      await p.page.waitForSelector("#join:not([hidden])");
      if (p === phone) await shot(p.page, "phone-join");
      if (scanned) {
        const form = await p.page.evaluate(() => ({
          code: document.getElementById("code").value,
          focused: document.activeElement && document.activeElement.id,
          address: location.href,
        }));
        check(form.code === code, `${p.name}: the code field holds "${form.code}"`);
        check(form.focused === "name", `${p.name}: the focus is on "${form.focused}"`);
        check(!form.address.includes("code="), `${p.name}: the address is ${form.address}`);
      } else {
        await p.page.type("#code", code);
      }
      await p.page.type("#name", p.name);
      if (p === phone) await p.page.tap("#join-button");
      else await p.page.click("#join-button");
    }
    for (const p of pages)
      await p.page.waitForFunction(() => document.getElementById("status").textContent ===
                                         "Ждём первую задачу.", POLL);
    say("joined");

    // The task, drawn: a picture with the axis across its middle.
    for (const p of pages) {
      await p.page.waitForFunction(() => !document.getElementById("task").hidden &&
        document.getElementById("task-title").textContent === "Задача 1",
        { ...POLL, timeout: WAIT * 2 });
      const drawn = await p.page.evaluate(() => {
        const c = document.getElementById("task-picture");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let black = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0) ++black;
        return { width: c.width, height: c.height, black };
      });
      check(drawn.black > drawn.width / 2, `${p.name}: no axis on the task's picture`);
      await shot(p.page, `task-${p.name}`);
    }

    // Answers: a click left of the lens, «Изображения нет», a finger right of it.
    const box = async (p) => (await p.page.$("#task-picture")).boundingBox();
    await pages[0].page.bringToFront();
    const b0 = await box(pages[0]);
    await pages[0].page.mouse.click(b0.x + b0.width * 0.3, b0.y + b0.height * 0.35);
    await pages[1].page.bringToFront();
    await pages[1].page.click("#no-image");
    await phone.page.bringToFront();
    const b2 = await box(phone);
    await phone.page.touchscreen.tap(b2.x + b2.width * 0.7, b2.y + b2.height * 0.7);
    for (const p of pages)
      await p.page.waitForFunction(() =>
        document.getElementById("task-text").textContent.startsWith("Ответ принят"), POLL);
    await shot(phone.page, "phone-answered");
    say("answered");

    // The reveal: each page its own verdict.
    for (const [i, p] of pages.entries()) {
      await p.page.waitForFunction(() => document.querySelectorAll("#verdict p").length > 0,
                                   { ...POLL, timeout: WAIT * 2 });
      const lines = await p.page.$$eval("#verdict p", (ps) => ps.map((e) => e.textContent));
      // The lines shown are those of the verdict this page was sent, and
      // «Изображения нет» was judged against where the image is.
      const sent = p.frames.map((f) => JSON.parse(f)).filter((m) => m.verdict).pop();
      check(sent && JSON.stringify(sent.verdict.lines) === JSON.stringify(lines),
            `${p.name}: shows ${JSON.stringify(lines)}, was sent ${sent && sent.verdict.lines}`);
      if (i === 1)
        check(sent.verdict.kind === (sent.task.image === null ? "right-none" : "image-missed"),
              `${p.name}: «Изображения нет» judged ${sent.verdict.kind}`);
      say(`verdict ${i} ${JSON.stringify(lines)}`);
      await shot(p.page, `verdict-${p.name}`);
    }
    say("verdicts");

    // The teacher's program closes: every page says so.
    for (const p of pages) {
      await p.page.waitForFunction(isVisible, { ...POLL, timeout: WAIT * 2 }, "#ended");
      check(await p.page.$eval("#ended h1", (e) => e.textContent) === "Урок закончен.",
            `${p.name}: no closing words`);
    }
    await shot(phone.page, "phone-ended");
    say("ended");

    // What each page was told, and what never.
    for (const p of pages) {
      check(p.errors.length === 0, `${p.name}: ${p.errors.join("; ")}`);
      const messages = p.frames.map((f) => JSON.parse(f));
      const reveal = messages.findIndex((m) => m.task && m.task.revealed);
      check(reveal > 0, `${p.name}: no reveal among ${p.frames.length} messages`);
      for (const m of messages.slice(0, reveal)) {
        check(!(m.task && "image" in m.task), `${p.name}: the image before the reveal`);
        check(!m.verdict, `${p.name}: a verdict before the reveal`);
      }
      check("image" in messages[reveal].task, `${p.name}: the reveal without the image`);
      check(messages[messages.length - 1].type === "ended", `${p.name}: the last message`);
      for (const other of pages)
        if (other !== p)
          check(!p.frames.some((f) => f.includes(other.name)), `${p.name} was told ${other.name}`);
    }
    say("ok");
  } finally {
    await close();
  }
}

main().then(() => process.exit(0), (e) => {
  say("failed: " + (e && e.message ? e.message : e));
  process.exit(1);
});
