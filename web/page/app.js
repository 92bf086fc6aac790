// The page: the drawing font, the module, and the picture drawn by the core
// at the screen's device pixels. For now the start scene; window.fokorama
// lets a test (tests/web/) draw other scenes and read the timings.
"use strict";

(function () {
  const canvas = document.getElementById("picture");
  const status = document.getElementById("status");
  const ctx = canvas.getContext("2d");

  // The controls' values at start, as the desktop's window has them
  // (scene/controls.h): converging lens, segment object, a1 = 3 F, h1 = 15,
  // rays 1 … 5 ticked.
  const START = {
    Edit1: "5", Edit2: "10", Edit3: "2",
    TrackBar1: 150, TrackBar2: 150, TrackBar3: 0,
    diverging: false, point: false,
    checks: [true, true, true, true, true, false, false, false, false, false],
  };

  function base64Bytes(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  async function loadFonts() {
    const faces = [["regular", "400"], ["bold", "700"]].map(([key, weight]) =>
      new FontFace(FOKORAMA_FONT_FAMILY, base64Bytes(FOKORAMA_FONTS[key]), { weight }));
    for (const face of faces) document.fonts.add(face);
    await Promise.all(faces.map((face) => face.load()));
  }

  // The canvas's size in device pixels: CSS pixels × devicePixelRatio, and
  // exactly what the browser reports where it does (the rounding of a
  // fractional ratio is then the browser's own, so that one picture pixel
  // is one screen pixel). A report far from the product (an emulated
  // ratio) is not taken.
  let deviceSize = null;
  function pictureSize() {
    const r = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
    const w = r.width * ratio, h = r.height * ratio;
    if (deviceSize && Math.abs(deviceSize.width - w) < 2 && Math.abs(deviceSize.height - h) < 2)
      return deviceSize;
    return { width: Math.max(1, Math.round(w)), height: Math.max(1, Math.round(h)) };
  }

  let module = null, scene = START, image = null;

  function withStrings(strings, use) {
    const pointers = strings.map((s) => {
      const n = module.lengthBytesUTF8(s) + 1, p = module._malloc(n);
      module.stringToUTF8(s, p, n);
      return p;
    });
    try {
      return use(pointers);
    } finally {
      pointers.forEach((p) => module._free(p));
    }
  }

  // Draws the scene; returns what it took in milliseconds.
  function draw(next) {
    if (next) scene = Object.assign({}, scene, next);
    const { width, height } = pictureSize();
    const t0 = performance.now();
    const checks = scene.checks.reduce((bits, on, i) => bits | (on ? 1 << i : 0), 0);
    const outcome = withStrings([scene.Edit1, scene.Edit2, scene.Edit3], ([e1, e2, e3]) =>
      module._fk_redraw(width, height, e1, e2, e3, scene.TrackBar1, scene.TrackBar2,
                        scene.TrackBar3, scene.diverging ? 1 : 0, scene.point ? 1 : 0, checks));
    const t1 = performance.now();
    // A canvas resized is blank: all of the picture goes onto it then,
    // else only what the redraw changed.
    let whole = !image;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      whole = true;
    }
    // A view of the module's memory, made again when the memory has grown.
    const pixels = module._fk_pixels(), bytes = 4 * width * height;
    if (!image || image.data.buffer !== module.HEAPU8.buffer || image.width !== width ||
        image.height !== height || image.data.byteOffset !== pixels) {
      image = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pixels, bytes),
                            width, height);
    }
    if (whole) {
      ctx.putImageData(image, 0, 0);
    } else {
      const n = module._fk_change_count(), at = module._fk_changes() >> 2;
      const r = module.HEAP32;
      for (let i = at; i < at + 4 * n; i += 4) ctx.putImageData(image, 0, 0, r[i], r[i + 1], r[i + 2], r[i + 3]);
    }
    const t2 = performance.now();
    return { outcome, message: module.UTF8ToString(module._fk_message()),
             redraw: t1 - t0, put: t2 - t1 };
  }

  function texts() {
    const out = [], box = module._malloc(16);
    try {
      for (let i = 0, n = module._fk_text_count(); i < n; ++i) {
        const text = module.UTF8ToString(module._fk_text(i, box));
        const [x, y, width, height] = module.HEAP32.subarray(box >> 2, (box >> 2) + 4);
        out.push({ x, y, width, height, text });
      }
    } finally {
      module._free(box);
    }
    return out;
  }

  async function start() {
    await loadFonts();
    performance.mark("fokorama-font");
    module = await createFokorama({ fokoText: createTextRenderer(FOKORAMA_FONT_FAMILY) });
    performance.mark("fokorama-module");
    draw();
    performance.mark("fokorama-first-picture");
    // Redrawn when the size in device pixels changes (a resize, a zoom, a
    // move to another screen).
    if (typeof ResizeObserver === "function") {
      new ResizeObserver((entries) => {
        const e = entries[entries.length - 1];
        const d = e.devicePixelContentBoxSize && e.devicePixelContentBoxSize[0];
        deviceSize = d ? { width: Math.max(1, d.inlineSize), height: Math.max(1, d.blockSize) }
                       : null;
        draw();
      }).observe(canvas, { box: "content-box" });
    }
  }

  window.fokorama = {
    ready: start().catch((error) => {
      status.hidden = false;
      status.textContent = "Рисунок не удалось построить: " + error;
      throw error;
    }),
    draw,
    texts,
  };
})();
