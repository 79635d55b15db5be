// The page itself, the built single file opened from file:// in one of three
// engines (tests/web/engines.mjs): at fixed instants and zones, the report's
// rows, every cell's colours and the cursor; the date field and the screen
// choice, each changing the next run; no page error, no console error, no
// refusal by the security policy and no request for anything but the file;
// and a fatal error's line below the screen, in the same page made from the
// faults program, and the status and words of a run that an exception left
// uncaught. Then the page as people meet it: the screen fitted to phones,
// tablets, desktops and a zoomed window; a typed date run once and never
// rewritten while typed, a wrong one said so with its likely slip; Tab
// through the controls with no trap; copying; the sentence for screen
// readers, with the calendar's weekday where the program's differs; links to
// a day; print; the page without scripts; the light and dark schemes; and
// axe-core's rules. A check that the engine cannot make is skipped, saying
// why.
//
//   node page_test.mjs chromium|firefox|webkit PAGE.html NODE_MODULES OVERFLOW_PAGE.html UNCAUGHT_PAGE.html
//
// Exits 77 (skipped) when the engine's browser is missing, naming its package.
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {pathToFileURL} from "node:url";
import nodeTest from "node:test";
import assert from "node:assert/strict";
import {EngineCannot, addressesAsked, startEngine} from "./engines.mjs";

const [engineName, pagePath, modules, overflowPagePath, uncaughtPagePath] = process.argv.slice(2);
const engine = await startEngine(engineName, modules);
if (engine.missing) {
  console.log(`skipped: ${engine.missing}`);
  process.exit(77);
}
// Each check within a minute and a half, so that a browser that stops
// answering fails that check and the run goes on.
const kCheckTimeout = 90000;
const test = (name, options, check) =>
    check ? nodeTest(name, {timeout: kCheckTimeout, ...options}, check)
          : nodeTest(name, {timeout: kCheckTimeout}, options);
nodeTest.after(() => engine.close());

// A check, skipped with the reason where the engine cannot make what it needs.
const unlessCannot = (check) => async (t) => {
  try {
    await check(t);
  } catch (error) {
    if (!(error instanceof EngineCannot)) throw error;
    t.skip(error.message);
  }
};

// The report of 31 December 2024, row by row from row 1, between bars so that
// trailing spaces show. Every character between the bars is green on black.
const kReport20241231 = `
|* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *|
||
|  DOS Date of 12-31-2024 Converted to Julian and Back|
||
|          12-31-2024  >  45656  >  12-31-2024|
||
|             Day of the week ..... Tuesday|
||
|             Day of the Year ..... 366 |
||
|             Month of the Year ... December|`;

// 29 February 2000, as the date field picks it.
const kReport20000229 = `
|* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *|
||
|  DOS Date of 02-29-2000 Converted to Julian and Back|
||
|          02-29-2000  >  36584  >  02-29-2000|
||
|             Day of the week ..... Tuesday|
||
|             Day of the Year ..... 60 |
||
|             Month of the Year ... February|`;

const rowsOf = (report) => report.trim().split("\n").map((row) => row.slice(1, -1));

const kGreen = 2;
const kLightGrey = 7;
const kBlack = 0;

// The page at a fixed instant in a zone, once its first run has ended.
// Options: viewport ({width, height}), deviceScaleFactor, colorScheme
// ("light" or "dark") and clipboard (true for a page that may read and write
// the clipboard).
async function openPage(path, instant, zone, options) {
  const opened = await engine.openPage(path, instant, zone, options);
  await runs(opened.page, 1);
  return opened;
}

// A window of `width` x `height` seen at a zoom of `percent`: the page lays
// itself out in a window that much smaller, drawn on that many more device
// pixels.
const zoomed = (percent, width, height) => ({
  viewport: {width: Math.round(width * 100 / percent), height: Math.round(height * 100 / percent)},
  deviceScaleFactor: percent / 100,
});

// axe-core's rules run on the page: what they find wrong, and what they
// could not decide. The page's policy allows no script of the tests', so
// axe's source goes in by the driver's own evaluation.
const axeSource = readFileSync(join(modules, "axe-core/axe.min.js"), "utf8");
async function runAxe(page) {
  await page.evaluate(axeSource);
  return page.evaluate(() => {
    const where = (rules) =>
        rules.map(({id, nodes}) => ({id, nodes: nodes.map((node) => node.target.join(" "))}));
    return window.axe.run(document, {resultTypes: ["violations", "incomplete"]}).then((found) => ({
      violations: where(found.violations), incomplete: where(found.incomplete),
    }));
  });
}

// Waits until the page has finished `count` runs and settled (its picture
// and cursor drawn).
const runs = (page, count) =>
    page.waitForFunction((n) => document.getElementById("screen").dataset.runs === String(n),
                         count);

