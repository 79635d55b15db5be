// The page is the program's operating system: it hands each run the clock
// (today, or the day entered), the terminal's size, and takes the bytes the
// run writes: standard output and the screen's picture into the xterm.js
// terminal, standard error below it, and the exit status. Around that it is
// a page for anyone: the screen sized to the window and its zoom, a date
// field that runs only on a whole date and never rewrites what is being
// typed, the keyboard never held by the terminal, the report copied as text,
// each run's result said in one sentence, the day and the screen in the
// page's address, and the screen on paper in its own colours.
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
  // smaller for the window's height too, so that the controls below it stay
  // in the window, but not below the size at which its text can still be
  // read: on a window too low for that, the page scrolls down instead.
  const kLargestFontPx = 16;
  const kSmallestFontPx = 4;
  const kSmallestFontForHeightPx = 8;
  const kFontStepPx = 0.5;
  // The PC's usual screen has 25 rows; the taller ones are fitted to the
  // window's height as well.
  const kUsualRows = 25;
  // Unless the visitor chose a screen, it is the usual 80 x 25 while its 80
  // columns fit at the full font, and 40 x 25 when they would not: a narrow
  // or zoomed window then gets the full font, not a smaller one, so that
  // zooming to 200 % makes the rows twice as tall in device pixels (80
  // columns shrunk to fit kept them as tall as at 100 %).
  const kUsualScreen = "80x25";
  const kNarrowScreen = "40x25";
  const kUsualColumns = 80;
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
  window.julianEntryPauseMs = kEntryPauseMs;  // for the tests, which wait past it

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
  // Hidden in the page as written, for a browser that runs no script.
  screen.hidden = false;
  controls.hidden = false;
  const pageStyle = getComputedStyle(document.documentElement);
  const screenFont = pageStyle.getPropertyValue("--screen-font").trim();

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    theme: kTheme,
    fontFamily: screenFont,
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
  // xterm.js draws no cursor until its input has once seen the focus: the
  // input is told of a focus and its end, without the focus moving, so that
  // nothing the visitor does meanwhile is disturbed (moving the focus there
  // and back lost a selection or ended an entry typed in those frames).
  // Told once the report is drawn, the cursor follows it a frame later
  // (told with the report, it put the load at 1.22-1.24 x the floor's
  // instead of 1.15-1.20).
  function showCursor() {
    if (document.activeElement === terminal.textarea) return;
    for (const type of ["focus", "blur"]) terminal.textarea.dispatchEvent(new FocusEvent(type));
  }
  // For the tests, which read the cells back.
  window.julianTerminal = terminal;

  // The screen's size on the page ----------------------------------------

  const around = (style, sides) =>
      sides.reduce((sum, side) => sum + parseFloat(style[`padding${side}`]) +
                                      parseFloat(style[`border${side}Width`]), 0);
  // The width left for the screen's cells, in CSS pixels.
  function widthForCells() {
    const page = getComputedStyle(screen.parentElement);
    return screen.parentElement.clientWidth - parseFloat(page.paddingLeft) -
           parseFloat(page.paddingRight) - around(getComputedStyle(screen), ["Left", "Right"]);
  }

  // Whether the usual screen's columns fit at the full font. A cell is
  // whole device pixels, as xterm.js makes it: the character's width
  // rounded up here, so that a screen said to fit always does.
  const measurer = document.createElement("canvas").getContext("2d");
  function usualColumnsFit() {
    measurer.font = `${kLargestFontPx}px ${screenFont}`;
    const scale = window.devicePixelRatio || 1;
    const cell = Math.ceil(measurer.measureText("W").width * scale) / scale;
    return kUsualColumns * cell <= widthForCells();
  }

  // The width of the printed page, in CSS pixels.
  function printWidth() {
    const probe = document.createElement("div");
    probe.style.width = "var(--print-width)";
    document.body.append(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    return width;
  }

  // The largest font, in steps, with which the screen fits the width left
  // for it and, for a screen of more than 25 rows, the window's height with
  // what is above it and the controls below it. The cells keep the font's
  // proportions, and the text stays text, drawn afresh at each size.
  function fitScreen() {
    const cells = terminal.element?.querySelector(".xterm-screen");
    if (!cells) return;
    const frame = getComputedStyle(screen);
    const width = widthForCells();
    const screenBox = screen.getBoundingClientRect();
    const above = screenBox.top + window.scrollY;
    const below = controls.getBoundingClientRect().bottom - screenBox.bottom +
                  parseFloat(getComputedStyle(screen.parentElement).paddingBottom);
    const height = window.innerHeight - above - below - around(frame, ["Top", "Bottom"]);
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
    const printed = Math.min(1, printWidth() / screen.getBoundingClientRect().width);
    screen.style.setProperty("--print-zoom", String(printed));
  }
  // A window made narrower or zoomed in may take the screen to 40 columns
  // (or a wider one back to 80), unless the visitor chose a screen.
  window.addEventListener("resize", () => {
    fitScreen();
    if (screenChosen) return;
    const fitting = usualColumnsFit() ? kUsualScreen : kNarrowScreen;
    if (sizeChoice.value === fitting) return;
    sizeChoice.value = fitting;
    runAgain();
  });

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
  const isScreen = (value) => [...sizeChoice.options].some((option) => option.value === value);
  // Whether the screen is the visitor's choice: kept from a visit before,
  // made in this one, or given by the page's address.
  const storedChoice = storedScreenChoice();
  let screenChosen = isScreen(storedChoice);
  sizeChoice.value = screenChosen ? storedChoice : usualColumnsFit() ? kUsualScreen : kNarrowScreen;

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

  // The weekday and the day of the year of a date text by the browser's own
  // calendar, whose century years are leap years only when 400 divides
  // them; the program counts every fourth year, so before 1 March 1900 and
  // from 1 March 2100 on, its weekday is not this one.
  function calendarDay(date) {
    const [month, day, year] = date.split("-").map(Number);
    const at = Date.UTC(year, month - 1, day);
    return {weekday: new Date(at).toLocaleString("en", {weekday: "long", timeZone: "UTC"}),
            dayOfYear: String((at - Date.UTC(year, 0, 1)) / 86400000 + 1)};
  }

  // The report in words; where today's calendar differs from the program's
  // count, both.
  function reportSentence({date, dayNumber, weekday, dayOfYear, month}) {
    const said = `${date} is Julian day ${dayNumber}, a ${weekday}, ` +
                 `day ${dayOfYear} of the year, in ${month}.`;
    const calendar = calendarDay(date);
    const differs = [calendar.weekday !== weekday && `a ${calendar.weekday}`,
                     calendar.dayOfYear !== dayOfYear && `day ${calendar.dayOfYear} of the year`];
    if (!differs.some(Boolean)) return said;
    return `${said} The program counts every fourth year as a leap year: ` +
           `by today's calendar it is ${differs.filter(Boolean).join(", ")}.`;
  }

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

  // While the visitor types in the date field, a run leaves its text and
  // its caret alone; the field shows the screen's day once the visitor is
  // done with it.
  const editing = () => document.activeElement === dateField;

  // The page's address carries the day entered and the screen chosen, as
  // #date=MM-DD-YYYY&screen=80x25; a run of today carries no day, so that a
  // link to it opens on the day it is opened. Each run replaces the address,
  // adding nothing to the history.
  function writeAddress() {
    const fields = new URLSearchParams();
    if (enteredDay) fields.set("date", dateText(enteredDay));
    if (screenChosen) fields.set("screen", sizeChoice.value);
    const fragment = String(fields) ? `#${fields}` : "";
    if (location.hash !== fragment) {
      history.replaceState(history.state, "", location.pathname + location.search + fragment);
    }
  }

  // The day and the screen that the address asks for; a screen that is not
  // one of the page's is passed over, and a day that cannot be shown is
  // today, with what is wrong with it returned.
  function takeAddress() {
    const fields = new URLSearchParams(location.hash.slice(1));
    const screenAsked = fields.get("screen");
    if (isScreen(screenAsked)) {
      sizeChoice.value = screenAsked;
      screenChosen = true;
    }
    const dayAsked = fields.get("date");
    const entry = dayAsked === null ? {day: null} : readDate(dayAsked, true);
    enteredDay = entry.day ?? null;
    return entry.problem ?? "";
  }

  const frame = () => new Promise((drawn) => requestAnimationFrame(drawn));

  // Runs the program once on the chosen screen, then shows its outcome: the
  // screen's text for screen readers first, so that it is current when the
  // sentence comes. What the last run said goes with it. The page has
  // settled, and says so to the tests (data-runs), once the picture and its
  // cursor are drawn.
  async function run() {
    const [columns, rows] = sizeChoice.value.split("x").map(Number);
    const day = dateText(enteredDay ?? localDay(new Date()));
    terminal.reset();
    terminal.resize(columns, rows);
    if (!editing()) dateField.value = day;
    tellAboutDate("");
    copyOutcome.textContent = "";
    errors.hidden = true;
    errors.textContent = "";
    const ending = await runProgram(columns, rows, clock);
    showScreen();
    const lines = screenLines();
    const facts = reportFacts(lines);
    screenText.textContent = lines.join("\n");
    say(...outcomeOf(ending, facts));
    document.title = `julian-demo: ${facts?.date ?? day}`;
    writeAddress();
    await settled();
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
  // parts as well, or as eight digits; or year first, as YYYY-MM-DD. An
  // entry is whole only once it is typed to its end: the year, last, has at
  // least four digits; year first, the month and the day have two, or the
  // visitor is done with the field.
  const kDateForms = [
    {form: /^(\d{1,2})[-/. ](\d{1,2})[-/. ](\d{4,})$/, order: [0, 1, 2]},
    {form: /^(\d{2})(\d{2})(\d{4})$/, order: [0, 1, 2], digits: true},
    {form: /^(\d{4})[-/.](\d{2})[-/.](\d{2})$/, order: [1, 2, 0]},
    {form: /^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})$/, order: [1, 2, 0], whenDone: true},
  ];
  const monthName = (month) =>
      new Date(Date.UTC(2000, month - 1, 1)).toLocaleString("en", {month: "long", timeZone: "UTC"});
  const daysInMonth = (year, month) => new Date(Date.UTC(year, month, 0)).getUTCDate();
  const isDay = (year, month, day) =>
      year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
      day <= daysInMonth(year, month);
  const longDate = (year, month, day) => `${day} ${monthName(month)} ${year}`;

  // What is wrong with a month, day and year read from an entry, or "":
  // where the entry reads as a day by another order, the likely slip too.
  function problemWith(month, day, year, form, entry) {
    if (form.digits && !isDay(year, month, day)) {
      const [y, m, d] = [entry.slice(0, 4), entry.slice(4, 6), entry.slice(6)].map(Number);
      if (isDay(y, m, d)) {
        return `Eight digits are read month first, as MMDDYYYY: for ${longDate(y, m, d)}, ` +
               `enter ${dateText({year: y, month: m, day: d})}.`;
      }
    }
    if (year < kFirstYear || year > kLastYear) {
      return `The year must be from ${kFirstYear} to ${kLastYear}.`;
    }
    if (month < 1 || month > 12) {
      const swapped = month > 12 && day <= 12 && isDay(year, day, month);
      return "The month must be from 01 to 12." +
             (swapped ? ` For ${longDate(year, day, month)}, enter the month first: ` +
                            `${dateText({year, month: day, day: month})}.`
                      : "");
    }
    const days = daysInMonth(year, month);
    if (day < 1 || day > days) {
      return `${monthName(month)} ${year} has ${days} days: the day must be from 01 to ${days}.`;
    }
    return "";
  }

  // The field's text as a day, or what is wrong with it, and whether it is
  // whole (a part still missing is not yet wrong while it is typed). `done`:
  // the visitor is done with the field.
  function readDate(text, done) {
    const entry = text.trim();
    if (!entry) return {whole: false, problem: "Enter a date, as MM-DD-YYYY."};
    const form = kDateForms.find((candidate) => candidate.form.test(entry) && (done || !candidate.whenDone));
    if (!form) {
      return {whole: false, problem: "Enter the date as MM-DD-YYYY, for example 03-15-2024."};
    }
    const parts = form.form.exec(entry).slice(1).map(Number);
    const [month, day, year] = form.order.map((n) => parts[n]);
    const problem = problemWith(month, day, year, form, entry);
    return problem ? {whole: true, problem} : {whole: true, day: {year, month, day}};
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
  // Done, a whole date is shown as the screen shows it.
  let entryPause = 0;
  function takeDate(done) {
    clearTimeout(entryPause);
    const entry = readDate(dateField.value, done);
    if (!entry.whole && !done) return;
    if (entry.problem) {
      tellAboutDate(entry.problem);
      return;
    }
    if (done) dateField.value = dateText(entry.day);
    if (dateText(entry.day) !== askedDay) {
      enteredDay = entry.day;
      runAgain();
    } else {
      tellAboutDate("");
    }
  }
  // A new entry takes the last one's message away.
  dateField.addEventListener("input", () => {
    tellAboutDate("");
    clearTimeout(entryPause);
    entryPause = setTimeout(takeDate, kEntryPauseMs, false);
  });
  dateField.addEventListener("change", () => takeDate(true));
  dateField.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    takeDate(true);
  });
  // Left with a day that ran, the field shows the screen's day again; an
  // entry that is wrong stays, beside its message, to be mended.
  dateField.addEventListener("blur", () => {
    if (!dateField.hasAttribute("aria-invalid") && askedDay) dateField.value = askedDay;
  });
  controls.addEventListener("submit", (event) => event.preventDefault());

  todayButton.addEventListener("click", () => {
    enteredDay = null;
    runAgain();
  });
  sizeChoice.addEventListener("change", () => {
    screenChosen = true;
    storeScreenChoice(sizeChoice.value);
    runAgain();
  });

  // A link's day and screen run as it is opened, and an address edited by
  // hand runs again.
  async function runAddress() {
    const problem = takeAddress();
    await runAgain();
    if (problem) tellAboutDate(problem);
  }
  window.addEventListener("hashchange", runAddress);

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

  // The page's load ends when the first report is on the screen, a frame
  // after its run; the cursor is drawn a frame after it is shown.
  let loading = true;
  async function settled() {
    await frame();
    if (loading) performance.mark("julian-report");
    loading = false;
    await frame();
    showCursor();
    await frame();
  }

  if (typeof julianWasmText !== "string") {
    // The page's floor, for the load benchmark: the terminal alone, which
    // takes the way to the mark that a run's picture takes, with nothing
    // written.
    terminal.write("", () => {
      showScreen();
      settled();
    });
  } else if (typeof WebAssembly !== "object" || typeof JulianDemo !== "function") {
    showScreen();
    say("The program cannot start: this browser does not run WebAssembly.", true);
  } else if (startFailure) {
    showScreen();
    say(`The program cannot start: ${startFailure}`, true);
  } else {
    runAddress();
  }
})();
