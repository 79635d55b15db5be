// The page is the program's operating system: it hands each run the clock
// (today, or the day picked), the terminal's size, and takes the bytes the
// run writes: standard output and the screen's picture into the xterm.js
// terminal, standard error below it, and the exit status.
"use strict";

(() => {
  // The 16 PC text colours, in the terminal's order (SGR 30-37, then 90-97).
  const kPalette = [
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
  ];
  const kColourNames = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"];
  const kTheme = {background: kPalette[0], foreground: kPalette[7], cursor: kPalette[7]};
  kColourNames.forEach((name, n) => {
    kTheme[name] = kPalette[n];
    kTheme["bright" + name[0].toUpperCase() + name.slice(1)] = kPalette[n + 8];
  });

  const screen = document.getElementById("screen");
  const outcome = document.getElementById("outcome");
  const errors = document.getElementById("errors");
  const dateField = document.getElementById("date");
  const todayButton = document.getElementById("today");
  const sizeChoice = document.getElementById("screen-size");

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    theme: kTheme,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: 16,
    cursorStyle: "underline",
    cursorInactiveStyle: "underline",
    disableStdin: true,
    scrollback: 0,
    screenReaderMode: true,
  });
  // The terminal goes on the page once it holds the first run's picture, so
  // that its first frame shows the report: opened first, it drew itself
  // empty and then the report, a frame later (a load 1.23-1.25 x the
  // floor's instead of 1.16-1.17).
  function showScreen() {
    if (!terminal.element) terminal.open(screen);
  }
  // xterm.js draws no cursor until its terminal has once had the focus: a
  // moment's focus, given back at once, lets the cursor show where the run
  // left it. Given once the report is drawn, the cursor follows it a frame
  // later (given with the report, it put the load at 1.22-1.24 x the floor's
  // instead of 1.15-1.20).
  function showCursor() {
    const focused = document.activeElement;
    terminal.focus();
    terminal.blur();
    if (focused && focused !== document.body) focused.focus();
  }
  // For the tests, which read the cells back.
  window.julianTerminal = terminal;

  // The program's wasm, carried in the page as base64 text and compiled once,
  // at once; every run is a fresh instance of it, made and run at once too,
  // so that no frame passes between the page's script and the first report
  // (compiled and instantiated by the browser's asynchronous calls, it came a
  // frame or two later: a load 1.47 x the floor's instead of 1.25, before
  // the terminal was opened late as well).
  let program = null;
  let startFailure = null;
  if (typeof julianWasmText === "string" && typeof WebAssembly === "object") {
    try {
      const text = atob(julianWasmText);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      program = new WebAssembly.Module(bytes);
    } catch (error) {
      startFailure = error;
    }
  }

  // The picked day, or null for today.
  let pickedDay = null;

  function localDateText(date) {
    const pad = (n, width) => String(n).padStart(width, "0");
    return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1, 2)}-${pad(date.getDate(), 2)}`;
  }

  // The run's clock: now, or noon of the picked day in the visitor's zone.
  function clock() {
    if (!pickedDay) return Date.now();
    const [year, month, day] = pickedDay.split("-").map(Number);
    const noon = new Date(2000, 0, 1, 12);
    noon.setFullYear(year, month - 1, day);
    return noon.getTime();
  }

  function say(text, trouble) {
    outcome.textContent = text;
    outcome.classList.toggle("trouble", Boolean(trouble));
  }

  // Runs the program once, in a fresh instance, on a terminal of the chosen
  // size; resolves when its picture is on the screen.
  async function run() {
    const [columns, rows] = sizeChoice.value.split("x").map(Number);
    terminal.reset();
    terminal.resize(columns, rows);
    if (!pickedDay) dateField.value = localDateText(new Date());
    errors.hidden = true;
    errors.textContent = "";
    const decoder = new TextDecoder();
    let written = Promise.resolve();
    let started = false;
    let status = null;
    let aborted = null;
    try {
      await JulianDemo({
        instantiateWasm(imports, receiveInstance) {
          const instance = new WebAssembly.Instance(program, imports);
          receiveInstance(instance);
          return instance.exports;
        },
        arguments: julianArguments,
        julianTerminal: {columns, rows},
        julianStandardOutputIsTerminal: true,
        julianNow: clock,
        julianWrite(fd, bytes) {
          if (fd === 2) {
            errors.textContent += decoder.decode(bytes);
            errors.hidden = false;
          } else {
            written = new Promise((resolve) => terminal.write(bytes, resolve));
          }
        },
        onRuntimeInitialized() {
          started = true;
        },
        onExit(code) {
          status = code;
        },
        onAbort(what) {
          aborted = what;
        },
        // The runtime ends a run here, with the exit's status, or with 1
        // and what was thrown when an exception left the program uncaught.
        quit(code, thrown) {
          if (status === null) {
            status = code;
            aborted = "an exception that nothing caught";
          }
          throw thrown;
        },
        print() {},
        printErr(text) {
          errors.textContent += text + "\n";
          errors.hidden = false;
        },
      });
    } catch (error) {
      if (aborted === null) aborted = error;
    }
    await written;
    showScreen();
    if (!started) {
      say(`The program cannot start: ${aborted}`, true);
    } else if (status !== null && aborted !== null) {
      say(`Exit status ${status}: the program stopped with an internal error, ${aborted}.`, true);
    } else if (status !== null) {
      say(`Exit status ${status}` + (status === 0 ? ": the report was shown." : "."), status !== 0);
    } else if (aborted !== null) {
      say(`The program stopped with an internal error: ${aborted}`, true);
    } else {
      say("The program did not finish.", true);
    }
    screen.dataset.runs = String(Number(screen.dataset.runs || 0) + 1);
  }

  let running = Promise.resolve();
  function runAgain() {
    running = running.then(run, run);
    return running;
  }

  dateField.addEventListener("change", () => {
    if (!dateField.validity.valid || !dateField.value) return;
    pickedDay = dateField.value;
    runAgain();
  });
  todayButton.addEventListener("click", () => {
    pickedDay = null;
    runAgain();
  });
  sizeChoice.addEventListener("change", runAgain);

  // The page's load ends when the first report is on the screen.
  function loaded() {
    requestAnimationFrame(() => {
      performance.mark("julian-report");
      requestAnimationFrame(showCursor);
    });
  }

  if (typeof julianWasmText !== "string") {
    // The page's floor, for the load benchmark: the terminal alone, which
    // takes the way to the mark that a run's picture takes, with nothing
    // written.
    say("");
    terminal.write("", () => {
      showScreen();
      loaded();
    });
  } else if (typeof WebAssembly !== "object" || typeof JulianDemo !== "function") {
    showScreen();
    say("The program cannot start: this browser does not run WebAssembly.", true);
  } else if (startFailure) {
    showScreen();
    say(`The program cannot start: ${startFailure}`, true);
  } else {
    runAgain().then(loaded);
  }
})();
