// The page around the game: downloads it with a progress bar, keeps the data folder in
// IndexedDB, lets one tab at a time hold the profile, and offers window.orchard.send(line) to
// drive it with the commands of `orchard --script -`.
"use strict";
(function () {
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  const canvas = document.getElementById("canvas");
  const query = new URLSearchParams(location.search);

  function say(text) {
    message.textContent = text;
    loading.classList.remove("gone");
  }
  function fail(text) {
    fill.parentNode.style.display = "none";
    say(text);
    console.error("orchard: " + text);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("Orchard needs WebAssembly, which this browser does not offer or has turned off.");
    return;
  }
  if (!window.indexedDB) {
    fail("Orchard keeps your progress in this browser's storage (IndexedDB), which is unavailable here " +
         "(a private window, or storage turned off for this site). Allow it and reload the page.");
    return;
  }

  // The game's arguments: the same options as the desktop program's, a few from the address.
  const browserLanguage = ((navigator.languages && navigator.languages[0]) || navigator.language || "en").toLowerCase();
  // Any language the browser names: the game reads its catalog, or English when it has none.
  const language = query.get("lang") || (/^[a-z]{2,3}([_-][a-z0-9]{1,8})*$/.test(browserLanguage) ? browserLanguage : "en");
  // The software renderer: SDL's WebGL one gains nothing for flat 2D frames drawn once each.
  const args = ["--data-dir", "/data", "--assets", "/assets", "--lang", language,
                "--renderer", query.get("renderer") || "software"];
  for (const name of ["seed", "scene", "device"]) if (query.get(name)) args.push("--" + name, query.get(name));
  if (query.has("verbose")) args.push("--verbose");
  document.documentElement.lang = language;
  const device = /^(\d+)x(\d+)$/.exec(query.get("device") || "");
  const shapes = { phone: 720 / 1280, tablet: 3 / 4, full: 1 / 2, long: 9 / 19.5 };
  const shape = device ? device[1] / device[2] : shapes[query.get("device") || "phone"] || shapes.phone;
  document.documentElement.style.setProperty("--shape", String(shape));

  // What the page script is told: each sent line's printed output, then its end.
  let pending = [];
  let current = null;
  let saving = null;
  let dirty = false;
  let started, stopped;
  const ready = new Promise((resolve) => { started = resolve; });
  const ended = new Promise((resolve) => { stopped = resolve; });

  function readFile(path) {
    try { return Module.FS.readFile(path); } catch (e) { return null; }
  }
  function dataUrl(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return "data:image/png;base64," + btoa(text);
  }

  // The data folder goes back to IndexedDB after every frame that wrote to it, one write at a
  // time; the game commits a save within a frame, so each write holds whole saves.
  function save() {
    if (saving || !dirty) return saving || Promise.resolve();
    dirty = false;
    saving = new Promise((resolve) => {
      Module.FS.syncfs(false, (error) => {
        if (error) console.error("orchard: could not write the saved games to IndexedDB", error);
        saving = null;
        resolve();
        if (dirty) save();
      });
    });
    return saving;
  }
  function saved() {
    return save().then(() => (dirty || saving ? saved() : undefined));
  }

  const Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (name) => name,
    // ?first-frame: the game says when it showed its first frame (for start-up measurements).
    preRun: [() => { if (query.has("first-frame")) Module.ENV.ORCHARD_REPORT_FIRST_FRAME = "1"; }],
    orchardPrint(text) {
      for (const line of text.replace(/\n$/, "").split("\n")) {
        console.log(line);
        if (current) current.lines.push(line);
      }
    },
    orchardReply(error) {
      const done = current;
      current = pending.shift() || null;
      if (error) console.error("orchard: " + error);
      const shot = /^\s*screenshot\s+(\S+)/.exec(done.line);
      let url = null;
      if (shot && !error) {
        const bytes = readFile(shot[1]);
        if (bytes) {
          url = dataUrl(bytes);
          console.log(url);
        }
      }
      done.resolve({ error: error || null, lines: done.lines, dataUrl: url });
    },
    orchardFrameDone() {
      if (dirty) save();
    },
    orchardStarted() {
      loading.classList.add("gone");
      canvas.focus();
      started();
    },
    orchardStopped() {
      save();
      say("Orchard has closed. Reload the page to play again.");
      stopped();
    },
    onAbort(what) {
      fail("Orchard stopped with an error (" + what + "). Reload the page to start again.");
    },
  };
  window.Module = Module;

  window.orchard = {
    ready,
    ended,
    // Runs one script line; resolves with { error, lines, dataUrl } once it has run.
    send(line) {
      return ready.then(() => new Promise((resolve) => {
        const entry = { line: String(line), lines: [], resolve };
        if (current) pending.push(entry);
        else current = entry;
        Module.ccall("orchard_send", null, ["string"], [entry.line]);
      }));
    },
    // Resolves once everything the game has written is in IndexedDB.
    saved,
    // What is on the screen: the scenes, the visible labels and the buttons, one a line.
    screen: () => Module.ccall("orchard_screen", "string", [], []),
    // Where `tap NAME` taps, as fractions of the canvas from its top left; null for no such
    // object. The screen is 20 world units high with the origin at its centre.
    where(name) {
      const at = Module.ccall("orchard_where", "string", ["string"], [String(name)]);
      if (!at) return null;
      const [x, y] = at.split(" ").map(Number);
      return { x: 0.5 + x / (20 * shape), y: 0.5 - y / 20 };
    },
  };

  // Downloads with the bar filled by what has come in of both files. Their whole sizes are
  // written in by scripts/web.sh: a server that compresses sends only the compressed length.
  const built = { wasm: Number("@WASM_BYTES@"), data: Number("@DATA_BYTES@") };
  const sizes = { wasm: [0, 0], data: [0, 0] };
  function progress() {
    const got = sizes.wasm[0] + sizes.data[0];
    const total = sizes.wasm[1] + sizes.data[1];
    if (total) fill.style.width = Math.min(100, (100 * got) / total).toFixed(1) + "%";
  }
  // Fetches a file and counts what comes in on a copy of the stream, for the bar.
  async function download(name, key) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    sizes[key][1] = built[key] || Number(response.headers.get("Content-Length")) || 1;
    const copy = response.clone();
    (async () => {
      if (!copy.body) return;
      const reader = copy.body.getReader();
      let got = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        got += value.length;
        sizes[key][0] = Math.min(got, sizes[key][1]);
        progress();
      }
    })().catch(() => {});
    return response;
  }

  // One tab at a time holds the profile: a second one waits, says so, and starts by itself
  // once the first is closed, so two games never write one profile.
  function holdProfile(start) {
    if (!navigator.locks) {
      console.warn("orchard: this browser cannot tell other tabs apart; play in one tab at a time");
      start();
      return;
    }
    const hold = () => new Promise(() => { start(); });
    navigator.locks.request("orchard-profile", { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      fill.parentNode.style.display = "none";
      say("Orchard is open in another tab of this browser. It starts here as soon as that tab is closed.");
      navigator.locks.request("orchard-profile", () => {
        fill.parentNode.style.display = "";
        say("Loading…");
        return hold();
      });
      return undefined;
    });
  }

  // Every change to a file of the data folder passes through one of these calls of the file
  // system: the frame that made one is followed by a write to IndexedDB.
  function watchData() {
    const FS = Module.FS;
    const inData = (path) => typeof path === "string" && (path === "/data" || path.startsWith("/data/"));
    const streamPath = (stream) => stream && stream.path;
    const fdPath = (fd) => { try { return FS.getStream(fd).path; } catch (e) { return null; } };
    const watched = {
      write: (args) => streamPath(args[0]),
      ftruncate: (args) => fdPath(args[0]),
      truncate: (args) => args[0],
      unlink: (args) => args[0],
      rename: (args) => args[1],
      rmdir: (args) => args[0],
      mkdir: (args) => args[0],
    };
    for (const [name, pathOf] of Object.entries(watched)) {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (inData(pathOf(args))) dirty = true;
        return result;
      };
    }
  }

  function mountData() {
    return new Promise((resolve, reject) => {
      Module.FS.mkdir("/data");
      Module.FS.mount(Module.IDBFS, {}, "/data");
      Module.FS.syncfs(true, (error) => (error ? reject(error) : resolve()));
    });
  }

  holdProfile(async () => {
    let wasm, data;
    try {
      // The code compiles while it downloads (and the browser keeps it compiled for the next visit).
      // A server that does not call it application/wasm gets it compiled once it is all in.
      const code = download("orchard.wasm", "wasm").then((r) => WebAssembly.compileStreaming(r.clone())
        .catch(() => r.arrayBuffer().then((bytes) => WebAssembly.compile(bytes))));
      [wasm, data] = await Promise.all([code, download("orchard.data", "data").then((r) => r.arrayBuffer())]);
    } catch (e) {
      fail("Orchard could not be downloaded (" + e.message + "). Check the connection and reload the page.");
      return;
    }
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm),
        (e) => fail("Orchard could not start its code (" + e + ")."));
      return {};
    };
    Module.getPreloadedPackage = () => data;
    say("Starting…");
    Module.onRuntimeInitialized = async () => {
      try {
        await mountData();
      } catch (e) {
        fail("Orchard could not open its saved games in this browser's storage (" + e + ").");
        return;
      }
      watchData();
      addEventListener("pagehide", () => save());
      document.addEventListener("visibilitychange", () => { if (document.hidden) save(); });
      Module.callMain(args);
    };
    const script = document.createElement("script");
    script.src = "orchard.js";
    script.onerror = () => fail("Orchard could not be downloaded (orchard.js). Reload the page.");
    document.body.appendChild(script);
  });
})();
