// The page is the program's operating system: it hands each run the clock
// (today, or the day entered), the terminal's size, and takes the bytes the
// run writes: standard output and the screen's picture into the xterm.js
// terminal, standard error below it, and the exit status. Around that it is
// a page for anyone: the screen sized to the window, a date field that runs
// only on a whole date, the keyboard never held by the terminal, the report
// copied as text, and each run's result said in one sentence.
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

  // The screen's font: at most its size on a wide window, and as small as
  // the window's width needs, in half-pixel steps. A tall screen is made
  // smaller for the window's height too, but not below the size at which
  // its text can still be read: on a window too low for that, the page
  // scrolls down instead.
  const kLargestFontPx = 16;
  const kSmallestFontPx = 4;
  const kSmallestFontForHeightPx = 8;
  const kFontStepPx = 0.5;
  // The PC's usual screen has 25 rows; the taller ones are fitted to the
  // window's height as well.
  const kUsualRows = 25;
  // Below this width the 80 columns fit only in a font under 10 px, which
  // nobody can read: a first visit there starts with the 40-column screen.
  const kNarrowWindow = "(max-width: 539px)";
  const kNarrowScreen = "40x25";
  // Where the visitor's screen choice is kept between visits.
  const kScreenChoiceKey = "julian-demo.screen";
  // The years a date entered may have: those of the program's four-digit
  // date text that the date field's clock can give it.
  const kFirstYear = 1000;
  const kLastYear = 9999;
  // How long a whole date entered waits for the next key before it runs:
  // an edit in its middle passes through whole dates nobody means (taking
  // the 1 out of 12-31-2024 to write 12-30-2024 passes 12-3-2024).
  const kEntryPauseMs = 600;

  const screen = document.getElementById("screen");
  const terminalHost = document.getElementById("terminal");
  const screenText = document.getElementById("screen-text");
  const outcome = document.getElementById("outcome");
  const errors = document.getElementById("errors");
  const controls = document.getElementById("controls");
  const dateField = document.getElementById("date");
  const dateMessage = document.getElementById("date-message");
  const todayButton = document.getElementById("today");
  const sizeChoice = document.getElementById("screen-size");
  const copyButton = document.getElementById("copy-report");
  const copyOutcome = document.getElementById("copy-outcome");

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    theme: kTheme,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: kLargestFontPx,
    cursorStyle: "underline",
    cursorInactiveStyle: "underline",
    disableStdin: true,
    scrollback: 0,
  });
  // The program reads no keys, so the terminal takes none: Tab moves on
  // through the page, and Ctrl+C or Cmd+C copies the selection, as the
  // browser does them. Ctrl+A or Cmd+A selects the whole screen.
  terminal.attachCustomKeyEventHandler((event) => {
    const selectAll = (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "a";
    if (event.type === "keydown" && selectAll) {
      terminal.selectAll();
      event.preventDefault();
    }
    return false;
  });
  // A selection in the screen is copied wherever the focus is.
  document.addEventListener("copy", (event) => {
    const pageSelection = !document.getSelection().isCollapsed;
    if (event.defaultPrevented || pageSelection || !terminal.hasSelection()) return;
    event.clipboardData.setData("text/plain", terminal.getSelection());
    event.preventDefault();
  });
  // The terminal goes on the page once it holds the first run's picture, so
  // that its first frame shows the report: opened first, it drew itself
  // empty and then the report, a frame later (a load 1.23-1.25 x the
  // floor's instead of 1.16-1.17). Its input, which the page never uses,
  // is left out of the Tab order.
  function showScreen() {
    if (!terminal.element) {
      terminal.open(terminalHost);
      terminal.textarea.tabIndex = -1;
    }
    fitScreen();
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

  // The screen's size on the page ----------------------------------------

  // The largest font, in steps, with which the screen fits the width left
  // for it and, for a screen of more than 25 rows, the window's height with
  // the controls below it. The cells keep the font's proportions, and the
  // text stays text, drawn afresh at each size.
  function fitScreen() {
    const cells = terminal.element?.querySelector(".xterm-screen");
    if (!cells) return;
    const frame = getComputedStyle(screen);
    const around = (style, sides) =>
        sides.reduce((sum, side) => sum + parseFloat(style[`padding${side}`]) +
                                        parseFloat(style[`border${side}Width`]), 0);
    const page = getComputedStyle(screen.parentElement);
    const width = screen.parentElement.clientWidth - parseFloat(page.paddingLeft) -
                  parseFloat(page.paddingRight) - around(frame, ["Left", "Right"]);
    const below = controls.getBoundingClientRect().bottom - screen.getBoundingClientRect().bottom;
    const height = window.innerHeight - below - around(frame, ["Top", "Bottom"]);
    const tall = terminal.rows > kUsualRows;
    const inSteps = (size) => Math.floor(size / kFontStepPx) * kFontStepPx;
    const drawn = cells.getBoundingClientRect();
    const size = terminal.options.fontSize;
    let fitted = Math.min(kLargestFontPx, inSteps(size * width / drawn.width));
    if (tall) {
      const forHeight = inSteps(size * height / drawn.height);
      fitted = Math.min(fitted, Math.max(kSmallestFontForHeightPx, forHeight));
    }
    fitted = Math.max(kSmallestFontPx, fitted);
    if (fitted !== size) terminal.options.fontSize = fitted;
    // The cells are whole device pixels, not exactly in proportion to the
    // font: a step smaller until they fit.
    const tooBig = () => {
      const now = cells.getBoundingClientRect();
      return now.width > width || (tall && now.height > height &&
                                   terminal.options.fontSize > kSmallestFontForHeightPx);
    };
    while (tooBig() && terminal.options.fontSize > kSmallestFontPx) {
      terminal.options.fontSize -= kFontStepPx;
    }
  }
  window.addEventListener("resize", fitScreen);

  // The visitor's screen, kept between visits where the browser keeps
  // anything for a file; where it refuses, the choice lasts the visit.
  function storedScreenChoice() {
    try {
      return window.localStorage.getItem(kScreenChoiceKey);
    } catch {
      return null;
    }
  }
  function storeScreenChoice(value) {
    try {
      window.localStorage.setItem(kScreenChoiceKey, value);
    } catch {
      // Refused: nothing kept.
    }
  }
  const storedChoice = storedScreenChoice();
  if ([...sizeChoice.options].some((option) => option.value === storedChoice)) {
    sizeChoice.value = storedChoice;
  } else if (window.matchMedia(kNarrowWindow).matches) {
    sizeChoice.value = kNarrowScreen;
  }

  // The report, read from the screen -------------------------------------

  // The screen's lines as the program wrote them: a row that the terminal
  // wrapped joined to the one before, trailing spaces and empty rows at
  // the end left out.
  function screenLines() {
    const buffer = terminal.buffer.active;
    const lines = [];
    for (let y = 0; y < terminal.rows; ++y) {
      const row = buffer.getLine(y);
      const text = row.translateToString(false);
      if (row.isWrapped && lines.length) {
        lines[lines.length - 1] += text;
      } else {
        lines.push(text);
      }
    }
    const trimmed = lines.map((line) => line.trimEnd());
    while (trimmed.length && !trimmed[trimmed.length - 1]) trimmed.pop();
    return trimmed;
  }

  // What the report says, each fact by the words around it, or null when a
  // line is missing (a run stopped early). On a narrow screen the program
  // puts an item that does not fit on the next row, so any space between
  // the words may be a row's end.
  const kReportFacts = {
    date: /DOS Date of\s+(\d\d-\d\d-\d{4})\s+Converted/,
    dayNumber: /\d\d-\d\d-\d{4}\s+>\s+(-?\d+)\s+>/,
    weekday: /Day of the week \.+\s+(\S+)/,
    dayOfYear: /Day of the Year \.+\s+(\d+)/,
    month: /Month of the Year \.+\s+(\S+)/,
  };
  function reportFacts(lines) {
    const text = lines.join("\n");
    const facts = {};
    for (const [name, words] of Object.entries(kReportFacts)) {
      const found = words.exec(text);
      if (!found) return null;
      facts[name] = found[1];
    }
    return facts;
  }

  const reportSentence = ({date, dayNumber, weekday, dayOfYear, month}) =>
      `${date} is Julian day ${dayNumber}, a ${weekday}, ` +
      `day ${dayOfYear} of the year, in ${month}.`;

  // The run ---------------------------------------------------------------

  // The program, its wasm carried in the page as base64 text and compiled
  // once, at once; every run is a fresh instance of it, made and run at once
  // too, so that no frame passes between the page's script and the first
  // report (compiled and instantiated by the browser's asynchronous calls,
  // it came a frame or two later: a load 1.47 x the floor's instead of
  // 1.25, before the terminal was opened late as well).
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

  function showErrorText(text) {
    errors.textContent += text;
    errors.hidden = false;
  }

  // Runs a fresh instance of the program on a terminal of `columns` x
  // `rows`, with `now` as its clock; resolves, once all it wrote is on the
  // terminal, to how it ended: whether it started, its exit status (null
  // when it did not exit) and what stopped it (null when nothing did).
  async function runProgram(columns, rows, now) {
    const decoder = new TextDecoder();
    let written = Promise.resolve();
    const ending = {started: false, status: null, aborted: null};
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
        julianNow: now,
        julianWrite(fd, bytes) {
          if (fd === 2) {
            showErrorText(decoder.decode(bytes));
          } else {
            written = new Promise((resolve) => terminal.write(bytes, resolve));
          }
        },
        onRuntimeInitialized() {
          ending.started = true;
        },
        onExit(code) {
          ending.status = code;
        },
        onAbort(what) {
          ending.aborted = what;
        },
        // The runtime ends a run here, with the exit's status, or with 1
        // and what was thrown when an exception left the program uncaught.
        quit(code, thrown) {
          if (ending.status === null) {
            ending.status = code;
            ending.aborted = "an exception that nothing caught";
          }
          throw thrown;
        },
        print() {},
        printErr(text) {
          showErrorText(text + "\n");
        },
      });
    } catch (error) {
      if (ending.aborted === null) ending.aborted = error;
    }
    await written;
    return ending;
  }

  // The run's outcome in one sentence, and whether it is trouble: for a
  // report, what the report says.
  function outcomeOf({started, status, aborted}, facts) {
    if (!started) return [`The program cannot start: ${aborted}`, true];
    if (status !== null && aborted !== null) {
      return [`Exit status ${status}: the program stopped with an internal error, ${aborted}.`,
              true];
    }
    if (status === 0) {
      return [facts ? reportSentence(facts) : "Exit status 0: the report was shown.", false];
    }
    if (status !== null) return [`Exit status ${status}.`, true];
    if (aborted !== null) return [`The program stopped with an internal error: ${aborted}`, true];
    return ["The program did not finish.", true];
  }

  function say(text, trouble) {
    outcome.textContent = text;
    outcome.classList.toggle("trouble", Boolean(trouble));
  }

  // The days of the runs: the day entered, or null for today; and the day
  // of the last run asked for, as a date text.
  let enteredDay = null;
  let askedDay = null;

  const pad = (n, width) => String(n).padStart(width, "0");
  const dateText = ({year, month, day}) => `${pad(month, 2)}-${pad(day, 2)}-${pad(year, 4)}`;
  const localDay = (date) =>
      ({year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate()});

  // The run's clock: now, or noon of the day entered, in the visitor's zone.
  function clock() {
    if (!enteredDay) return Date.now();
    const noon = new Date(2000, 0, 1, 12);
    noon.setFullYear(enteredDay.year, enteredDay.month - 1, enteredDay.day);
    return noon.getTime();
  }

  // Runs the program once on the chosen screen, then shows its outcome: the
  // screen's text for screen readers first, so that it is current when the
  // sentence comes. The date field shows the run's day.
  async function run() {
    const [columns, rows] = sizeChoice.value.split("x").map(Number);
    terminal.reset();
    terminal.resize(columns, rows);
    dateField.value = dateText(enteredDay ?? localDay(new Date()));
    tellAboutDate("");
    errors.hidden = true;
    errors.textContent = "";
    const ending = await runProgram(columns, rows, clock);
    showScreen();
    const lines = screenLines();
    screenText.textContent = lines.join("\n");
    say(...outcomeOf(ending, reportFacts(lines)));
    screen.dataset.runs = String(Number(screen.dataset.runs || 0) + 1);
  }

  let running = Promise.resolve();
  function runAgain() {
    askedDay = dateText(enteredDay ?? localDay(new Date()));
    running = running.then(run, run);
    return running;
  }

  // The date field ---------------------------------------------------------

  // A date entered as MM-DD-YYYY, with "/", "." or a space between the
  // parts as well, or as eight digits. The year has at least four digits,
  // so that an entry is whole only once it is typed to its end.
  const kDateForms = [/^(\d{1,2})[-/. ](\d{1,2})[-/. ](\d{4,})$/, /^(\d{2})(\d{2})(\d{4})$/];
  const monthName = (month) =>
      new Date(Date.UTC(2000, month - 1, 1)).toLocaleString("en", {month: "long", timeZone: "UTC"});
  const daysInMonth = (year, month) => new Date(Date.UTC(year, month, 0)).getUTCDate();

  // The field's text as a day, or what is wrong with it, and whether it is
  // whole (a part still missing is not yet wrong while it is typed).
  function readDate(text) {
    const entry = text.trim();
    if (!entry) return {whole: false, problem: "Enter a date, as MM-DD-YYYY."};
    const parts = kDateForms.map((form) => form.exec(entry)).find(Boolean);
    if (!parts) {
      return {whole: false, problem: "Enter the date as MM-DD-YYYY, for example 03-15-2024."};
    }
    const [month, day, year] = parts.slice(1).map(Number);
    if (year < kFirstYear || year > kLastYear) {
      return {whole: true, problem: `The year must be from ${kFirstYear} to ${kLastYear}.`};
    }
    if (month < 1 || month > 12) return {whole: true, problem: "The month must be from 01 to 12."};
    const days = daysInMonth(year, month);
    if (day < 1 || day > days) {
      const problem = `${monthName(month)} ${year} has ${days} days: ` +
                      `the day must be from 01 to ${days}.`;
      return {whole: true, problem};
    }
    return {whole: true, day: {year, month, day}};
  }

  function tellAboutDate(problem) {
    dateMessage.textContent = problem ? `${problem} The screen still shows ${askedDay}.` : "";
    if (problem) {
      dateField.setAttribute("aria-invalid", "true");
    } else {
      dateField.removeAttribute("aria-invalid");
    }
  }

  // Runs the program on the date entered, once: when the entry is whole and
  // a moment has passed with no key, or when the visitor is done with it
  // (Enter, or leaving the field), when a part still missing is said to be.
  let entryPause = 0;
  function takeDate(done) {
    clearTimeout(entryPause);
    const entry = readDate(dateField.value);
    if (!entry.whole && !done) return;
    if (entry.problem) {
      tellAboutDate(entry.problem);
    } else if (dateText(entry.day) !== askedDay) {
      enteredDay = entry.day;
      runAgain();
    } else {
      tellAboutDate("");
    }
  }
  dateField.addEventListener("input", () => {
    clearTimeout(entryPause);
    entryPause = setTimeout(takeDate, kEntryPauseMs, false);
  });
  dateField.addEventListener("change", () => takeDate(true));
  dateField.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    takeDate(true);
  });
  controls.addEventListener("submit", (event) => event.preventDefault());

  todayButton.addEventListener("click", () => {
    enteredDay = null;
    runAgain();
  });
  sizeChoice.addEventListener("change", () => {
    storeScreenChoice(sizeChoice.value);
    runAgain();
  });

  // Copying the report -----------------------------------------------------

  // The report's lines as plain text, to the clipboard; where the browser
  // has no clipboard for the page, through a selection of the screen's
  // text.
  async function copyReport() {
    const text = screenLines().join("\n") + "\n";
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      const range = document.createRange();
      range.selectNodeContents(screenText);
      const selection = document.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      const copied = document.execCommand("copy");
      selection.removeAllRanges();
      return copied;
    }
  }
  copyButton.addEventListener("click", async () => {
    copyOutcome.textContent = "";
    copyOutcome.textContent = (await copyReport())
        ? "The report is copied."
        : "The browser did not copy it: select the screen's text and copy that.";
  });

  // The page's load ------------------------------------------------------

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
