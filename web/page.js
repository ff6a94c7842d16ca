// The page around the game: its command line from the address, the canvas fitted to the window,
// storage in IndexedDB, the history's BACK, the browser's services, and the panel shown once the
// game has ended. The game reaches the functions of `page` through Module.lumoPage.
(function () {
  "use strict";
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const panel = document.getElementById("panel");
  const korean = (params.get("locale") || navigator.language || "").toLowerCase().indexOf("ko") >= 0;
  window.lumoState = "loading";

  // --- the game's command line ---
  let locale = params.get("locale") || navigator.language || "en-US";
  if (!/^[A-Za-z0-9_-]+$/.test(locale)) locale = "en-US";
  const args = ["--server", location.origin, "--storage", "/storage", "--locale", locale];
  const autoplay = params.get("autoplay");
  if (autoplay) args.push("--autoplay", autoplay);
  if (autoplay || params.get("trace") === "1") args.push("--trace", "console");
  for (const name of ["repeat", "seed", "ads", "offerwall"]) {
    const v = params.get(name);
    if (v !== null && /^[A-Za-z0-9._-]+$/.test(v)) args.push("--" + name, v);
  }

  // --- the canvas: the 480 x 800 design as large as the window holds it, in portrait ---
  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    const cw = Math.floor(Math.min(w, h * 0.6));
    canvas.style.width = cw + "px";
    canvas.style.height = Math.floor(cw / 0.6) + "px";
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  fit();

  // --- storage: the game's folder lives in IndexedDB; writes follow within a moment ---
  let syncing = false, again = false, syncTimer = 0;
  function syncStorage() {
    if (typeof FS === "undefined") return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("storage: " + err);
      if (again) { again = false; syncStorage(); }
    });
  }

  // --- BACK: one history entry of our own, taken back by each press ---
  let trapped = false;
  function trapBack() {
    if (trapped) return;
    trapped = true;
    history.pushState({ lumo: 1 }, "");
  }
  window.addEventListener("popstate", function () {
    trapped = false;
    if (window.lumoState !== "ended" && Module._lumo_web_back) Module._lumo_web_back();
    trapBack();
  });
  // Browsers honour an entry made after the player touched the page.
  window.addEventListener("pointerdown", trapBack, { once: true, capture: true });
  trapBack();

  function showPanel(text, button, action) {
    document.getElementById("panelText").textContent = text;
    const b = document.getElementById("again");
    b.textContent = button;
    b.onclick = action;
    panel.style.display = "flex";
  }

  // --- the picture's save and share ---
  function download(blob, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }
  const downloads = new Map();  // name -> timer: a share in the same frame takes the place
  function offerFile(kind, name, bytes, title, text) {
    const blob = new Blob([bytes], { type: "image/png" });
    if (kind === "download") {
      downloads.set(name, setTimeout(function () {
        downloads.delete(name);
        download(blob, name);
      }, 0));
      return;
    }
    clearTimeout(downloads.get(name));
    downloads.delete(name);
    const file = new File([blob], name, { type: "image/png" });
    const data = { files: [file], title: title || "Chef Lumo", text: text || "" };
    if (navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share(data).catch(function (e) {
        // The player closing the sheet is no failure; a refusal leaves the download.
        if (!e || e.name !== "AbortError") download(blob, name);
      });
    } else {
      download(blob, name);
    }
  }

  // --- Backdrop: the phone's photo picker ---
  const photo = document.getElementById("photo");
  let photoPath = "";
  photo.addEventListener("change", function () {
    const f = photo.files && photo.files[0];
    photo.value = "";
    if (!f || !photoPath) return;
    f.arrayBuffer().then(function (buffer) {
      FS.writeFile(photoPath, new Uint8Array(buffer));
      Module._lumo_web_picked_photo();
    });
  });

  const page = {
    started: function () { fit(); },
    state: function (name) {
      window.lumoState = name;
      document.body.dataset.lumo = name;
    },
    file: offerFile,
    pickPhoto: function (path) {
      photoPath = path;
      photo.click();
    },
    storageChanged: function () {
      clearTimeout(syncTimer);
      syncTimer = setTimeout(syncStorage, 200);
    },
    failed: function (reason) {
      window.lumoState = "error";
      showPanel(reason, korean ? "다시 시도" : "Try again", function () { location.reload(); });
    },
    ended: function (_, code) {
      window.lumoState = "ended";
      window.lumoExit = code;
      document.body.dataset.lumo = "ended";
      syncStorage();
      showPanel(korean ? "게임을 마쳤습니다." : "The game has ended.",
        korean ? "다시 하기" : "Play again", function () { location.reload(); });
    },
  };

  function fail(text) {
    window.lumoState = "error";
    console.log("lumo-state error " + text);
    showPanel(text, korean ? "다시 시도" : "Try again", function () { location.reload(); });
  }

  // Making a WebGL context to ask costs a second on a software renderer: the game's own attempt
  // answers instead (an error panel when it fails).
  if (!window.WebGLRenderingContext) {
    fail(korean ? "이 브라우저는 WebGL을 쓸 수 없습니다." : "This browser cannot show WebGL.");
    return;
  }

  const Module = window.Module = {
    arguments: args,
    canvas: canvas,
    lumoPage: page,
    lumoSpeed: Number(params.get("speed")) || 1,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { fail("The game stopped: " + what); },
    onRuntimeInitialized: function () { console.log("lumo-load " + Math.round(performance.now())); },
    preRun: [function () {
      FS.mkdir("/storage");
      FS.mount(IDBFS, {}, "/storage");
      addRunDependency("storage");
      FS.syncfs(true, function (err) {
        if (err) console.warn("storage: " + err);
        removeRunDependency("storage");
      });
    }],
  };
  // Sound may start only inside an event that counts as the player's gesture: a touch's end, not
  // its start (the toolchain's own resume listens to the start, once). Tried at each until on.
  function resumeSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  for (const name of ["touchend", "pointerup", "click", "keydown"])
    document.addEventListener(name, resumeSound, true);
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) syncStorage();
  });

  if ("serviceWorker" in navigator && window.isSecureContext && params.get("sw") !== "0")
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("sw: " + e); });

  const script = document.createElement("script");
  script.src = "lumo-kitchen.js";
  script.onerror = function () { fail("lumo-kitchen.js did not load"); };
  document.body.appendChild(script);
})();
