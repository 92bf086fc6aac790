// A picture of the core on an HTML canvas: laid out in the element's CSS
// pixels and shown at the screen's device pixels, copying only what a
// redraw changed. The main picture and the graphs use it, and so can any
// other view that shows the core's drawing.
"use strict";

const FokoramaPicture = {
  // which: 0 the picture, 1 the graphs; draw(css, device, ratio) asks the
  // core for a new drawing of that size.
  create(canvas, core, which, draw) {
    const ctx = canvas.getContext("2d");
    let deviceSize = null, image = null;

    // The element's size in device pixels (exactly what the browser
    // reports where it does, so that one picture pixel is one screen
    // pixel), the screen's device pixel ratio, and the CSS pixels those
    // device pixels hold (at ratio 1 the same number).
    function sizes() {
      const r = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
      let device = { width: Math.max(1, Math.round(r.width * ratio)),
                     height: Math.max(1, Math.round(r.height * ratio)) };
      if (deviceSize && Math.abs(deviceSize.width - device.width) < 2 &&
          Math.abs(deviceSize.height - device.height) < 2)
        device = deviceSize;
      const css = { width: Math.max(1, Math.floor(device.width / ratio + 1e-6)),
                    height: Math.max(1, Math.floor(device.height / ratio + 1e-6)) };
      return { css, device, ratio };
    }

    function show() {
      const { css, device, ratio } = sizes();
      const t0 = performance.now();
      const outcome = draw(css, device, ratio);
      const t1 = performance.now();
      const p = core.pixels(which);
      let whole = !image;
      if (canvas.width !== p.width || canvas.height !== p.height) {
        canvas.width = p.width;
        canvas.height = p.height;
        whole = true;
      }
      // A view of the module's memory, made again when the memory has grown.
      if (!image || image.data.buffer !== p.bytes.buffer || image.width !== p.width ||
          image.height !== p.height || image.data.byteOffset !== p.bytes.byteOffset)
        image = new ImageData(p.bytes, p.width, p.height);
      if (whole) ctx.putImageData(image, 0, 0);
      else for (const [x, y, w, h] of p.changes) ctx.putImageData(image, 0, 0, x, y, w, h);
      return { outcome, redraw: t1 - t0, put: performance.now() - t1 };
    }

    // A pointer event's place on the element, in CSS pixels.
    function at(event) {
      const r = canvas.getBoundingClientRect();
      return { x: event.clientX - r.left, y: event.clientY - r.top };
    }

    function observe(onResize) {
      if (typeof ResizeObserver !== "function") return;
      new ResizeObserver((entries) => {
        const e = entries[entries.length - 1];
        const d = e.devicePixelContentBoxSize && e.devicePixelContentBoxSize[0];
        deviceSize = d ? { width: Math.max(1, d.inlineSize), height: Math.max(1, d.blockSize) } : null;
        onResize();
      }).observe(canvas, { box: "content-box" });
    }

    return { canvas, show, at, sizes, observe };
  },
};
