// The web build against the Linux build: for a table of instants from 1900
// to 2107, time zones, terminal sizes of every class and runs without a
// terminal, the web program run under node writes the same bytes to
// standard output, the same picture to its terminal and the same line to
// standard error, and ends with the same status, as the Linux program run
// under faketime on a pseudo-terminal (linux_runs.py). The faults program,
// built for both, brings in every fatal error.
//
//   node same_as_linux_test.mjs WEB_PROGRAM.js WEB_FAULTS.js LINUX_PROGRAM LINUX_FAULTS
//
// Exits 77 (skipped) when faketime or python3 is missing.
import {spawnSync} from "node:child_process";
import {readFileSync} from "node:fs";
import {createRequire} from "node:module";
import {dirname, join} from "node:path";
import test from "node:test";
import assert from "node:assert/strict";
import {fileURLToPath} from "node:url";

const [webProgram, webFaults, linuxProgram, linuxFaults] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);

for (const [tool, pkg] of [["faketime", "faketime"], ["python3", "python3"]]) {
  if (spawnSync("sh", ["-c", `command -v ${tool}`]).status !== 0) {
    console.log(`skipped: install the Debian package ${pkg}`);
    process.exit(77);
  }
}

// Instants (UTC), each chosen for what it tests.
const kInstants = [
  ["1900-01-01T12:00:00Z", "day 0"],
  ["1900-03-01T00:30:00Z", "the first day the count agrees with the calendar; a day earlier west of UTC"],
  ["1969-12-31T23:59:59Z", "the last second before 1970"],
  ["1999-12-31T23:30:00Z", "2000 east of UTC, 1999 west of it"],
  ["2000-02-29T12:00:00Z", "a leap day that divides by 400"],
  ["2024-12-31T03:00:00Z", "the 366th day of a leap year (the README's picture)"],
  ["2025-01-07T12:00:00Z", "leading zeros in month and day"],
  ["2038-01-19T03:14:08Z", "the first second past 32 bits of seconds"],
  ["2040-06-01T12:00:00Z", "a 32-bit clock shows this as 1904"],
  ["2099-12-31T12:00:00Z", "the last year the date service reported"],
  ["2100-03-01T12:00:00Z", "the count's 29 February 2100 lies behind it"],
  ["2107-12-31T20:00:00Z", "the last year of the table; the next year east of UTC"],
];
const kZones = ["UTC", "America/New_York", "Asia/Kolkata", "Pacific/Kiritimati"];
// Every class of terminal: the four PC screens exactly, smaller and larger
// than the screen, and standard output redirected with a terminal and
// without one.
const kSettings = [
  ["terminal", 80, 25], ["terminal", 40, 25], ["terminal", 80, 43], ["terminal", 80, 50],
  ["terminal", 60, 20], ["terminal", 132, 60], ["redirected", 80, 25], ["none", 80, 25],
];
// And a standard output that takes nothing (Linux's /dev/full; for the web
// program, a page whose writes there fail with ENOSPC): status 2 and the
// system's words, never success.
const kFullOutput = ["full", 80, 25];
// Every fault the faults program forces but "hold" (a run that waits for a
// signal, which no page sends) and "uncaught" (an exception that nothing
// catches: the web's runtime aborts in its own words).
const kFaults = ["out-of-data", "syntax-error", "illegal-function-call", "overflow",
                 "division-by-zero", "type-mismatch", "subscript-out-of-range"];

const cases = [];
for (const [instant, why] of kInstants) {
  for (const zone of kZones) {
    for (const [mode, columns, rows] of kSettings) {
      cases.push({name: `${instant} ${zone} ${mode} ${columns}x${rows} (${why})`, web: webProgram,
                  program: linuxProgram, arguments: [], zone, instant: Date.parse(instant) / 1000,
                  mode, columns, rows});
    }
  }
}
for (const [instant, why] of kInstants.slice(5, 6)) {
  const [mode, columns, rows] = kFullOutput;
  cases.push({name: `${instant} UTC ${mode} ${columns}x${rows} (${why})`, web: webProgram,
              program: linuxProgram, arguments: [], zone: "UTC", instant: Date.parse(instant) / 1000,
              mode, columns, rows});
}
for (const fault of kFaults) {
  for (const [mode, columns, rows] of [["terminal", 80, 25], ["redirected", 40, 25]]) {
    cases.push({name: `fault ${fault} ${mode} ${columns}x${rows}`, web: webFaults,
                program: linuxFaults, arguments: [fault], zone: "Europe/Berlin",
                instant: Date.parse("2025-01-07T12:00:00Z") / 1000, mode, columns, rows});
  }
}

const linux = spawnSync("python3", [join(here, "linux_runs.py")],
                        {input: JSON.stringify(cases), maxBuffer: 1 << 28});
if (linux.status !== 0) throw new Error(`linux_runs.py failed: ${linux.stderr}`);
const expected = JSON.parse(linux.stdout);

// One run of the web program: the page's part played by the test, as the
// page would play it for that terminal and that standard output.
async function runWeb(c) {
  process.env.TZ = c.zone;
  const written = {1: [], 2: [], 3: []};
  let status = null;
  const terminalFd = c.mode === "terminal" ? 1 : 3;
  await require(c.web)({
    wasmBinary: readFileSync(c.web.replace(/\.js$/, ".wasm")),
    arguments: c.arguments,
    julianTerminal: c.mode === "none" ? null : {columns: c.columns, rows: c.rows},
    julianStandardOutputIsTerminal: c.mode === "terminal",
    julianNow: () => c.instant * 1000,
    julianWrite: (fd, bytes) => {
      if (fd === 1 && c.mode === "full") throw Object.assign(new Error("full"), {code: "ENOSPC"});
      written[fd].push(Buffer.from(bytes));
    },
    onExit: (code) => (status = code),
    quit: (code, toThrow) => {
      throw toThrow;
    },
    print: () => {},
    printErr: (text) => written[2].push(Buffer.from(text + "\n")),
  });
  const text = (fd) => Buffer.concat(written[fd]).toString("latin1");
  return {
    status,
    stdout: c.mode === "terminal" || c.mode === "full" ? "" : text(1),
    terminal: c.mode === "none" ? "" : text(terminalFd),
    stderr: text(2),
  };
}

// Printable: escapes shown as such, so that a difference can be read.
const shown = (bytes) => JSON.stringify(bytes);

cases.forEach((c, i) => {
  test(c.name, async () => {
    const web = await runWeb(c);
    const want = expected[i];
    assert.equal(web.status, want.status, "exit status");
    assert.equal(shown(web.stderr), shown(want.stderr), "standard error");
    assert.equal(shown(web.stdout), shown(want.stdout), "standard output");
    assert.equal(shown(web.terminal), shown(want.terminal), "the terminal's picture");
    // The Linux run itself did its job: no comparison of two empty runs.
    if (c.mode === "full") {
      assert.equal(want.status, 2);
      assert.match(want.stderr, /^julian-demo: cannot write to standard output: No space left on device\n$/);
    } else if (c.program === linuxProgram) {
      assert.match(c.mode === "terminal" ? want.terminal : want.stdout, /GREGORIAN > JULIAN/);
    }
  });
});
