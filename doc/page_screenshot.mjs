// Draws the README's pictures of the web page: the built page (julian-demo.html
// of the web preset) in Debian's headless chromium, from file://, on 31
// December 2024 in Tokyo, the day of doc/screen.png, as a desktop shows it
// (doc/web-page.png) and as a phone does (doc/web-page-phone.png).
//
//   node doc/page_screenshot.mjs [BUILD_DIR] [OUT_DIR]   (default build/web, doc)
import {createRequire} from "node:module";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";
import {spawnSync} from "node:child_process";

const build = resolve(process.argv[2] ?? "build/web");
const out = resolve(process.argv[3] ?? "doc");
const which = spawnSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"});
if (which.status !== 0) throw new Error("chromium is missing: sudo apt-get install chromium");
const {chromium} = createRequire(join(build, "web/node_modules/x.js"))("playwright-core");

const browser = await chromium.launch({
  executablePath: which.stdout.trim(),
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const pictures = [
  // A desktop in its dark scheme, the whole page.
  ["web-page.png", {viewport: {width: 1000, height: 760}, colorScheme: "dark"}, true],
  // A phone in its light scheme, its first screenful: the 40-column screen
  // it starts with, and the controls below it.
  ["web-page-phone.png", {viewport: {width: 375, height: 667}, deviceScaleFactor: 2, colorScheme: "light",
                          isMobile: true, hasTouch: true}, false],
];
for (const [name, options, fullPage] of pictures) {
  const context = await browser.newContext({timezoneId: "Asia/Tokyo", ...options});
  const page = await context.newPage();
  await page.clock.setFixedTime(new Date("2024-12-31T03:00:00Z"));
  await page.goto(pathToFileURL(join(build, "julian-demo.html")).href);
  await page.waitForFunction(() => document.getElementById("screen").dataset.runs === "1");
  // The cursor is drawn a frame or two after the report.
  await page.waitForSelector(".xterm-rows .xterm-cursor");
  await page.screenshot({path: join(out, name), fullPage});
  await context.close();
  console.log(join(out, name));
}
await browser.close();
