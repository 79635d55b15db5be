// The web page's load and size, against its floor.
//
//   node bench/page_load.mjs [BUILD_DIR]      (default build/web, made by the web preset)
//
// Load: the time from the start of the page's navigation to the first
// report on its screen (the page's "julian-report" mark, one frame after the
// run's picture is written), in Debian's headless chromium from file://, the
// median of 20 loads. The floor is the same page with the terminal and no
// program (julian-demo-floor.html), loaded in turn with it in the same run,
// each load in a fresh page. Sizes: the wasm, the module's glue and the
// single file, each plain and gzipped (level 9).
//
// The limits are the kLimits table below; it prints each figure beside its
// limit. Exits 0 when all are met, 1 when one is missed, 2 when it could not
// measure.
import {existsSync, readFileSync} from "node:fs";
import {createRequire} from "node:module";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";
import {spawnSync} from "node:child_process";
import {gzipSync} from "node:zlib";

const kLoads = 20;
const kLimits = {
  loadRatio: 1.2,           // the page's load against the floor's
  wasm: 64 * 1024,          // bytes
  page: 700 * 1024,         // the single file, bytes
  pageGzipped: 200 * 1024,  // the single file gzipped, bytes
};

const build = resolve(process.argv[2] ?? "build/web");
const page = join(build, "julian-demo.html");
const floor = join(build, "julian-demo-floor.html");
const modules = join(build, "web/node_modules");
for (const file of [page, floor, modules]) {
  if (!existsSync(file)) {
    console.error(`${file} is missing: cmake --preset web && cmake --build --preset web`);
    process.exit(2);
  }
}
const which = spawnSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"});
if (which.status !== 0) {
  console.error("chromium is missing: sudo apt-get install chromium");
  process.exit(2);
}
const {chromium} = createRequire(join(modules, "x.js"))("playwright-core");

const browser = await chromium.launch({
  executablePath: which.stdout.trim(),
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const context = await browser.newContext();

async function load(file) {
  const tab = await context.newPage();
  await tab.goto(pathToFileURL(file).href);
  const ms = await tab.evaluate(
      () => new Promise((done) => {
        const look = () => {
          const [mark] = performance.getEntriesByName("julian-report");
          mark ? done(mark.startTime) : setTimeout(look, 5);
        };
        look();
      }));
  await tab.close();
  return ms;
}

// One load of each first, not counted: the browser's own first-use costs.
await load(page);
await load(floor);
const times = {page: [], floor: []};
for (let i = 0; i < kLoads; ++i) {
  // Each round starts with the other one.
  const order = i % 2 ? ["floor", "page"] : ["page", "floor"];
  for (const which of order) times[which].push(await load(which === "page" ? page : floor));
}
await browser.close();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const pageMs = median(times.page);
const floorMs = median(times.floor);
const ratio = pageMs / floorMs;

const size = (file) => {
  const bytes = readFileSync(file);
  return [bytes.length, gzipSync(bytes, {level: 9}).length];
};
const [wasm, wasmGzip] = size(join(build, "julian-demo.wasm"));
const [glue, glueGzip] = size(join(build, "julian-demo.js"));
const [single, singleGzip] = size(page);
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

let failed = false;
const verdict = (ok) => {
  failed ||= !ok;
  return ok ? "ok" : "OVER";
};
const range = (values) => `${Math.min(...values).toFixed(1)}-${Math.max(...values).toFixed(1)}`;
console.log(`load to report, median of ${kLoads} (range), headless chromium from file://`);
console.log(`  page   ${pageMs.toFixed(1)} ms (${range(times.page)})`);
console.log(`  floor  ${floorMs.toFixed(1)} ms (${range(times.floor)})`);
const limitKb = (n) => `${n / 1024} KB`;
console.log(`  ratio  ${ratio.toFixed(2)} (limit ${kLimits.loadRatio})  ` +
            verdict(ratio <= kLimits.loadRatio));
console.log("sizes, plain and gzipped");
console.log(`  wasm         ${kb(wasm)}, ${kb(wasmGzip)} (limit ${limitKb(kLimits.wasm)})  ` +
            verdict(wasm <= kLimits.wasm));
console.log(`  glue         ${kb(glue)}, ${kb(glueGzip)}`);
console.log(`  single file  ${kb(single)}, ${kb(singleGzip)} ` +
            `(limits ${limitKb(kLimits.page)}, ${limitKb(kLimits.pageGzipped)})  ` +
            verdict(single <= kLimits.page && singleGzip <= kLimits.pageGzipped));
process.exit(failed ? 1 : 0);
