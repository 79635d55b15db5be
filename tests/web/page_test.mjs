// The page itself, the built single file opened from file:// in one of three
// engines (tests/web/engines.mjs): at fixed instants and zones, the report's
// rows, every cell's colours and the cursor; the date field and the screen
// choice, each changing the next run; no page error, no console error, no
// refusal by the security policy and no request for anything but the file;
// and a fatal error's line below the screen, in the same page made from the
// faults program, and the status and words of a run that an exception left
// uncaught. A check that the engine cannot make is skipped, saying why.
//
//   node page_test.mjs chromium|firefox|webkit PAGE.html NODE_MODULES OVERFLOW_PAGE.html UNCAUGHT_PAGE.html
//
// Exits 77 (skipped) when the engine's browser is missing, naming its package.
import {pathToFileURL} from "node:url";
import test from "node:test";
import assert from "node:assert/strict";
import {startEngine} from "./engines.mjs";

const [engineName, pagePath, modules, overflowPagePath, uncaughtPagePath] = process.argv.slice(2);
const engine = await startEngine(engineName, modules);
if (engine.missing) {
  console.log(`skipped: ${engine.missing}`);
  process.exit(77);
}
test.after(() => engine.close());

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
async function openPage(path, instant, zone, options) {
  const opened = await engine.openPage(path, instant, zone, options);
  await runs(opened.page, 1);
  return opened;
}

// Waits until the page has finished `count` runs.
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
  // included), light grey on black everywhere else.
  shown.colours.forEach((row, y) =>
      row.forEach(([fg, bg], x) => {
        const green = y < rows.length && x < rows[y].length;
        assert.deepEqual([fg, bg], [green ? kGreen : kLightGrey, kBlack], `row ${y + 1}, column ${x + 1}`);
      }));
  assert.deepEqual(shown.cursor, [12, 1], "the cursor below the report");
  assert.equal(shown.cursorDrawnOnRow, 12, "the cursor drawn");
}

async function expectNothingElse(opened) {
  const seen = await opened.seen();
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.requests, [opened.url], "no request but the file itself");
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
      assert.equal(await opened.page.textContent("#outcome"), "Exit status 0: the report was shown.");
      assert.equal(await opened.page.inputValue("#date"), "2024-12-31");
      // Screen readers read the rows as text: xterm.js's own copy of them,
      // which it brings up to date a moment after a write.
      await opened.page.waitForFunction(
          () => /GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM/.test(
              document.querySelector(".xterm-accessibility-tree").textContent),
          null, {timeout: 5000});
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
  await opened.page.fill("#date", "2000-02-29");
  await runs(opened.page, 2);
  expectReport(await picture(opened.page), kReport20000229);
  // The far ends of the field's years.
  for (const [day, text, count] of [["1000-01-01", "01-01-1000", 3], ["9999-12-31", "12-31-9999", 4]]) {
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
  assert.equal(await opened.page.isVisible("#errors"), true);
  assert.equal(await opened.page.textContent("#outcome"), "Exit status 1.");
  // The heading was printed before the fault, and stays.
  assert.equal((await picture(opened.page)).rows[0], rowsOf(kReport20241231)[0]);
  await expectNothingElse(opened);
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