// Everything the terminal shows: its size, each row's text, each cell's
// colours (as palette numbers), the cursor, and the row it is drawn on.
const picture = (page) =>
    page.evaluate(async () => {
      // What the terminal's buffer holds is drawn in a frame after the
      // write, and the cursor a frame or two after the report: the cursor's
      // row is read from what was drawn, within a second.
      const frame = () => new Promise((drawn) => requestAnimationFrame(drawn));
      await frame();
      await frame();
      for (let n = 0; n < 60 && !document.querySelector(".xterm-rows .xterm-cursor"); ++n) await frame();
      const terminal = window.julianTerminal;
      const buffer = terminal.buffer.active;
      const rows = [];
      const colours = [];
      for (let y = 0; y < terminal.rows; ++y) {
        const line = buffer.getLine(y);
        rows.push(line.translateToString(true).trimEnd());
        const row = [];
        for (let x = 0; x < terminal.cols; ++x) {
          const cell = line.getCell(x);
          row.push([cell.isFgPalette() ? cell.getFgColor() : -1,
                    cell.isBgPalette() ? cell.getBgColor() : -1]);
        }
        colours.push(row);
      }
      const drawn = document.querySelector(".xterm-rows .xterm-cursor");
      return {columns: terminal.cols, rows, colours, cursor: [buffer.cursorY + 1, buffer.cursorX + 1],
              cursorDrawnOnRow: drawn ? [...drawn.parentNode.parentNode.children].indexOf(drawn.parentNode) + 1 : 0};
    });

function expectReport(shown, report) {
  const rows = rowsOf(report);
  assert.equal(shown.columns, 80);
  assert.equal(shown.rows.length, 25);
  assert.deepEqual(shown.rows.slice(0, rows.length), rows.map((row) => row.trimEnd()));
  assert.deepEqual(shown.rows.slice(rows.length), Array(25 - rows.length).fill(""));
  // Green on black where the report wrote (the gaps that TabTo filled
  // included), light grey on black everywhere else but the cursor's row, which
  // the picture leaves in the terminal's own colours.
  shown.colours.forEach((row, y) =>
      row.forEach(([fg, bg], x) => {
        const green = y < rows.length && x < rows[y].length;
        const expected = y === rows.length ? [-1, -1] : [green ? kGreen : kLightGrey, kBlack];
        assert.deepEqual([fg, bg], expected, `row ${y + 1}, column ${x + 1}`);
      }));
  assert.deepEqual(shown.cursor, [12, 1], "the cursor below the report");
  assert.equal(shown.cursorDrawnOnRow, 12, "the cursor drawn");
}

// The file itself, and no error.
async function expectNothingElse(opened) {
  const seen = await opened.seen();
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(addressesAsked(seen.requests), [opened.url], "no request but the file itself");
}

// Polls `check` (in node) until it gives something truthy, within ten
// seconds: for what the page does in its own time (the clipboard written).
async function until(check, what) {
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    const found = await check();
    if (found) return found;
    await new Promise((later) => setTimeout(later, 20));
  }
  throw new Error(`waited ten seconds for ${what}`);
}

// What the checks rely on when they find nothing wrong: a console error, an
// error that nothing caught and a script that the page's policy refuses are
// each seen. (WebKit gives an error thrown from a WebDriver's script only as
// "Script error.".)
test("what goes wrong in the page is seen", async (t) => {
  const goWrong = () => {
    console.error("a console error");
    setTimeout(() => {
      throw new Error("an uncaught error");
    });
    const script = document.createElement("script");
    script.src = "https://example.invalid/refused.js";
    if (document.head) document.head.append(script);
    else addEventListener("DOMContentLoaded", () => document.head.append(script));
  };
  const expectSeen = async (opened) => {
    await opened.page.evaluate(() => new Promise((later) => setTimeout(later, 200)));
    const {errors} = await opened.seen();
    for (const words of [/a console error/, /an uncaught error|^page error: Script error\.$/, /example\.invalid/]) {
      assert.ok(errors.some((error) => words.test(error)), `${words} in ${JSON.stringify(errors)}`);
    }
  };
  await t.test("after loading", async () => {
    const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
    await opened.page.evaluate(goWrong);
    await expectSeen(opened);
    await opened.close();
  });
  await t.test("while loading", async (t) => {
    if (engine.cannot.initScript) return t.skip(engine.cannot.initScript);
    const opened = await engine.blankPage();
    await opened.page.addInitScript(goWrong);
    await opened.page.goto(pathToFileURL(pagePath).href);
    await expectSeen(opened);
    await opened.close();
  });
});

test("the report of the visitor's day, in the visitor's zone", async (t) => {
  // The same instant is 31 December in Tokyo and in UTC, and still 30
  // December in Los Angeles.
  for (const [zone, report] of [["Asia/Tokyo", kReport20241231], ["UTC", null]]) {
    await t.test(zone, async () => {
      const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", zone);
      const shown = await picture(opened.page);
      if (report) {
        expectReport(shown, report);
      } else {
        assert.equal(shown.rows[2], "  DOS Date of 12-31-2024 Converted to Julian and Back");
      }
      assert.equal(await opened.page.inputValue("#date"), "12-31-2024");
      await expectNothingElse(opened);
      await opened.close();
    });
  }
  await t.test("America/Los_Angeles, still the day before", async () => {
    const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "America/Los_Angeles");
    assert.equal((await picture(opened.page)).rows[2],
                 "  DOS Date of 12-30-2024 Converted to Julian and Back");
    await opened.close();
  });
});

