// The page's boxes: a message (the desktop's error boxes), the settings
// dialog for the six line styles, and the browser's storage, where the
// styles (the 18 keys of «Настройки программы.ini»), the zoom and the lens
// formula are kept. A storage that is full or refused is said once; the
// page goes on without remembering.
"use strict";

const FokoramaDialogs = {
  create(core, changed) {
    const $ = (id) => document.getElementById(id);
    const box = $("box"), settings = $("settings");
    const waiting = [];

    function tell(text) {
      if (!text) return;
      if (box.open) {
        waiting.push(text);
        return;
      }
      $("box-text").textContent = text;
      box.showModal();
    }
    box.addEventListener("close", () => {
      if (waiting.length) tell(waiting.shift());
    });

    // localStorage, or the reason it cannot be had.
    let storage = null, refusedTold = false;
    try {
      storage = window.localStorage;
      storage.getItem("fokorama.styles");
    } catch (e) {
      storage = null;
    }
    const STORAGE_REFUSED =
      "Браузер не даёт сохранить настройки (хранилище переполнено или запрещено). " +
      "Программа работает дальше, но после закрытия страницы их не вспомнит.";
    function refused() {
      if (refusedTold) return;
      refusedTold = true;
      tell(STORAGE_REFUSED);
    }
    function load(key) {
      if (!storage) return null;
      try {
        return storage.getItem(key);
      } catch (e) {
        return null;
      }
    }
    function save(key, value) {
      if (!storage) return refused();
      try {
        storage.setItem(key, value);
      } catch (e) {
        refused();
      }
    }

    // The six elements of the dialog, as in «Настройки программы».
    const NAMES = ["Ось", "Штрихи", "Линза", "Предмет", "Изображение", "Лучи"];
    const rows = NAMES.map((name, i) => {
      const row = document.createElement("fieldset");
      row.innerHTML =
        '<legend></legend><label>Цвет: <input type="color"></label> ' +
        '<label>Толщина: <input type="number" step="1" inputmode="numeric"></label> ' +
        '<label><input type="checkbox"> Сплошная линия</label>';
      row.querySelector("legend").textContent = name;
      $("styles").append(row);
      const [color, width, solid] = row.querySelectorAll("input");
      color.id = "style-color-" + i;
      width.id = "style-width-" + i;
      solid.id = "style-solid-" + i;
      return { color, width, solid };
    });
    function fill(builtIn) {
      rows.forEach((r, i) => {
        const s = core.style(i, builtIn);
        r.color.value = s.color;
        r.width.value = String(s.width);
        r.solid.checked = s.solid;
      });
    }
    $("settings-defaults").addEventListener("click", () => fill(true));
    $("Button1").addEventListener("click", () => {
      fill(false);
      settings.showModal();
    });
    settings.addEventListener("close", () => {
      if (settings.returnValue !== "ok") return;
      rows.forEach((r, i) => {
        const width = parseInt(r.width.value, 10);
        core.setStyle(i, { color: r.color.value, width: Number.isFinite(width) ? width : 1,
                           solid: r.solid.checked });
      });
      save("fokorama.styles", core.stylesText());
      changed();
    });

    // What the browser remembers, read once at the start.
    function restore() {
      const ini = load("fokorama.styles");
      if (ini) tell(core.setStylesText(ini));
      const zoom = load("fokorama.zoom");
      if (zoom) core.setZoom(Number(zoom));
      core.setFormula(load("fokorama.formula") === "true");
    }

    return { tell, save, load, restore, STORAGE_REFUSED };
  },
};
