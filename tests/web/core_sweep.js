// The core's numbers do not depend on where it runs: core_sweep natively
// and compiled to WebAssembly (under node) over the same grid of scenes,
// every line of hashes compared; at the first difference both sides'
// records of that scene and their first differing line are shown.
//
//   node tests/web/core_sweep.js NATIVE_SWEEP WASM_SWEEP_JS [EVERY]
// Exits 77 (skipped) when the web build is missing.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");

const [native, wasm, every = "1"] = process.argv.slice(2);
const lines = ["--every", every];
if (!fs.existsSync(wasm)) {
  console.log(`SKIPPED: ${wasm} not built (scripts/web.sh builds it)`);
  process.exit(77);
}
const run = (args) => [process.execPath, ["--no-experimental-fetch", wasm, ...args]];
const big = { encoding: "utf8", maxBuffer: 1 << 30 };

let t = Date.now();
const mine = execFileSync(native, lines, big).trim().split("\n");
const tNative = Date.now() - t;
t = Date.now();
const theirs = execFileSync(...run(lines), big).trim().split("\n");
const tWasm = Date.now() - t;

let scenes = 0, differ = 0, first = null;
mine.forEach((line, l) => {
  const a = line.split(" "), b = (theirs[l] || "").split(" ");
  const hashes = a.length - 6;  // after the key's six words
  scenes += hashes;
  for (let d = 0; d < hashes; ++d) {
    if (a[6 + d] === b[6 + d]) continue;
    ++differ;
    if (!first) first = { l, d, key: a.slice(0, 6).join(" ") };
  }
});
if (theirs.length !== mine.length) {
  console.log(`native: ${mine.length} lines, WebAssembly: ${theirs.length}`);
  process.exit(1);
}
console.log(`${scenes} scenes, native ${tNative} ms, WebAssembly ${tWasm} ms: ${differ} differ`);
if (first) {
  const args = ["--detail", String(first.l * Number(every)), String(first.d)];
  const x = execFileSync(native, args, big).split("\n");
  const y = execFileSync(...run(args), big).split("\n");
  const at = x.findIndex((s, i) => s !== y[i]);
  console.log(`first: ${first.key} distance ${first.d}, record line ${at}:`);
  console.log(`  native:      ${x[at]}`);
  console.log(`  WebAssembly: ${y[at]}`);
  process.exit(1);
}