test("the date field sets the next run's day, and Today goes back", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  await opened.page.fill("#date", "02-29-2000");
  await runs(opened.page, 2);
  expectReport(await picture(opened.page), kReport20000229);
  // The far ends of the field's years.
  for (const [day, text, count] of [["1/1/1000", "01-01-1000", 3], ["12319999", "12-31-9999", 4]]) {
    await opened.page.fill("#date", day);
    await runs(opened.page, count);
    assert.equal((await picture(opened.page)).rows[2], `  DOS Date of ${text} Converted to Julian and Back`);
  }
  await opened.page.click("#today");
  await runs(opened.page, 5);
  expectReport(await picture(opened.page), kReport20241231);
  await expectNothingElse(opened);
  await opened.close();
});

test("the screen choice is the next run's terminal size", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  // The 40-column screen wraps the 55-character title after column 40.
  await opened.page.selectOption("#screen-size", "40x25");
  await runs(opened.page, 2);
  let shown = await picture(opened.page);
  assert.equal(shown.columns, 40);
  assert.deepEqual(shown.rows.slice(0, 2), ["* * * GREGORIAN > JULIAN > GREGORIAN DEM", "O PROGRAM * * *"]);
  for (const [choice, rows] of [["80x43", 43], ["80x50", 50]]) {
    await opened.page.selectOption("#screen-size", choice);
    await runs(opened.page, rows === 43 ? 3 : 4);
    shown = await picture(opened.page);
    assert.deepEqual([shown.columns, shown.rows.length], [80, rows]);
    assert.deepEqual(shown.rows.slice(0, 11), rowsOf(kReport20241231).map((row) => row.trimEnd()));
    assert.deepEqual(shown.cursor, [12, 1]);
  }
  await opened.page.selectOption("#screen-size", "80x25");
  await runs(opened.page, 5);
  expectReport(await picture(opened.page), kReport20241231);
  await expectNothingElse(opened);
  await opened.close();
});

test("a fatal error's line and status show below the screen", async () => {
  const opened = await openPage(overflowPagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  assert.equal(await opened.page.textContent("#errors"), "julian-demo: error 6: Overflow\n");
  assert.equal(await opened.page.evaluate(() => document.getElementById("errors").hidden), false);
  assert.equal(await opened.page.textContent("#outcome"), "Exit status 1.");
  // The heading was printed before the fault, and stays.
  assert.equal((await picture(opened.page)).rows[0], rowsOf(kReport20241231)[0]);
  await expectNothingElse(opened);
  await opened.close();
});

// Whatever the visitor does while the page loads stays undisturbed: the
// focus never passes through the terminal, not even to show its cursor.
test("the page never moves the focus as it loads and shows its cursor", async (t) => {
  if (engine.cannot.initScript) return t.skip(engine.cannot.initScript);
  const opened = await engine.blankPage();
  await opened.page.addInitScript(() => {
    window.julianFocused = [];
    addEventListener("focusin", (event) => window.julianFocused.push(event.target.id || event.target.tagName));
  });
  await opened.page.goto(pathToFileURL(pagePath).href);
  await runs(opened.page, 1);
  const shown = await picture(opened.page);
  assert.equal(shown.cursorDrawnOnRow, 12, "the cursor drawn");
  assert.deepEqual(await opened.page.evaluate(() => window.julianFocused), []);
  await opened.close();
});

test("a browser without WebAssembly is told so in words", async (t) => {
  if (engine.cannot.initScript) return t.skip(engine.cannot.initScript);
  const opened = await engine.blankPage();
  await opened.page.addInitScript(() => delete window.WebAssembly);
  await opened.page.goto(pathToFileURL(pagePath).href);
  assert.equal(await opened.page.textContent("#outcome"),
               "The program cannot start: this browser does not run WebAssembly.");
  await opened.close();
});

test("an exception that nothing caught is said so, with its status", async () => {
  const opened = await openPage(uncaughtPagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  assert.equal(await opened.page.textContent("#outcome"),
               "Exit status 1: the program stopped with an internal error, an exception that nothing caught.");
  await expectNothingElse(opened);
  await opened.close();
});

// The page for people ------------------------------------------------------

const kScreens = ["80x25", "40x25", "80x43", "80x50"];

// Where the page's parts are, in CSS pixels of the window.
const layout = (page) =>
    page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
      return {scrollWidth: document.documentElement.scrollWidth, innerWidth, innerHeight,
              fontSize: window.julianTerminal.options.fontSize, screen: box("#screen"),
              cells: box(".xterm-screen"), controls: box("#controls")};
    });

test("the screen fits the window, from a small phone to a desktop and at 200 % zoom", async (t) => {
  // On a tablet and a desktop the tall screens fit the window's height as
  // well; on a phone or a zoomed window they would be too small to read.
  const windows = [
    ["320 x 568, a small phone", {viewport: {width: 320, height: 568}, deviceScaleFactor: 2}, false],
    ["375 x 667, a phone", {viewport: {width: 375, height: 667}, deviceScaleFactor: 2}, false],
    ["768 x 1024, a tablet", {viewport: {width: 768, height: 1024}}, true],
    ["1280 x 720, a desktop", {viewport: {width: 1280, height: 720}}, true],
    ["1920 x 1080, a large desktop", {viewport: {width: 1920, height: 1080}}, true],
    ["1280 x 800 at 200 %", zoomed(200, 1280, 800), false],
  ];
  for (const [name, options, tallFitsHeight] of windows) {
    await t.test(name, unlessCannot(async () => {
      const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo", options);
      let count = 1;
      for (const choice of kScreens) {
        if ((await opened.page.inputValue("#screen-size")) !== choice) {
          await opened.page.selectOption("#screen-size", choice);
          await runs(opened.page, ++count);
        }
        const at = await layout(opened.page);
        assert.ok(at.scrollWidth <= at.innerWidth, `${choice}: the page is ${at.scrollWidth} px wide`);
        assert.ok(at.cells.right <= at.innerWidth, `${choice}: the screen ends at ${at.cells.right} px`);
        assert.ok(at.controls.top >= at.screen.bottom, `${choice}: the controls below the screen`);
        if (tallFitsHeight && !choice.endsWith("x25")) {
          // The tall screen and the controls below it are in the window
          // together, with no scrolling.
          assert.ok(at.controls.bottom <= at.innerHeight, `${choice}: the controls end at ${at.controls.bottom} px`);
        }
      }
      await expectNothingElse(opened);
      await opened.close();
    }));
  }
  await t.test("the desktop's 80 x 25 screen keeps its full-size font", async () => {
    const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo",
                                  {viewport: {width: 1280, height: 720}});
    assert.equal((await layout(opened.page)).fontSize, 16);
    await opened.close();
  });
});

