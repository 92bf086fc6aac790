// The core bridge: the WebAssembly module's C functions as a small object
// of JavaScript calls, strings in and out as UTF-8. Every view of the page
// (the picture, the controls, the tasks) talks to the lesson through it.
"use strict";

const FokoramaCore = {
  // module: what createFokorama() gave.
  create(module) {
    const m = module;
    function withString(text, use) {
      const n = m.lengthBytesUTF8(text) + 1, p = m._malloc(n);
      m.stringToUTF8(text, p, n);
      try {
        return use(p);
      } finally {
        m._free(p);
      }
    }
    const text = (pointer) => m.UTF8ToString(pointer);
    return {
      module: m,
      setEdit: (i, value) => withString(String(value), (p) => m._fk_set_edit(i, p)),
      setSlider: (i, value) => m._fk_set_slider(i, value | 0),
      setCheck: (i, on) => m._fk_set_check(i, on ? 1 : 0),
      setLens: (diverging) => m._fk_set_lens(diverging ? 1 : 0),
      setObject: (point) => m._fk_set_object(point ? 1 : 0),
      setZoom: (percent) => m._fk_set_zoom(percent | 0),
      setFormula: (shown) => m._fk_set_formula(shown ? 1 : 0),
      setTaskSeed: (high, low) => m._fk_set_task_seed(high >>> 0, low >>> 0),
      setKeyboard: (keyboard) => m._fk_set_keyboard(keyboard ? 1 : 0),
      // A key's or a menu entry's action by name; true when it did something.
      action: (name) => withString(name, (p) => m._fk_action(p)) !== 0,
      wheel: (steps) => m._fk_wheel(steps) !== 0,
      pointerDown: (x, y) => m._fk_pointer_down(x, y) !== 0,
      pointerMove: (x, y) => m._fk_pointer_move(x, y) !== 0,
      pointerUp: () => m._fk_pointer_up(),
      canGrab: (x, y) => m._fk_can_grab(x, y) !== 0,
      redraw: (css, device, ratio) =>
        m._fk_redraw(css.width, css.height, device.width, device.height, ratio),
      redrawGraphs: (css, device, ratio) =>
        m._fk_redraw_graphs(css.width, css.height, device.width, device.height, ratio),
      graphPick: (x, y) => m._fk_graph_pick(x, y) !== 0,
      // The pixels of picture `which` (0 the picture, 1 the graphs).
      pixels(which) {
        const width = m._fk_width(which), height = m._fk_height(which);
        const at = m._fk_pixels(which), changes = [];
        const n = m._fk_change_count(which), c = m._fk_changes(which) >> 2;
        for (let i = c; i < c + 4 * n; i += 4)
          changes.push([m.HEAP32[i], m.HEAP32[i + 1], m.HEAP32[i + 2], m.HEAP32[i + 3]]);
        return { width, height, bytes: new Uint8ClampedArray(m.HEAPU8.buffer, at, 4 * width * height),
                 changes };
      },
      state: () => JSON.parse(text(m._fk_state())),
      sceneText: () => text(m._fk_scene_text()),
      // A file's bytes opened as a scene: "" or the message why it is none.
      openScene(name, bytes) {
        const p = m._malloc(Math.max(bytes.length, 1));
        try {
          m.HEAPU8.set(bytes, p);
          return withString(name, (n) => text(m._fk_open_scene(n, p, bytes.length)));
        } finally {
          m._free(p);
        }
      },
      svg: () => text(m._fk_svg()),
      setStylesText: (ini) => withString(ini, (p) => text(m._fk_set_styles_text(p))),
      stylesText: () => text(m._fk_styles_text()),
      // One element's style: { color: "#rrggbb", width, solid }.
      style(element, builtIn) {
        const out = m._malloc(12);
        try {
          m._fk_style(element, builtIn ? 1 : 0, out);
          const [bgr, width, solid] = m.HEAP32.subarray(out >> 2, (out >> 2) + 3);
          const hex = (v) => v.toString(16).padStart(2, "0");
          return { color: "#" + hex(bgr & 255) + hex((bgr >> 8) & 255) + hex((bgr >> 16) & 255),
                   width, solid: solid !== 0 };
        } finally {
          m._free(out);
        }
      },
      setStyle(element, style) {
        const c = parseInt(style.color.slice(1), 16);
        const bgr = ((c & 255) << 16) | (c & 0xff00) | ((c >> 16) & 255);
        m._fk_set_style(element, bgr, style.width | 0, style.solid ? 1 : 0);
      },
      // The students' page of a class session: the task as the session
      // sends it, the student's own tap (scene units, or null), the reveal,
      // the picture (which 2) and the scene point under a CSS pixel.
      studentTask(t) {
        const checks = t.checks.reduce((bits, on, i) => bits | (on ? 1 << i : 0), 0);
        withString(String(t.Edit1), (e1) => withString(String(t.Edit2), (e2) =>
          withString(String(t.Edit3), (e3) => m._fk_student_task(
            t.lens === "diverging" ? 1 : 0, t.object === "point" ? 1 : 0, e1, e2, e3,
            t.TrackBar1 | 0, t.TrackBar2 | 0, t.TrackBar3 | 0, checks,
            t.area.width | 0, t.area.height | 0))));
      },
      studentClear: () => m._fk_student_clear(),
      studentMark: (p) => m._fk_student_mark(p ? 1 : 0, p ? p.x : 0, p ? p.y : 0),
      studentReveal: (revealed, right) => m._fk_student_reveal(revealed ? 1 : 0, right ? 1 : 0),
      redrawStudent: (css, device, ratio) =>
        m._fk_student_redraw(css.width, css.height, device.width, device.height, ratio),
      studentSceneAt(x, y) {
        const out = m._malloc(16);
        try {
          if (!m._fk_student_scene_at(x, y, out)) return null;
          return { x: m.HEAPF64[out >> 3], y: m.HEAPF64[(out >> 3) + 1] };
        } finally {
          m._free(out);
        }
      },
      // The texts of the last picture and their boxes (device pixels).
      texts() {
        const out = [], box = m._malloc(16);
        try {
          for (let i = 0, n = m._fk_text_count(); i < n; ++i) {
            const t = text(m._fk_text(i, box));
            const [x, y, width, height] = m.HEAP32.subarray(box >> 2, (box >> 2) + 4);
            out.push({ x, y, width, height, text: t });
          }
        } finally {
          m._free(box);
        }
        return out;
      },
    };
  },
};
