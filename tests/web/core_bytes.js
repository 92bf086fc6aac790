// The core compiled to WebAssembly draws the same bytes as the native
// core: each scene of web_core_bytes's grid drawn by the module in node,
// texts left out on both sides, and the picture's hash compared. On a
// difference the native picture is dumped and the pixels counted.
//
//   node tests/web/core_bytes.js WEB_CORE_BYTES SITE_DIR
// Exits 77 (skipped) when the web build is missing.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [nativeTool, site] = process.argv.slice(2);
const modulePath = path.resolve(site, "fokorama.js");
if (!fs.existsSync(modulePath)) {
  console.log(`SKIPPED: ${modulePath} not built (scripts/web.sh builds it)`);
  process.exit(77);
}

function fnv(bytes) {
  let h = 2166136261;
  for (let i = 0; i < bytes.length; ++i) h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
  return h.toString(16).padStart(8, "0");
}

async function main() {
  const lines = execFileSync(nativeTool, { encoding: "utf8" }).trim().split("\n");
  const m = await require(modulePath)({});
  const utf8 = (s) => {
    const n = m.lengthBytesUTF8(s) + 1, p = m._malloc(n);
    m.stringToUTF8(s, p, n);
    return p;
  };
  let failures = 0;
  lines.forEach((line, index) => {
    const f = line.split("\t");
    const [w, h, ratio] = [Number(f[0]), Number(f[1]), Number(f[11])];
    [f[2], f[3], f[4]].forEach((text, i) => {
      const p = utf8(text);
      m._fk_set_edit(i + 1, p);
      m._free(p);
    });
    [5, 6, 7].forEach((at, i) => m._fk_set_slider(i + 1, Number(f[at])));
    m._fk_set_lens(Number(f[8]));
    m._fk_set_object(Number(f[9]));
    for (let box = 1; box <= 10; ++box) m._fk_set_check(box, (Number(f[10]) >> (box - 1)) & 1);
    const outcome = m._fk_redraw(w, h, ratio * w, ratio * h, ratio);
    const [dw, dh] = [m._fk_width(0), m._fk_height(0)];
    const bytes = m.HEAPU8.subarray(m._fk_pixels(0), m._fk_pixels(0) + 4 * dw * dh);
    const hash = fnv(bytes);
    if (String(outcome) === f[12] && hash === f[13]) return;
    ++failures;
    const dump = path.join(os.tmpdir(), `web_core_bytes_${process.pid}.rgba`);
    execFileSync(nativeTool, ["--dump", String(index), dump]);
    const native = fs.readFileSync(dump);
    fs.unlinkSync(dump);
    let differ = 0, first = "";
    for (let i = 0; i < bytes.length; i += 4) {
      if (bytes[i] === native[i] && bytes[i + 1] === native[i + 1] && bytes[i + 2] === native[i + 2])
        continue;
      if (!differ++) first = ` first at (${(i / 4) % dw}, ${Math.floor(i / 4 / dw)})`;
    }
    console.log(`scene ${index} [${f.slice(0, 12).join(" ")}]: outcome ${outcome} ` +
                `(native ${f[12]}), ${differ} pixels differ${first}`);
  });
  console.log(`${lines.length - failures} of ${lines.length} scenes draw the same bytes`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