test("turning a tablet to a phone's width refits a chosen screen without a new run", unlessCannot(async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo",
                                {viewport: {width: 1024, height: 768}});
  await opened.page.selectOption("#screen-size", "80x25");
  await runs(opened.page, 2);
  const wide = await layout(opened.page);
  await opened.page.setViewportSize({width: 375, height: 667});
  // Refitted: the terminal's font made smaller, and its cells within the window.
  await opened.page.waitForFunction(
      (font) => window.julianTerminal.options.fontSize < font &&
                document.querySelector(".xterm-screen").getBoundingClientRect().right <= innerWidth,
      wide.fontSize);
  const narrow = await layout(opened.page);
  assert.ok(narrow.fontSize < wide.fontSize, `font ${narrow.fontSize} px after ${wide.fontSize} px`);
  assert.ok(narrow.scrollWidth <= narrow.innerWidth);
  // The cells keep the font's proportions: the screen is about as much
  // narrower as it is lower. Each cell is whole device pixels, its width
  // rounded down and its height up, which at a 7 px font moves the ratio
  // by up to a fifth; a screen squeezed one way only would be far beyond.
  const [wideRatio, narrowRatio] = [wide, narrow].map(({cells}) => cells.width / cells.height);
  assert.ok(Math.abs(wideRatio - narrowRatio) < 0.2 * wideRatio, `${wideRatio} and ${narrowRatio}`);
  assert.equal(await opened.page.evaluate(() => document.getElementById("screen").dataset.runs), "2");
  // Pinch-zoom stays the visitor's.
  assert.doesNotMatch(
      await opened.page.evaluate(() => document.querySelector('meta[name="viewport"]').content),
      /user-scalable|maximum-scale/);
  await opened.close();
}));

// Zoomed in after load, the page's window is that much narrower in CSS
// pixels: where no screen was chosen, the screen goes to 40 columns so that
// its rows grow with the zoom, and back to 80 when zoomed out.
test("zoomed to 200 % after load, the report's rows are twice as tall", unlessCannot(async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo",
                                {viewport: {width: 1280, height: 800}});
  const rowHeight = (at) => at.cells.height / 25;
  const usual = await layout(opened.page);
  assert.equal((await picture(opened.page)).columns, 80);
  await opened.page.setViewportSize(zoomed(200, 1280, 800).viewport);
  await runs(opened.page, 2);
  const zoomedIn = await layout(opened.page);
  assert.equal((await picture(opened.page)).columns, 40);
  // In device pixels, at twice the device pixels to a CSS pixel.
  assert.ok(2 * rowHeight(zoomedIn) >= 1.8 * rowHeight(usual),
            `rows of ${2 * rowHeight(zoomedIn)} device px at 200 %, ${rowHeight(usual)} at 100 %`);
  assert.ok(zoomedIn.scrollWidth <= zoomedIn.innerWidth, `the page is ${zoomedIn.scrollWidth} px wide`);
  await opened.page.setViewportSize({width: 1280, height: 800});
  await runs(opened.page, 3);
  assert.equal((await picture(opened.page)).columns, 80);
  await expectNothingElse(opened);
  await opened.close();
}));

test("a phone starts with the 40-column screen, and a choice made is kept", async () => {
  const phone = {viewport: {width: 375, height: 667}, deviceScaleFactor: 2};
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo", phone);
  assert.equal(await opened.page.inputValue("#screen-size"), "40x25");
  assert.equal((await picture(opened.page)).columns, 40);
  // Within reach: scrolled to the screen, the controls below it are in the
  // window too.
  const at = await layout(opened.page);
  assert.ok(at.controls.bottom - at.screen.top <= at.innerHeight,
            `screen and controls ${at.controls.bottom - at.screen.top} px tall`);
  assert.ok(at.fontSize >= 12, `a ${at.fontSize} px font`);
  await opened.page.selectOption("#screen-size", "80x25");
  await runs(opened.page, 2);
  await opened.page.goto(opened.url);
  await runs(opened.page, 1);
  assert.equal(await opened.page.inputValue("#screen-size"), "80x25");
  // Where the browser refuses storage, a choice still runs.
  await opened.page.evaluate(() => {
    Object.defineProperty(window, "localStorage", {
      get() {
        throw new DOMException("refused", "SecurityError");
      },
    });
  });
  await opened.page.selectOption("#screen-size", "80x43");
  await runs(opened.page, 2);
  assert.equal((await picture(opened.page)).rows.length, 43);
  await expectNothingElse(opened);
  await opened.close();
});

