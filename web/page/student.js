// The students' page of a class session (the protocol: classroom/PROTOCOL.md
// in the program's sources). The module and its font as on the main page,
// then the session's WebSocket to the teacher's program: the join form, the
// task drawn by the core at the phone's size (core.js, picture.js), a tap or
// «Изображения нет», the student's own verdict. The student's token is kept
// in sessionStorage, so a reload or a phone that locks and wakes takes its
// place again; a dropped connection is opened again, waiting longer each
// time. window.fokoramaStudent lets the tests see the page's state.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const TOKEN_KEY = "fokorama.class.token";
  const TEXT = {
    connecting: "Подключаемся к компьютеру учителя…",
    lost: "Нет связи с компьютером учителя. Подключаемся снова…",
    noTask: "Ждём первую задачу.",
    ask: "Коснитесь рисунка там, где получится изображение точки A.",
    sending: "Отправляем ответ…",
    accepted: "Ответ принят. Ждём, когда учитель покажет построение.",
    acceptedNone: "Ответ принят: изображения нет. Ждём, когда учитель покажет построение.",
    notAnswered: "Вы не ответили на эту задачу.",
    next: "Ждём следующую задачу.",
    failed: "Страница не загрузилась: ",
  };

  let core = null, picture = null, socket = null, state = null, token = null;
  let ended = false, retries = 0, retryTimer = null, sending = false, joining = false;
  let nameNext = false;  // the code came in the address: the name field first

  // The browser's session storage may refuse (a private window, a policy):
  // the page then works without resuming after a reload.
  function keep(value) {
    try {
      if (value) sessionStorage.setItem(TOKEN_KEY, value);
      else sessionStorage.removeItem(TOKEN_KEY);
    } catch (e) { /* not kept */ }
  }
  function kept() {
    try {
      return sessionStorage.getItem(TOKEN_KEY);
    } catch (e) {
      return null;
    }
  }

  function status(text) {
    $("status").textContent = text || "";
  }

  function send(message) {
    if (!socket || socket.readyState !== WebSocket.OPEN) {
      status(TEXT.lost);
      connect();
      return false;
    }
    socket.send(JSON.stringify(message));
    return true;
  }

  function connect() {
    if (ended || (socket && socket.readyState <= WebSocket.OPEN)) return;
    clearTimeout(retryTimer);
    retryTimer = null;
    const s = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host +
                            "/session");
    socket = s;
    s.onopen = () => {
      if (token) {
        send({ type: "resume", token });
      } else {
        status("");
        showJoin();
      }
    };
    s.onmessage = (e) => {
      let m = null;
      try {
        m = JSON.parse(e.data);
      } catch (error) {
        return;
      }
      if (m && typeof m.type === "string") onMessage(m);
    };
    s.onclose = () => {
      if (socket === s) socket = null;
      if (ended) return;
      status(TEXT.lost);
      // 1, 2, 4, 8 seconds, then every 10, each a little earlier or later
      // so that a class's phones do not come back all at once.
      const delay = Math.min(10000, 1000 * 2 ** Math.min(retries, 4)) * (0.8 + 0.4 * Math.random());
      retries += 1;
      retryTimer = setTimeout(connect, delay);
    };
  }

  function onMessage(m) {
    switch (m.type) {
      case "joined":
        token = m.token;
        keep(token);
        show(m);
        break;
      case "state":
        show(m);
        break;
      case "refused":
        refused(m);
        break;
      case "ended":
        end();
        break;
    }
  }

  function refused(m) {
    sending = false;
    if (m.status === "ended") {
      end();
      return;
    }
    if (m.status === "unknown-token") {
      // Not in this session (a new one began): in again with the code.
      token = null;
      keep(null);
      state = null;
      showJoin(m.message);
      return;
    }
    if (joining || !token) {
      showJoin(m.message);
      return;
    }
    status(m.message);
    if (state) show(state);
  }

  function end() {
    ended = true;
    token = null;
    keep(null);
    clearTimeout(retryTimer);
    if (socket) socket.close();
    $("join").hidden = true;
    $("task").hidden = true;
    $("who").hidden = true;
    $("ended").hidden = false;
    status("");
  }

  function showJoin(error) {
    joining = false;
    $("join").hidden = false;
    $("task").hidden = true;
    $("who").hidden = true;
    $("join-button").disabled = false;
    $("join-error").hidden = !error;
    $("join-error").textContent = error || "";
    // The code came with the QR code: the name is what is left to type.
    if (nameNext) {
      nameNext = false;
      $("name").focus();
    }
  }

  // The QR code on the projector carries the session's code as the query
  // (?code=1234): it fills the form's field, and leaves the address bar at
  // once, so that a reload or a link passed on does not carry it. The
  // student still types a name.
  function takeCodeFromAddress() {
    const query = new URLSearchParams(location.search);
    const code = query.get("code");
    if (code === null) return;
    if (/^[0-9]{4}$/.test(code)) {
      $("code").value = code;
      nameNext = true;
    }
    query.delete("code");
    const rest = query.toString();
    try {
      history.replaceState(history.state, "",
                           location.pathname + (rest ? "?" + rest : "") + location.hash);
    } catch (e) { /* the address stays as it was */ }
  }

  // All the page shows for a state of the session (PROTOCOL.md, "state").
  function show(m) {
    state = m;
    joining = false;
    sending = false;
    retries = 0;
    status("");
    $("join").hidden = true;
    $("who").hidden = false;
    $("who").textContent = "Имя: " + m.name;
    const task = m.task;
    if (!task) {
      core.studentClear();
      $("task").hidden = true;
      status(TEXT.noTask);
      return;
    }
    const answer = m.answer, verdict = m.verdict;
    const asks = !task.revealed && !answer;
    core.studentTask(task);
    core.studentMark(answer && typeof answer.x === "number" ? answer : null);
    core.studentReveal(task.revealed, verdict && verdict.right);
    $("task").hidden = false;
    $("task-title").textContent = "Задача " + task.number;
    $("task-text").textContent = asks ? TEXT.ask
      : !task.revealed ? (answer.none ? TEXT.acceptedNone : TEXT.accepted) : "";
    $("no-image").hidden = !asks;
    $("no-image").disabled = false;
    const lines = $("verdict");
    lines.textContent = "";
    if (task.revealed) {
      for (const text of verdict ? verdict.lines : [TEXT.notAnswered]) {
        const p = document.createElement("p");
        p.className = verdict && verdict.right ? "right" : "wrong";
        p.textContent = text;
        lines.append(p);
      }
    }
    $("task-after").textContent = task.revealed ? TEXT.next : "";
    const canvas = $("task-picture");
    canvas.classList.toggle("asks", asks);
    canvas.style.aspectRatio = task.area.width + " / " + task.area.height;
    picture.show();
  }

  function asking() {
    return !!(state && state.task && !state.task.revealed && !state.answer && !sending);
  }

  function answer(fields) {
    if (!asking() || !token) return;
    if (!send({ type: "answer", token, task: state.task.number, ...fields })) return;
    sending = true;
    $("no-image").disabled = true;
    $("task-text").textContent = TEXT.sending;
  }

  function wire() {
    $("join").addEventListener("submit", (e) => {
      e.preventDefault();
      const code = $("code").value.trim(), name = $("name").value.trim();
      if (!code || !name) return;
      if (!send({ type: "join", code, name })) return;
      joining = true;
      $("join-button").disabled = true;
      $("join-error").hidden = true;
    });
    const canvas = $("task-picture");
    canvas.addEventListener("pointerdown", (e) => {
      if (e.button !== 0 || !asking()) return;
      const p = picture.at(e);
      const at = core.studentSceneAt(p.x, p.y);
      if (!at) return;
      e.preventDefault();
      // The page's pixels per pixel of the teacher's picture: the tap is
      // judged as precise as this picture allows.
      // The core fits the task into the canvas by the tighter of the two
      // sides (the canvas's height is capped on a wide screen).
      const scale = Math.min(canvas.clientWidth / state.task.area.width,
                             canvas.clientHeight / state.task.area.height);
      answer(scale > 0 && scale <= 16 ? { x: at.x, y: at.y, scale } : { x: at.x, y: at.y });
      if (sending) {
        // The cross where the finger was, until the teacher's program says
        // it has the answer.
        core.studentMark(at);
        picture.show();
      }
    });
    $("no-image").addEventListener("click", () => answer({ none: true }));
    picture.observe(() => state && state.task && picture.show());
    // A phone that wakes, or a page brought back from the browser's cache,
    // asks again at once instead of waiting out the delay.
    const wake = () => {
      if (document.visibilityState !== "visible" || ended) return;
      retries = 0;
      connect();
    };
    document.addEventListener("visibilitychange", wake);
    window.addEventListener("pageshow", wake);
    window.addEventListener("online", wake);
  }

  async function start() {
    takeCodeFromAddress();
    status(TEXT.connecting);
    await loadDrawingFonts();
    const module = await createFokorama({ fokoText: createTextRenderer(FOKORAMA_FONT_FAMILY) });
    core = FokoramaCore.create(module);
    picture = FokoramaPicture.create($("task-picture"), core, 2, (css, device, ratio) =>
      core.redrawStudent(css, device, ratio));
    token = kept();
    wire();
    connect();
  }

  window.fokoramaStudent = {
    ready: start().catch((error) => {
      status(TEXT.failed + error);
      throw error;
    }),
    state: () => state,
    ended: () => ended,
    connected: () => !!socket && socket.readyState === WebSocket.OPEN,
  };
})();
