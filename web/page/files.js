// Files: a scene opened by choosing or dropping a file, a scene and the
// picture (PNG, the canvas's pixels; SVG, drawn by the core) saved by
// download, named after the scene as on the desktop.
"use strict";

const FokoramaFiles = {
  create(core, canvas, dialogs, opened) {
    const input = document.getElementById("scene-file");

    function download(blob, name) {
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }

    async function open(file) {
      // Larger files are not scenes: not even read (the core says so).
      const bytes = file.size > 1024 * 1024 ? new Uint8Array(1024 * 1024 + 1)
                                            : new Uint8Array(await file.arrayBuffer());
      const message = core.openScene(file.name, bytes);
      if (message) dialogs.tell(message);
      else opened();
    }

    input.addEventListener("change", () => {
      if (input.files && input.files[0]) open(input.files[0]);
      input.value = "";
    });
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
      if (file) open(file);
    });

    const title = () => core.state().title;
    return {
      open,
      choose: () => input.click(),
      saveScene: () => download(new Blob([core.sceneText()], { type: "application/x-fokorama" }),
                                title() + ".fokorama"),
      savePng: () => canvas.toBlob((blob) => blob && download(blob, title() + ".png"), "image/png"),
      saveSvg: () => download(new Blob([core.svg()], { type: "image/svg+xml" }), title() + ".svg"),
      async copyPng() {
        try {
          const blob = await new Promise((done) => canvas.toBlob(done, "image/png"));
          await navigator.clipboard.write([new ClipboardItem({ "image/png": blob })]);
        } catch (e) {
          dialogs.tell("Рисунок не удалось скопировать: браузер не даёт доступа к буферу обмена.");
        }
      },
    };
  },
};