// The date field's message, or "" when it has none, and whether the field
// is marked wrong for screen readers.
const dateMessage = (page) => page.textContent("#date-message");
const markedInvalid = (page) =>
    page.evaluate(() => document.getElementById("date").getAttribute("aria-invalid"));
// Past the date field's pause, after which a whole entry runs.
const settle = (page) =>
    page.evaluate(() => new Promise((done) => setTimeout(done, window.julianEntryPauseMs + 200)));
const runCount = (page) => page.evaluate(() => Number(document.getElementById("screen").dataset.runs));

test("a date typed runs the program once, when it is whole", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  for (const [typed, shown] of [["03/15/2024", "03-15-2024"], ["2-29-2000", "02-29-2000"],
                                ["07041776", "07-04-1776"], ["2024-03-15", "03-15-2024"]]) {
    const before = await runCount(opened.page);
    await opened.page.fill("#date", "");
    await opened.page.focus("#date");
    await opened.page.keyboard.type(typed);
    await runs(opened.page, before + 1);
    await settle(opened.page);
    assert.equal(await runCount(opened.page), before + 1, `${typed}: one run`);
    assert.equal((await picture(opened.page)).rows[2], `  DOS Date of ${shown} Converted to Julian and Back`);
    assert.equal(await opened.page.inputValue("#date"), typed, "the field as typed while it is typed in");
    // Enter on the date already shown, or leaving the field, runs nothing
    // more; Enter shows the date in the screen's form.
    await opened.page.keyboard.press("Enter");
    assert.equal(await opened.page.inputValue("#date"), shown, "the field in the screen's form");
    await opened.page.keyboard.press("Tab");
    await settle(opened.page);
    assert.equal(await runCount(opened.page), before + 1, `${typed}: still one run`);
    assert.equal(await dateMessage(opened.page), "");
  }
  // An edit in the middle passes through a whole date nobody meant: 12-3-2024
  // on the way from 12-31-2024 to 12-30-2024. A pause there runs it, and the
  // field and its caret stay as they are, so that the next key finishes the
  // edit.
  await opened.page.click("#today");
  await runs(opened.page, 6);
  await opened.page.focus("#date");
  await opened.page.keyboard.press("End");
  for (let n = 0; n < 5; ++n) await opened.page.keyboard.press("ArrowLeft");
  await opened.page.keyboard.press("Backspace");
  await runs(opened.page, 7);
  assert.equal((await picture(opened.page)).rows[2], "  DOS Date of 12-03-2024 Converted to Julian and Back");
  assert.equal(await opened.page.inputValue("#date"), "12-3-2024");
  await opened.page.keyboard.type("0");
  await runs(opened.page, 8);
  await settle(opened.page);
  assert.equal(await runCount(opened.page), 8, "one run for the finished edit");
  assert.equal((await picture(opened.page)).rows[2], "  DOS Date of 12-30-2024 Converted to Julian and Back");
  assert.equal(await opened.page.inputValue("#date"), "12-30-2024");
  // Left, the field shows the screen's day again.
  await opened.page.keyboard.press("Backspace");
  await opened.page.keyboard.press("Tab");
  assert.equal(await opened.page.inputValue("#date"), "12-03-2024");
  await runs(opened.page, 9);
  await expectNothingElse(opened);
  await opened.close();
});

test("a date that cannot be shown is said so beside the field, and nothing runs", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  const still = " The screen still shows 12-31-2024.";
  const cases = [
    ["02/29/2100", "February 2100 has 28 days: the day must be from 01 to 28."],
    ["02-31-2024", "February 2024 has 29 days: the day must be from 01 to 29."],
    ["04-31-2024", "April 2024 has 30 days: the day must be from 01 to 30."],
    ["00-01-2024", "The month must be from 01 to 12."],
    // Day and month the other way round, and eight digits year first.
    ["15/03/2024", "The month must be from 01 to 12. For 15 March 2024, enter the month first: 03-15-2024."],
    ["13-13-2024", "The month must be from 01 to 12."],
    ["20240315", "Eight digits are read month first, as MMDDYYYY: for 15 March 2024, enter 03-15-2024."],
    ["20241331", "The month must be from 01 to 12."],
    ["01-01-0999", "The year must be from 1000 to 9999."],
    ["01-01-10000", "The year must be from 1000 to 9999."],
    ["2024-02-30", "February 2024 has 29 days: the day must be from 01 to 29."],
    // Unfinished, said once the visitor is done with the field (Enter).
    ["03-15-20", "Enter the date as MM-DD-YYYY, for example 03-15-2024."],
    ["2024-03", "Enter the date as MM-DD-YYYY, for example 03-15-2024."],
    ["", "Enter a date, as MM-DD-YYYY."],
  ];
  for (const [typed, problem] of cases) {
    await opened.page.fill("#date", typed);
    await opened.page.keyboard.press("Enter");
    assert.equal(await dateMessage(opened.page), problem + still, typed);
    assert.equal(await markedInvalid(opened.page), "true");
  }
  // A new entry takes the last one's message away, and half-typed, nothing
  // is said until the visitor is done, however long the pause.
  await opened.page.focus("#date");
  await opened.page.keyboard.type("a");
  assert.equal(await dateMessage(opened.page), "");
  assert.equal(await markedInvalid(opened.page), null);
  await opened.page.click("#today");
  await runs(opened.page, 2);
  await opened.page.fill("#date", "");
  await opened.page.focus("#date");
  await opened.page.keyboard.type("03/15/2");
  await settle(opened.page);
  assert.equal(await dateMessage(opened.page), "");
  await opened.page.keyboard.press("Tab");
  assert.equal(await dateMessage(opened.page), "Enter the date as MM-DD-YYYY, for example 03-15-2024." + still);
  await settle(opened.page);
  assert.equal(await runCount(opened.page), 2, "no run but Today's");
  assert.equal((await picture(opened.page)).rows[2], "  DOS Date of 12-31-2024 Converted to Julian and Back");
  // A whole date clears the message with its run.
  await opened.page.fill("#date", "03/15/2024");
  await runs(opened.page, 3);
  assert.equal(await dateMessage(opened.page), "");
  assert.equal(await markedInvalid(opened.page), null);
  // So does any later run: Today after a wrong date.
  await opened.page.fill("#date", "02-30-2024");
  await opened.page.keyboard.press("Enter");
  assert.notEqual(await dateMessage(opened.page), "");
  await opened.page.click("#today");
  await runs(opened.page, 4);
  assert.equal(await dateMessage(opened.page), "");
  await expectNothingElse(opened);
  await opened.close();
});

