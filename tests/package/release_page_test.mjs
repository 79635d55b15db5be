// The release's page, julian-demo-<version>.html, as anyone opens it: from
// disk, in one of the page tests' three engines (tests/web/engines.mjs), at
// an instant past 2038 in a zone east of UTC where the day is already
// another than in UTC. Its screen shows the x86-64 program's report at that
// instant, row by row, and the page loads nothing but itself and meets no
// error.
//
//   node release_page_test.mjs chromium|firefox|webkit PAGE.html NODE_MODULES REFERENCE LIBFAKETIME
//
// Exits 77 (skipped) when the engine's browser is missing, naming its package.
import {spawnSync} from "node:child_process";
import {existsSync, rmSync} from "node:fs";
import {resolve} from "node:path";
import nodeTest from "node:test";
import assert from "node:assert/strict";
import {addressesAsked, startEngine} from "../web/engines.mjs";

const [engineName, page, nodeModules, reference, libfaketime] = process.argv.slice(2);
const [pagePath, modules] = [resolve(page), resolve(nodeModules)];
if (!existsSync(libfaketime)) {
  console.log("skipped: no libfaketime.so.1 (install the Debian package faketime)");
  process.exit(77);
}
const engine = await startEngine(engineName, modules);
if (engine.missing) {
  console.log(`skipped: ${engine.missing}`);
  process.exit(77);
}
nodeTest.after(() => engine.close());

// 2040-02-28 23:00 UTC: in Kolkata already the leap day, 29 February 2040.
const kInstant = 2214082800;
const kZone = "Asia/Kolkata";

// The x86-64 program's report at the instant, its lines without their CR LF.
function referenceReport() {
  const run = spawnSync("setsid", ["-w", reference], {
    encoding: "latin1",
    stdio: ["ignore", "pipe", "pipe"],
    env: {...process.env, TZ: kZone, LD_PRELOAD: libfaketime, FAKETIME_FMT: "%s", FAKETIME: String(kInstant)},
  });
  // The program ends by _exit, so the preloaded library leaves the files it
  // names after the process; a later faketime given the same id would fail.
  for (const name of [`sem.faketime_sem_${run.pid}`, `faketime_shm_${run.pid}`]) rmSync(`/dev/shm/${name}`, {force: true});
  assert.equal(run.status, 0, run.stderr);
  assert.match(run.stdout, /DOS Date of 02-29-2040 Converted/, "the reference ran at the instant");
  return run.stdout.split("\r\n").slice(0, -1);
}

nodeTest(`the page in ${engineName} shows the x86-64 program's report`, {timeout: 120000}, async () => {
  const report = referenceReport();
  const opened = await engine.openPage(pagePath, new Date(kInstant * 1000).toISOString(), kZone);
  try {
    await opened.page.waitForFunction(() => document.getElementById("screen").dataset.runs === "1");
    const rows = await opened.page.evaluate(() => {
      const terminal = window.julianTerminal;
      const rows = [];
      for (let y = 0; y < terminal.rows; ++y) {
        rows.push(terminal.buffer.active.getLine(y).translateToString(true).trimEnd());
      }
      return rows;
    });
    assert.equal(rows.length, 25);
    assert.deepEqual(rows.slice(0, report.length), report.map((line) => line.trimEnd()));
    assert.deepEqual(rows.slice(report.length), Array(25 - report.length).fill(""));
    const seen = await opened.seen();
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(addressesAsked(seen.requests), [opened.url], "no request but the file itself");
  } finally {
    await opened.close();
  }
});
