// The controls view: the main window's inputs on the page (the lens and
// object buttons, the three edits, the three sliders with their rulers, the
// ten check boxes), each change handed to the core, and the inputs and
// their hints set back from the core's state after every change.
"use strict";

const FokoramaControls = {
  // changed(): an input changed the scene; the page redraws.
  create(core, changed) {
    const $ = (id) => document.getElementById(id);
    const buttons = [1, 2, 3, 4].map((i) => $("SpeedButton" + i));
    const edits = [1, 2, 3].map((i) => $("Edit" + i));
    const sliders = [1, 2, 3].map((i) => $("TrackBar" + i));
    const captions = ["Л. 1", "Л. 2", "Л. 3", "Л. 4", "Л. 5", "Т. O", "Л. AB", "Т. C", "Т. D", "Л. A1B1"];
    const checks = captions.map((caption, i) => {
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.id = "CheckBox" + (i + 1);
      label.append(box, " " + caption);
      $("checks").append(label);
      box.addEventListener("change", () => {
        core.setCheck(i + 1, box.checked);
        changed();
      });
      return box;
    });
    // The rulers: 0, 1F … 10F under the distance, 0 … 20 under the heights.
    const ruler = (id, labels) => {
      for (const text of labels) {
        const span = document.createElement("span");
        span.textContent = text;
        $(id).append(span);
      }
    };
    ruler("ruler1", Array.from({ length: 11 }, (_, i) => (i === 0 ? "0" : i + "F")));
    ruler("ruler2", Array.from({ length: 11 }, (_, i) => String(2 * i)));
    ruler("ruler3", Array.from({ length: 11 }, (_, i) => String(2 * i)));

    buttons.forEach((b, i) =>
      b.addEventListener("click", () => {
        core.action(["lens-converging", "lens-diverging", "object-segment", "object-point"][i]);
        changed();
      }));
    edits.forEach((e, i) =>
      e.addEventListener("input", () => {
        core.setEdit(i + 1, e.value);
        changed();
      }));
    sliders.forEach((s, i) =>
      s.addEventListener("input", () => {
        core.setSlider(i + 1, Number(s.value));
        changed();
      }));

    // The inputs as the core holds them (a task, a scene file, a drag set
    // them too); an edit being typed in keeps its text and caret.
    function sync(state) {
      const pressed = [!state.diverging, state.diverging, !state.point, state.point];
      buttons.forEach((b, i) => {
        b.setAttribute("aria-pressed", String(pressed[i]));
        b.title = state.hints.buttons[i];
      });
      edits.forEach((e, i) => {
        if (e.value !== state.edits[i]) e.value = state.edits[i];
        e.title = state.hints.edits[i];
      });
      sliders.forEach((s, i) => {
        if (Number(s.value) !== state.sliders[i]) s.value = state.sliders[i];
        s.title = state.hints.sliders[i];
        s.setAttribute("aria-label", state.hints.sliders[i]);
      });
      checks.forEach((c, i) => {
        c.checked = state.checks[i];
        c.parentElement.title = state.hints.checks[i];
      });
      $("Button1").title = state.hints.settings;
    }

    return { sync, edits };
  },
};