// A screen reader knows the message region from the start, so that it says
// the first message too, and finds it from the field.
test("the date's message region is there from load, live and named by the field", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  assert.deepEqual(await opened.page.evaluate(() => {
    const region = document.getElementById("date-message");
    return {role: region.getAttribute("role"), shown: getComputedStyle(region).display !== "none" && !region.hidden,
            describes: document.getElementById("date").getAttribute("aria-describedby").split(" ").includes(region.id)};
  }), {role: "status", shown: true, describes: true});
  await opened.close();
});

test("Tab goes through the controls in order, out of the screen too, each showing its focus", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  const focused = () => opened.page.evaluate(() => {
    const element = document.activeElement;
    return {name: element.id || element.tagName.toLowerCase(), outline: getComputedStyle(element).outlineStyle,
            inScreen: document.getElementById("screen").contains(element)};
  });
  // From the date field on, and back from it out of the page's controls.
  await opened.page.focus("#date");
  const order = [(await focused()).name];
  for (let n = 0; n < 4; ++n) {
    await opened.page.keyboard.press("Tab");
    const at = await focused();
    assert.notEqual(at.outline, "none", `${at.name} shows its focus`);
    order.push(at.name);
  }
  assert.deepEqual(order, ["date", "today", "screen-size", "copy-report", "a"]);
  await opened.page.focus("#date");
  await opened.page.keyboard.press("Shift+Tab");
  // Nothing to stop at before the date: the focus leaves the page (in
  // WebKit, with no browser around the page, it goes round to its end).
  assert.ok(["body", "a"].includes((await focused()).name), "nothing to stop at before the date");
  // A click in the screen lets the keyboard go on, both ways: on to the
  // date, or back out of the screen (to the page, or round to its end).
  for (const key of ["Tab", "Shift+Tab"]) {
    await opened.page.click("#terminal");
    await opened.page.keyboard.press(key);
    const at = await focused();
    assert.equal(at.inScreen, false, `${key} from the screen`);
    if (key === "Tab") assert.equal(at.name, "date");
  }
  await opened.close();
});

test("a selection in the screen copies with Ctrl+C, and Copy report copies the report", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo", {clipboard: true});
  const report = rowsOf(kReport20241231).map((row) => row.trimEnd());
  // What `keys` copy: the clipboard emptied first, and read once it has
  // changed.
  const copied = async (...keys) => {
    await opened.page.evaluate(() => navigator.clipboard.writeText(""));
    for (const key of keys) await opened.page.keyboard.press(key);
    return until(() => opened.page.evaluate(() => navigator.clipboard.readText()), `${keys} to copy`);
  };
  // With the focus in the screen (a click there), and with the focus on the
  // page; Ctrl+A in the screen selects the whole screen.
  await opened.page.click("#terminal");
  await opened.page.evaluate(() => window.julianTerminal.select(25, 4, 5));
  assert.equal(await copied("Control+C"), "45656");
  assert.equal((await copied("Control+A", "Control+C")).split("\n").slice(0, report.length)
                   .map((row) => row.trimEnd()).join("\n"),
               report.join("\n"));
  await opened.page.focus("#today");
  await opened.page.evaluate(() => window.julianTerminal.select(35, 6, 7));
  assert.equal(await copied("Control+C"), "Tuesday");
  // A selection of the whole page takes the screen's text with it.
  assert.match(await copied("Control+A", "Control+C"), /GREGORIAN DEMO PROGRAM[^]*Day of the week \.+ Tuesday/);
  await opened.page.evaluate(() => navigator.clipboard.writeText(""));
  await opened.page.click("#copy-report");
  await opened.page.waitForFunction(() => document.getElementById("copy-outcome").textContent !== "");
  assert.equal(await opened.page.evaluate(() => navigator.clipboard.readText()), report.join("\n") + "\n");
  assert.equal(await opened.page.textContent("#copy-outcome"), "The report is copied.");
  // The next run takes "copied" away: it is no longer this report.
  await opened.page.click("#today");
  await runs(opened.page, 2);
  assert.equal(await opened.page.textContent("#copy-outcome"), "");
  await expectNothingElse(opened);
  await opened.close();
});

