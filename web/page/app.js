// The page: the module and its font, then the views wired together — the
// picture (with the graphs beside it), the controls, the tasks' and steps'
// buttons, the menu with the desktop's picture menu, the keys as on the
// desktop, the pointer (mouse, finger, pen) and the files. window.fokorama
// lets the tests drive the page and read its timings.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const status = $("status");

  function randomWord() {
    const a = new Uint32Array(1);
    if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(a);
    else a[0] = Math.floor(Math.random() * 4294967296);
    return a[0];
  }

  let core, picture, graphs, controls, dialogs, files, state = null, last = null;
  let pending = false;

  // One redraw per frame, however many inputs changed meanwhile.
  function changed() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      draw();
    });
  }

  function draw() {
    last = picture.show();
    state = core.state();
    if (state.graphs) graphs.show();
    controls.sync(state);
    syncModes();
    return last;
  }

  function syncModes() {
    $("graphs").hidden = !state.graphs;
    $("stage").classList.toggle("with-graphs", state.graphs);
    $("task-bar").hidden = !state.task.on;
    $("task-no-image").hidden = state.task.revealed;
    $("task-skip").hidden = state.task.revealed;
    $("task-next").hidden = !state.task.revealed;
    $("step-bar").hidden = !state.steps.on;
    $("zoom-in").disabled = state.zoom >= 300;
    $("zoom-out").disabled = state.zoom <= 100;
  }

  // An action by name (a key, a menu entry, a button).
  function act(name) {
    if (name === "task" && !(state && state.task.on)) core.setTaskSeed(randomWord(), randomWord());
    const done = core.action(name);
    if (done) {
      const s = core.state();
      if (s.notice) dialogs.tell(s.notice);  // no task fits: said once
      if (name.startsWith("zoom")) dialogs.save("fokorama.zoom", String(s.zoom));
      if (name === "formula") dialogs.save("fokorama.formula", String(s.formula));
      draw();
      if (name === "graphs" && s.graphs) draw();  // the graphs' element has its size now
    }
    return done;
  }

  // The menu: what the desktop's picture menu holds, in its order.
  function menuEntries() {
    const s = state;
    const zoomNow = s.zoom === 100 ? "Обычный размер" : "Обычный размер (сейчас " + s.zoom + "\u00a0%)";
    const entries = [
      ["Копировать рисунок", "Ctrl+C", () => files.copyPng()],
      ["Сохранить рисунок (PNG)", "Ctrl+S", () => files.savePng()],
      ["Сохранить рисунок (SVG)", "", () => files.saveSvg()],
      ["Печать...", "Ctrl+P", () => window.print()],
      null,
      ["Увеличить рисунок", "Ctrl+Plus", () => act("zoom-in"), s.zoom < 300],
      ["Уменьшить рисунок", "Ctrl+Minus", () => act("zoom-out"), s.zoom > 100],
      [zoomNow, "Ctrl+0", () => act("zoom-reset"), s.zoom !== 100],
      null,
      ["Вписать", "Ctrl+F", () => act("fit")],
      null,
      ["Положение предмета", "", null, false],
      ...s.positions.map((words, i) => ["\u2003" + words, "Ctrl+" + (i + 1),
                                        () => act("position-" + (i + 1))]),
      ["Открыть сцену…", "Ctrl+O", () => files.choose()],
      ["Сохранить сцену…", "Ctrl+Shift+S", () => files.saveScene()],
      null,
      [s.steps.on ? "По шагам (шаг " + s.steps.step + " из " + s.steps.count + ")" : "По шагам",
       "F6", () => act("steps"), true, s.steps.on],
    ];
    if (s.steps.on)
      entries.push(["Следующий шаг", "Right", () => act("step-next")],
                   ["Предыдущий шаг", "Left", () => act("step-previous")],
                   ["Первый шаг", "Home", () => act("step-first")],
                   ["Все шаги", "End", () => act("step-last")],
                   ["Весь рисунок сразу", "Esc", () => act("escape")]);
    entries.push(null, ["Проверь себя", "F7", () => act("task"), true, s.task.on]);
    if (s.task.on && !s.task.revealed)
      entries.push(["Изображения нет", "N", () => act("task-no-image")],
                   ["Пропустить задачу", "S", () => act("task-skip")]);
    if (s.task.on && s.task.revealed) entries.push(["Следующая задача", "Enter", () => act("task-next")]);
    entries.push(null, ["Формула линзы", "F8", () => act("formula"), true, s.formula],
                 null, ["Графики", "F9", () => act("graphs"), true, s.graphs]);
    return entries;
  }

  function openMenu(x, y) {
    const menu = $("menu");
    menu.textContent = "";
    for (const e of menuEntries()) {
      if (!e) {
        menu.append(document.createElement("hr"));
        continue;
      }
      const [text, key, run, enabled = true, checked] = e;
      const item = document.createElement("button");
      item.type = "button";
      item.setAttribute("role", checked === undefined ? "menuitem" : "menuitemcheckbox");
      if (checked !== undefined) item.setAttribute("aria-checked", String(checked));
      item.disabled = !enabled;
      item.innerHTML = "<span></span><kbd></kbd>";
      item.firstChild.textContent = (checked ? "✓ " : "") + text;
      item.lastChild.textContent = key;
      item.addEventListener("click", () => {
        closeMenu();
        run();
      });
      menu.append(item);
    }
    menu.hidden = false;
    $("menu-button").setAttribute("aria-expanded", "true");
    const w = menu.offsetWidth, h = menu.offsetHeight;
    menu.style.left = Math.max(0, Math.min(x, innerWidth - w)) + "px";
    menu.style.top = Math.max(0, Math.min(y, innerHeight - h)) + "px";
    const first = menu.querySelector("button:not(:disabled)");
    if (first) first.focus();
  }
  function closeMenu() {
    $("menu").hidden = true;
    $("menu-button").setAttribute("aria-expanded", "false");
  }

  // Keys as on the desktop. In a text field the field keeps its own keys.
  function onKey(e) {
    if ($("settings").open || $("box").open) return;
    // A focused button takes its own Enter and Space.
    if (e.target instanceof HTMLButtonElement && (e.key === "Enter" || e.key === " ")) return;
    const typing = e.target instanceof HTMLInputElement && e.target.type !== "range" &&
                   e.target.type !== "checkbox";
    const ctrl = e.ctrlKey || e.metaKey;
    const s = state;
    let name = null;
    const fKeys = { F2: "lens-converging", F3: "lens-diverging", F4: "object-segment",
                    F5: "object-point", F6: "steps", F7: "task", F8: "formula", F9: "graphs" };
    if (!ctrl && !e.altKey && fKeys[e.key]) name = fKeys[e.key];
    else if (ctrl && !e.altKey) {
      const k = e.key.toLowerCase();
      if (/^[1-5]$/.test(e.key) && !e.shiftKey) name = "position-" + e.key;
      else if (e.code === "KeyF") name = "fit";
      else if (e.key === "+" || e.key === "=" || e.code === "NumpadAdd") name = "zoom-in";
      else if (e.key === "-" || e.code === "NumpadSubtract") name = "zoom-out";
      else if (e.key === "0" || e.code === "Numpad0") name = "zoom-reset";
      else if (e.code === "KeyO") { e.preventDefault(); files.choose(); return; }
      else if (e.code === "KeyS" && e.shiftKey) { e.preventDefault(); files.saveScene(); return; }
      else if (e.code === "KeyS") { e.preventDefault(); files.savePng(); return; }
      else if (e.code === "KeyP") { e.preventDefault(); window.print(); return; }
      else if (e.code === "KeyC" && !typing) { e.preventDefault(); files.copyPng(); return; }
      if (k === "") return;
    } else if (!e.altKey && !typing) {
      if (e.key === "Escape") name = "escape";
      else if (s.steps.on) {
        name = { ArrowRight: "step-next", " ": "step-next", ArrowLeft: "step-previous",
                 Home: "step-first", End: "step-last" }[e.key] || null;
      } else if (s.task.on && !s.task.revealed) {
        // The keys by their places (N and S on any layout) and by the
        // letters of «нет» and «пропустить» wherever a layout has them.
        if (e.code === "KeyN" || e.key === "н" || e.key === "Н") name = "task-no-image";
        else if (e.code === "KeyS" || e.key === "п" || e.key === "П") name = "task-skip";
      }
    }
    if (!name && e.key === "Enter" && s.task.on && s.task.revealed) name = "task-next";
    if (!name && e.key === "Escape") name = "escape";
    if (name && act(name)) e.preventDefault();
  }

  function pointerInput() {
    const canvas = $("picture");
    let dragging = null;
    canvas.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      const p = picture.at(e);
      canvas.focus({ preventScroll: true });
      if (core.pointerDown(p.x, p.y)) {
        dragging = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
      }
      draw();
    });
    canvas.addEventListener("pointermove", (e) => {
      const p = picture.at(e);
      if (dragging === e.pointerId) {
        if (core.pointerMove(p.x, p.y)) changed();
        return;
      }
      canvas.style.cursor = core.canGrab(p.x, p.y) ? "grab" : "";
    });
    const up = (e) => {
      if (dragging !== e.pointerId) return;
      dragging = null;
      core.pointerUp();
    };
    canvas.addEventListener("pointerup", up);
    canvas.addEventListener("pointercancel", up);
    canvas.addEventListener("contextmenu", (e) => {
      e.preventDefault();
      openMenu(e.clientX, e.clientY);
    });
    // The wheel: k in steps; with Ctrl the zoom. As on the desktop, a step
    // per notch: a touchpad's or a smooth wheel's small deltas add up to
    // one (a notch is 100 pixels, 3 lines or a page, by the event's mode).
    const kNotch = [100, 3, 1];
    let wheelPending = 0;
    canvas.addEventListener("wheel", (e) => {
      e.preventDefault();
      wheelPending -= e.deltaY;
      const notch = kNotch[e.deltaMode] || kNotch[0];
      const steps = Math.trunc(wheelPending / notch);
      if (!steps) return;
      wheelPending -= steps * notch;
      if (e.ctrlKey) {
        for (let i = 0; i < Math.abs(steps); ++i) act(steps > 0 ? "zoom-in" : "zoom-out");
      } else if (core.wheel(steps)) {
        changed();
      }
    }, { passive: false });
    // Two fingers apart or together: the zoom, one step at a time.
    const fingers = new Map();
    let spread = 0;
    canvas.addEventListener("pointerdown", (e) => {
      if (e.pointerType !== "touch") return;
      fingers.set(e.pointerId, e);
      if (fingers.size === 2) spread = distance();
    });
    canvas.addEventListener("pointermove", (e) => {
      if (!fingers.has(e.pointerId)) return;
      fingers.set(e.pointerId, e);
      if (fingers.size !== 2 || !spread) return;
      const d = distance();
      if (d > spread * 1.25) { act("zoom-in"); spread = d; }
      else if (d < spread / 1.25) { act("zoom-out"); spread = d; }
    });
    const lift = (e) => { fingers.delete(e.pointerId); spread = 0; };
    canvas.addEventListener("pointerup", lift);
    canvas.addEventListener("pointercancel", lift);
    function distance() {
      const [a, b] = [...fingers.values()];
      return Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
    }

    // A press or drag on a graph moves the distance.
    const g = $("graphs");
    let picking = null;
    g.addEventListener("pointerdown", (e) => {
      const p = graphs.at(e);
      if (core.graphPick(p.x, p.y)) {
        picking = e.pointerId;
        g.setPointerCapture(e.pointerId);
        e.preventDefault();
        draw();
      }
    });
    g.addEventListener("pointermove", (e) => {
      if (picking !== e.pointerId) return;
      const p = graphs.at(e);
      if (core.graphPick(p.x, p.y)) changed();
    });
    g.addEventListener("pointerup", () => { picking = null; });
  }

  async function start() {
    const t0 = performance.now();
    await loadDrawingFonts();
    performance.mark("fokorama-font");
    const module = await createFokorama({ fokoText: createTextRenderer(FOKORAMA_FONT_FAMILY) });
    performance.mark("fokorama-module");
    core = FokoramaCore.create(module);
    picture = FokoramaPicture.create($("picture"), core, 0, (css, device, ratio) =>
      core.redraw(css, device, ratio));
    graphs = FokoramaPicture.create($("graphs"), core, 1, (css, device, ratio) =>
      core.redrawGraphs(css, device, ratio));
    controls = FokoramaControls.create(core, changed);
    dialogs = FokoramaDialogs.create(core, changed);
    files = FokoramaFiles.create(core, $("picture"), dialogs, () => draw());
    dialogs.restore();
    // The controls start as the page's inputs hold them: the desktop's
    // start values, set by the core.
    draw();
    performance.mark("fokorama-first-picture");

    picture.observe(changed);
    graphs.observe(() => state && state.graphs && changed());
    pointerInput();
    document.addEventListener("keydown", onKey);
    $("menu-button").addEventListener("click", (e) => {
      const r = e.currentTarget.getBoundingClientRect();
      if ($("menu").hidden) openMenu(r.left, r.bottom);
      else closeMenu();
    });
    document.addEventListener("pointerdown", (e) => {
      if (!$("menu").hidden && !$("menu").contains(e.target) && e.target !== $("menu-button"))
        closeMenu();
    });
    $("menu").addEventListener("keydown", (e) => {
      if (e.key === "Escape") { closeMenu(); e.stopPropagation(); }
    });
    // A task's lines name the keys, or where there is no keyboard (a
    // tablet, a phone) the buttons under the picture.
    const keyboard = matchMedia("(any-pointer: fine)");
    const tellKeyboard = () => { core.setKeyboard(keyboard.matches); changed(); };
    tellKeyboard();
    keyboard.addEventListener("change", tellKeyboard);
    const buttons = { "task-no-image": "task-no-image", "task-skip": "task-skip", "task-next": "task-next",
                      "task-leave": "task", "step-previous": "step-previous",
                      "step-next": "step-next", "step-leave": "escape",
                      "zoom-in": "zoom-in", "zoom-out": "zoom-out" };
    for (const [id, name] of Object.entries(buttons)) $(id).addEventListener("click", () => act(name));
    $("controls").addEventListener("submit", (e) => e.preventDefault());

    // Offline: the folder cached for use without a network, where the
    // page comes from a web server (a page opened as a file needs none).
    if ("serviceWorker" in navigator && (location.protocol === "https:" || location.protocol === "http:"))
      navigator.serviceWorker.register("sw.js").catch(() => {});
    return performance.now() - t0;
  }

  window.fokorama = {
    ready: start().catch((error) => {
      status.hidden = false;
      status.textContent = "Рисунок не удалось построить: " + error;
      throw error;
    }),
    draw: () => draw(),
    // The picture alone redrawn, for measuring.
    show: () => picture.show(),
    act,
    core: () => core,
    state: () => core.state(),
    texts: () => core.texts(),
    tell: (text) => dialogs.tell(text),
  };
})();