test("each run's result is said in one sentence, with the screen's text already current", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  const page = opened.page;
  assert.equal(await page.textContent("#outcome"),
               "12-31-2024 is Julian day 45656, a Tuesday, day 366 of the year, in December.");
  // What a screen reader finds in the screen when each sentence comes: the
  // changes to the sentence and to the screen's text, in the order made.
  await page.evaluate(() => {
    window.changes = [];
    const watch = new MutationObserver((records) => {
      for (const record of records) {
        const text = [...record.addedNodes].map((node) => node.textContent).join("");
        window.changes.push([record.target.id, text]);
      }
    });
    for (const id of ["outcome", "screen-text"]) watch.observe(document.getElementById(id), {childList: true});
  });
  await page.fill("#date", "02-29-2000");
  await runs(page, 2);
  // On the 40-column screen the program moves the items that do not fit
  // to the next row.
  await page.selectOption("#screen-size", "40x25");
  await runs(page, 3);
  const heard = [];
  let screenText = null;
  for (const [id, text] of await page.evaluate(() => window.changes)) {
    if (id === "screen-text") screenText = text;
    else heard.push([text, screenText]);
  }
  assert.equal(heard.length, 2);
  assert.deepEqual(heard[0], ["02-29-2000 is Julian day 36584, a Tuesday, day 60 of the year, in February.",
                              rowsOf(kReport20000229).map((row) => row.trimEnd()).join("\n")]);
  assert.equal(heard[1][0], heard[0][0]);
  assert.match(heard[1][1], /^\* \* \* GREGORIAN > JULIAN > GREGORIAN DEM\nO PROGRAM/);
  // The screen is a region whose text is its rows; the terminal's own
  // drawing is hidden from screen readers.
  assert.deepEqual(await page.evaluate(() => {
    const screen = document.getElementById("screen");
    return [screen.getAttribute("role"), screen.getAttribute("aria-label"),
            document.getElementById("terminal").getAttribute("aria-hidden")];
  }), ["region", "The PC text screen", "true"]);
  await opened.close();
});

// The program counts every fourth year as a leap year; the sentence says
// today's calendar's weekday as well wherever the two differ, and the
// screen keeps the program's.
test("the sentence gives the calendar's weekday where the program's is not the calendar's", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  const cases = [
    ["12-31-9999", "12-31-9999 is Julian day 2958524, a Tuesday, day 365 of the year, in December. " +
                   "The program counts every fourth year as a leap year: by today's calendar it is a Friday."],
    ["01-01-1000", "01-01-1000 is Julian day -328725, a Tuesday, day 1 of the year, in January. " +
                   "The program counts every fourth year as a leap year: by today's calendar it is a Wednesday."],
    ["02-28-1900", "02-28-1900 is Julian day 58, a Tuesday, day 59 of the year, in February. " +
                   "The program counts every fourth year as a leap year: by today's calendar it is a Wednesday."],
    // The weekdays agree from here, but 1900 has no 29 February.
    ["03-01-1900", "03-01-1900 is Julian day 60, a Thursday, day 61 of the year, in March. " +
                   "The program counts every fourth year as a leap year: by today's calendar it is day 60 of the year."],
    // The last day on which the two agree.
    ["02-28-2100", "02-28-2100 is Julian day 73108, a Sunday, day 59 of the year, in February."],
    ["03-01-2100", "03-01-2100 is Julian day 73110, a Tuesday, day 61 of the year, in March. " +
                   "The program counts every fourth year as a leap year: " +
                   "by today's calendar it is a Monday, day 60 of the year."],
  ];
  let count = 1;
  for (const [day, sentence] of cases) {
    await opened.page.fill("#date", day);
    await opened.page.keyboard.press("Enter");
    await runs(opened.page, ++count);
    assert.equal(await opened.page.textContent("#outcome"), sentence);
  }
  // The screen as the program printed it.
  assert.equal((await picture(opened.page)).rows[6], "             Day of the week ..... Tuesday");
  await opened.close();
});

const kLink = "#date=03-01-2100&screen=40x25";

test("a link to a day opens that day on that screen, and the address follows each run", async () => {
  const opened = await engine.blankPage({viewport: {width: 1280, height: 720}});
  const url = pathToFileURL(pagePath).href;
  await opened.page.goto(url + kLink);
  await runs(opened.page, 1);
  let shown = await picture(opened.page);
  assert.equal(shown.columns, 40);
  assert.equal(shown.rows[3], "  DOS Date of 03-01-2100");
  assert.equal(await opened.page.inputValue("#date"), "03-01-2100");
  assert.equal(await opened.page.evaluate(() => document.title), "julian-demo: 03-01-2100");
  const address = () => opened.page.evaluate(() => [location.hash, history.length]);
  const [, entries] = await address();
  // Each run replaces the address: a day entered, then today.
  await opened.page.fill("#date", "02-29-2000");
  await runs(opened.page, 2);
  assert.deepEqual(await address(), ["#date=02-29-2000&screen=40x25", entries]);
  await opened.page.click("#today");
  await runs(opened.page, 3);
  assert.deepEqual(await address(), ["#screen=40x25", entries]);
  // An address edited by hand runs; one that is not a date is said so, and
  // the page shows today.
  await opened.page.evaluate(() => (location.hash = "#date=12-31-9999&screen=80x25"));
  await runs(opened.page, 4);
  shown = await picture(opened.page);
  assert.deepEqual([shown.columns, shown.rows[2]], [80, "  DOS Date of 12-31-9999 Converted to Julian and Back"]);
  const today = await opened.page.evaluate(() => {
    const now = new Date();
    return [now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, "0")).join("-") +
           `-${now.getFullYear()}`;
  });
  await opened.page.evaluate(() => (location.hash = "#date=13-45-2024"));
  await runs(opened.page, 5);
  assert.equal(await dateMessage(opened.page), `The month must be from 01 to 12. The screen still shows ${today}.`);
  assert.equal((await picture(opened.page)).rows[2], `  DOS Date of ${today} Converted to Julian and Back`);
  await expectNothingElse({...opened, url});
  await opened.close();
});

test("the page carries its own icon, and its title names the day shown", async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo");
  assert.deepEqual(await opened.page.evaluate(() => [document.title, document.querySelector('link[rel="icon"]').href.slice(0, 19)]),
                   ["julian-demo: 12-31-2024", "data:image/svg+xml,"]);
  await expectNothingElse(opened);
  await opened.close();
});

test("printed, the screen keeps its black and fits an A4 page, with the sentence and no controls", unlessCannot(async () => {
  const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo",
                                {viewport: {width: 1280, height: 720}});
  await opened.page.emulatePrint();
  const printed = await opened.page.evaluate(() => {
    const style = (id) => getComputedStyle(document.getElementById(id));
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    return {adjust: style("screen").printColorAdjust ?? style("screen").webkitPrintColorAdjust,
            background: style("screen").backgroundColor, screen: box("screen").width,
            controls: style("controls").display, sentenceBelow: box("outcome").top >= box("screen").bottom,
            sentence: style("outcome").display};
  });
  // A4 inside margins of 15 mm: 180 mm, 680 CSS pixels.
  assert.ok(printed.screen <= 681, `the screen ${printed.screen} px wide`);
  assert.deepEqual({...printed, screen: 0}, {adjust: "exact", background: "rgb(0, 0, 0)", screen: 0,
                                             controls: "none", sentenceBelow: true, sentence: "block"});
  await opened.close();
}));

test("with scripts off, a note says what the page needs, and nothing dead is shown", unlessCannot(async () => {
  const opened = await engine.blankPage({javaScript: false});
  await opened.page.goto(pathToFileURL(pagePath).href);
  for (const selector of ["#controls", "#screen"]) assert.equal(await opened.page.isVisible(selector), false, selector);
  assert.equal(await opened.page.textContent("#outcome"), "");
  assert.match(await opened.page.textContent("noscript"), /turned off/);
  assert.equal(await opened.page.isVisible("noscript p"), true);
  await opened.close();
}));

test("the page follows the light or dark preference, the screen stays the PC's black", async () => {
  const colours = {};
  for (const scheme of ["light", "dark"]) {
    const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo", {colorScheme: scheme});
    colours[scheme] = await opened.page.evaluate(() => {
      const background = (element) => getComputedStyle(element).backgroundColor;
      return {page: background(document.body), text: getComputedStyle(document.body).color,
              screen: background(document.getElementById("screen")),
              cells: background(document.querySelector(".xterm-screen .xterm-rows").parentElement)};
    });
    await opened.close();
  }
  const lightness = (rgb) => rgb.match(/\d+/g).slice(0, 3).map(Number).reduce((a, b) => a + b) / 3;
  assert.ok(lightness(colours.light.page) > 200, `light page ${colours.light.page}`);
  assert.ok(lightness(colours.light.text) < 80, `light text ${colours.light.text}`);
  assert.ok(lightness(colours.dark.page) < 60, `dark page ${colours.dark.page}`);
  assert.ok(lightness(colours.dark.text) > 180, `dark text ${colours.dark.text}`);
  for (const scheme of ["light", "dark"]) assert.equal(colours[scheme].screen, "rgb(0, 0, 0)", scheme);
});

test("axe-core finds nothing wrong, and leaves only the screen's contrast undecided", async (t) => {
  for (const [name, options] of [["desktop, dark", {colorScheme: "dark"}],
                                 ["phone, light", {colorScheme: "light", viewport: {width: 375, height: 667}}]]) {
    await t.test(name, async () => {
      const opened = await openPage(pagePath, "2024-12-31T03:00:00Z", "Asia/Tokyo", options);
      // With a message beside the date field as well.
      await opened.page.fill("#date", "02-30-2024");
      await opened.page.keyboard.press("Enter");
      assert.notEqual(await dateMessage(opened.page), "");
      const found = await runAxe(opened.page);
      assert.deepEqual(found.violations, []);
      for (const {id, nodes} of found.incomplete) {
        assert.equal(id, "color-contrast", nodes.join(", "));
        for (const node of nodes) assert.match(node, /^#screen/);
      }
      await expectNothingElse(opened);
      await opened.close();
    });
  }
});
