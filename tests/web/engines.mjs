// The browsers that the page's checks run in, behind one small layer: Debian's
// chromium through playwright-core, firefox-esr through puppeteer-core over
// WebDriver BiDi, and WebKitGTK through its WebKitWebDriver and
// selenium-webdriver, each page on an X display of its own (xvfb-run).
//
//   const engine = await startEngine("firefox", NODE_MODULES);
//   if (engine.missing) ...          // "install the Debian package firefox-esr"
//   const opened = await engine.openPage(path, instant, zone, options);
//   await opened.page.click("#today");
//   const {requests, errors} = await opened.seen();
//   await opened.close();
//   await engine.close();
//
// The page object offers what the checks use of playwright's, with its
// argument order: goto, evaluate(fn, arg), waitForFunction(fn, arg,
// {timeout}), click, fill, focus, keyboard.press("Shift+Tab"),
// keyboard.type, setViewportSize, textContent, inputValue, isVisible,
// selectOption, clipboardText, emulatePrint (the print media's styles);
// addInitScript(fn) before goto where engine.cannot.initScript is null. The
// options: viewport {width, height}, deviceScaleFactor, colorScheme ("light"
// or "dark"), clipboard (the page may read and write it), javaScript (false:
// the page's scripts do not run).
//
// The clock stands still at the instant: playwright's fixed time in
// chromium; a Date that reads the instant, put in before the page's scripts,
// in firefox. WebKit over WebDriver runs no script before the page's own, so
// it opens a copy of the page with the same Date as its first script, ahead
// of the page's security policy, which therefore does not apply to it. (Its
// browser under libfaketime, the clock's other way, hung as it started, about
// one MiniBrowser in 400, in libfaketime's pthread_cond_destroy under
// XOpenDisplay: libfaketime 0.9.10's condition-variable wrappers.)
// The zone is
// the context's in chromium, emulated in firefox, and the driver's TZ in
// WebKit, where the scale is GDK's and the dark scheme MiniBrowser's. WebKit
// shows the checks what goes wrong from the end of loading on, and what the
// page loaded as its timing lists it. A window size that the engine cannot
// make throws EngineCannot.
//
// Each WebKit page's driver, with every browser process it started, is
// ended and waited for when the page closes; each X display is ended so that
// xvfb-run tidies up after itself.
import {spawn, spawnSync} from "node:child_process";
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {connect, createServer} from "node:net";
import {tmpdir} from "node:os";
import {basename, join} from "node:path";
import {pathToFileURL} from "node:url";

// What an engine cannot do for a check, which the check then skips, saying so.
export class EngineCannot extends Error {}

const kDefaultViewport = {width: 1280, height: 720};
const commandPath = (name) => {
  const found = spawnSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"});
  return found.status === 0 ? found.stdout.trim() : null;
};
// A file in the machine's own library folder (/usr/lib/x86_64-linux-gnu/...).
const libraryPath = (name) => {
  const found = spawnSync("sh", ["-c", `ls /usr/lib/*/${name}`], {encoding: "utf8"});
  return found.status === 0 ? found.stdout.split("\n")[0] : null;
};

// What each engine's browser is, and which Debian package brings it: the
// first is the browser the engine starts.
const kNeeds = {
  chromium: [[commandPath, "chromium", "chromium"]],
  firefox: [[commandPath, "firefox-esr", "firefox-esr"]],
  webkit: [[libraryPath, "webkit2gtk-4.1/MiniBrowser", "libwebkit2gtk-4.1-0"],
           [commandPath, "WebKitWebDriver", "webkit2gtk-driver"], [commandPath, "xvfb-run", "xvfb"],
           [commandPath, "xauth", "xauth"]],
};

// Recorded inside the page from before its own scripts where the engine
// allows it: errors nothing caught, console errors, and refusals by the
// page's security policy (which chromium also reports on its console).
function recordInPage() {
  if (window.julianSeen) return;
  const seen = (window.julianSeen = {errors: []});
  addEventListener("error", (event) => seen.errors.push(`page error: ${event.message}`));
  addEventListener("unhandledrejection", (event) => seen.errors.push(`unhandled: ${event.reason}`));
  document.addEventListener("securitypolicyviolation", (event) =>
      seen.errors.push(`refused by the policy: ${event.violatedDirective} ${event.blockedURI}`));
  const error = console.error;
  console.error = (...words) => {
    seen.errors.push(words.join(" "));
    error.apply(console, words);
  };
}

// A Date whose "now" is the instant, for engines without a fixed clock.
function fixDate(instant) {
  const RealDate = Date;
  class FixedDate extends RealDate {
    constructor(...parts) {
      if (parts.length) super(...parts);
      else super(instant);
    }
    static now() {
      return instant;
    }
  }
  window.Date = new Proxy(FixedDate, {apply: () => new RealDate(instant).toString()});
}

// What the page loaded: the document (which firefox's timing names
// "document") and whatever its timing entries list besides.
const loadedInPage = () => [location.href, ...performance.getEntriesByType("resource").map((entry) => entry.name)];

// Playwright's fill and selectOption: the value set, then input, and for a
// choice change as well (a field's change comes when it loses the focus).
function setValue([selector, value]) {
  const element = document.querySelector(selector);
  element.focus();
  element.value = value;
  element.dispatchEvent(new Event("input", {bubbles: true}));
  if (element.tagName === "SELECT") element.dispatchEvent(new Event("change", {bubbles: true}));
}

function isVisible(selector) {
  const element = document.querySelector(selector);
  if (!element) return false;
  const box = element.getBoundingClientRect();
  return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== "hidden";
}

// "Shift+Tab" as its modifiers and its key; ControlOrMeta is Control here.
const keyParts = (chord) => {
  const parts = chord.split("+").map((part) => (part === "ControlOrMeta" ? "Control" : part));
  return {modifiers: parts.slice(0, -1), key: parts.at(-1)};
};

// The calls that every engine makes the same way, through its evaluate.
function commonCalls(page) {
  return {
    fill: (selector, text) => page.evaluate(setValue, [selector, text]),
    selectOption: (selector, value) => page.evaluate(setValue, [selector, value]),
    focus: (selector) => page.evaluate((s) => document.querySelector(s).focus(), selector),
    textContent: (selector) => page.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector),
    inputValue: (selector) => page.evaluate((s) => document.querySelector(s).value, selector),
    isVisible: (selector) => page.evaluate(isVisible, selector),
    clipboardText: () => page.evaluate(() => navigator.clipboard.readText()),
  };
}

// The requests, the errors that nothing caught and the console errors of a
// page, as playwright and puppeteer both report them.
function watch(page) {
  const seen = {requests: [], errors: []};
  page.on("request", (request) => seen.requests.push(request.url()));
  page.on("pageerror", (error) => seen.errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") seen.errors.push(message.text());
  });
  return seen;
}

async function startChromium(modules, executablePath) {
  const {chromium} = createRequire(join(modules, "x.js"))("playwright-core");
  const browser = await chromium.launch({
    executablePath,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  return {
    cannot: {},
    async openPage(instant, zone, options) {
      const context = await browser.newContext({
        timezoneId: zone,
        viewport: options.viewport ?? kDefaultViewport,
        deviceScaleFactor: options.deviceScaleFactor ?? 1,
        colorScheme: options.colorScheme ?? "light",
        permissions: options.clipboard ? ["clipboard-read", "clipboard-write"] : [],
        javaScriptEnabled: options.javaScript ?? true,
      });
      const page = await context.newPage();
      const seen = watch(page);
      if (instant !== undefined) await page.clock.setFixedTime(new Date(instant));
      await page.addInitScript(recordInPage);
      const driven = {
        ...commonCalls(page),
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitForFunction: (fn, arg, waiting) => page.waitForFunction(fn, arg, waiting),
        addInitScript: (fn) => page.addInitScript(fn),
        click: (selector) => page.click(selector),
        fill: (selector, text) => page.fill(selector, text),
        selectOption: (selector, value) => page.selectOption(selector, value),
        focus: (selector) => page.focus(selector),
        keyboard: page.keyboard,
        setViewportSize: (size) => page.setViewportSize(size),
        textContent: (selector) => page.textContent(selector),
        inputValue: (selector) => page.inputValue(selector),
        isVisible: (selector) => page.isVisible(selector),
        emulatePrint: () => page.emulateMedia({media: "print"}),
      };
      return {page: driven, seen: async () => seen, close: () => context.close()};
    },
    close: () => browser.close(),
  };
}

async function startFirefox(modules, executablePath) {
  const puppeteer = createRequire(join(modules, "x.js"))("puppeteer-core");
  // One browser for each colour scheme, and one with scripts off: firefox
  // takes them as preferences, which BiDi cannot change on a page.
  const browsers = new Map();
  const browserFor = async (scheme, javaScript) => {
    const key = `${scheme} ${javaScript}`;
    if (!browsers.has(key)) {
      browsers.set(key, puppeteer.launch({
        browser: "firefox",
        protocol: "webDriverBiDi",
        executablePath,
        headless: true,
        extraPrefsFirefox: {
          "layout.css.prefers-color-scheme.content-override": scheme === "dark" ? 0 : 1,
          "dom.events.testing.asyncClipboard": true,
          "dom.events.asyncClipboard.readText": true,
          "javascript.enabled": javaScript,
        },
      }));
    }
    return browsers.get(key);
  };
  return {
    cannot: {},
    async openPage(instant, zone, options) {
      const browser = await browserFor(options.colorScheme ?? "light", options.javaScript ?? true);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const seen = watch(page);
      const viewport = options.viewport ?? kDefaultViewport;
      const scale = options.deviceScaleFactor ?? 1;
      await page.setViewport({...viewport, deviceScaleFactor: scale});
      if (zone) await page.emulateTimezone(zone);
      if (instant !== undefined) await page.evaluateOnNewDocument(fixDate, new Date(instant).getTime());
      await page.evaluateOnNewDocument(recordInPage);
      const driven = {
        ...commonCalls(page),
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitForFunction: (fn, arg, waiting) =>
            page.waitForFunction(fn, {timeout: waiting?.timeout ?? 30000}, arg),
        addInitScript: (fn) => page.evaluateOnNewDocument(fn),
        click: (selector) => page.click(selector),
        keyboard: {
          async press(chord) {
            const {modifiers, key} = keyParts(chord);
            for (const modifier of modifiers) await page.keyboard.down(modifier);
            await page.keyboard.press(key);
            for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
          },
          type: (text) => page.keyboard.type(text),
        },
        setViewportSize: (size) => page.setViewport({...size, deviceScaleFactor: scale}),
        emulatePrint() {
          throw new EngineCannot("puppeteer over WebDriver BiDi cannot show a page as printed");
        },
      };
      return {
        page: driven,
        async seen() {
          const inPage = await page.evaluate(() => window.julianSeen?.errors ?? []);
          const loaded = await page.evaluate(loadedInPage);
          return {requests: [...new Set([...seen.requests, ...loaded])], errors: [...seen.errors, ...inPage]};
        },
        close: () => context.close(),
      };
    },
    async close() {
      for (const browser of browsers.values()) await (await browser).close();
    },
  };
}

const freePort = () =>
    new Promise((found) => {
      const server = createServer();
      server.listen(0, "127.0.0.1", () => {
        const {port} = server.address();
        server.close(() => found(port));
      });
    });

// Resolves once something listens on the port, within ten seconds.
async function listening(port) {
  for (const until = Date.now() + 10000; Date.now() < until;) {
    const open = await new Promise((answered) => {
      const socket = connect(port, "127.0.0.1", () => answered(true));
      socket.on("error", () => answered(false));
      socket.on("connect", () => socket.end());
    });
    if (open) return;
    await new Promise((later) => setTimeout(later, 50));
  }
  throw new Error(`nothing listens on port ${port}`);
}

// Sends a signal to a process, or to a process group for a negative id;
// one that has ended already is no error.
function signal(id, name) {
  try {
    process.kill(id, name);
  } catch (error) {
    if (error.code !== "ESRCH") throw error;
  }
}

// Resolves once a child process has ended (at once if it has).
const ended = (child) =>
    child.exitCode !== null || child.signalCode !== null
        ? Promise.resolve()
        : new Promise((done) => child.once("exit", done));

// An X display for a page: xvfb-run around a process that only says
// where the display is and waits. With no window manager the keyboard goes
// to the window under the pointer, which stays at the screen's centre: a
// small screen puts it inside every window at the corner, whatever its size.
// Stopped, the waiting process ends and xvfb-run ends its X server and
// removes its folder (xvfb-run.*) itself; ended by a signal, it left them.
async function startDisplay(xvfbRun) {
  const display = spawn(xvfbRun, ["-a", "-s", "-screen 0 640x640x24", "sh", "-c",
                                  'echo "$DISPLAY $XAUTHORITY $$"; exec sleep 100000'],
                        {detached: true, stdio: ["ignore", "pipe", "ignore"]});
  const line = await new Promise((said) => display.stdout.once("data", (data) => said(String(data))));
  const [name, authority, waiting] = line.trim().split(" ");
  const endWaiting = () => signal(Number(waiting), "SIGTERM");
  process.on("exit", endWaiting);
  const stop = async () => {
    process.off("exit", endWaiting);
    endWaiting();
    await ended(display);
  };
  return {env: {DISPLAY: name, XAUTHORITY: authority}, stop};
}

// The processes of a process group, from /proc.
function groupMembers(group) {
  const members = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // After the command's name in parentheses: state, parent, group.
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      if (Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[2]) === group) members.push(Number(entry));
    } catch {
      // Ended while being read.
    }
  }
  return members;
}

// Ends a process group whose leader is `child`: a moment for it to end by
// itself, then SIGKILL for all of it (a hung browser answers nothing else),
// waiting until every member has gone.
async function endGroup(child) {
  signal(-child.pid, "SIGKILL");
  await ended(child);
  for (const until = Date.now() + 10000; Date.now() < until;) {
    if (!groupMembers(child.pid).length) break;
    signal(-child.pid, "SIGKILL");
    await new Promise((later) => setTimeout(later, 20));
  }
}

// xauth has only to be there, for xvfb-run.
async function startWebKit(modules, ...[miniBrowser, driverPath, xvfbRun]) {
  const {Builder, By, Key} = createRequire(join(modules, "x.js"))("selenium-webdriver");
  // How to end each page's driver, its browsers and its display.
  const stops = [];
  // A driver for each page: the zone, the clock, the scale and the colour
  // scheme are its environment's, which the browser it starts inherits.
  const startDriver = async (zone, options) => {
    // Each page has a display of its own: another page's browser, quitting,
    // may still hold a shared display's clipboard or cover the window.
    const own = await startDisplay(xvfbRun);
    const port = await freePort();
    const env = {...process.env, ...own.env, TZ: zone ?? "UTC",
                 GDK_SCALE: String(options.deviceScaleFactor ?? 1)};
    // A group of its own, which the browsers it starts join: ended whole.
    const driverProcess = spawn(driverPath, [`--port=${port}`], {env, stdio: "ignore", detached: true});
    const endDriver = () => signal(-driverProcess.pid, "SIGKILL");
    process.on("exit", endDriver);
    let stopping = null;
    const stopAll = (driver) => (stopping ??= (async () => {
      // A browser that stopped answering does not hold the page's close.
      if (driver) await Promise.race([driver.quit().catch(() => {}), new Promise((later) => setTimeout(later, 10000))]);
      await endGroup(driverProcess);
      process.off("exit", endDriver);
      await own.stop();
    })());
    stops.push(() => stopAll(null));
    await listening(port);
    // Full-screen, MiniBrowser draws no toolbar: its window is the page's.
    const args = ["--automation", "--full-screen"];
    if (options.colorScheme === "dark") args.push("--dark-mode");
    if (options.clipboard) args.push("--javascript-can-access-clipboard=true");
    const driver = await new Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({browserName: "MiniBrowser", "webkitgtk:browserOptions": {binary: miniBrowser, args}})
        .build();
    return {driver, stop: () => stopAll(driver)};
  };
  const kKeys = {Tab: Key.TAB, Enter: Key.ENTER, Shift: Key.SHIFT, Control: Key.CONTROL, Meta: Key.META,
                 Alt: Key.ALT, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
                 ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
                 ArrowDown: Key.ARROW_DOWN, Home: Key.HOME, End: Key.END, Space: Key.SPACE};
  const keyOf = (name) => kKeys[name] ?? name;
  return {
    cannot: {
      initScript: "WebKitWebDriver runs no script before the page's own",
    },
    async openPage(instant, zone, options) {
      if (options.javaScript === false) throw new EngineCannot("WebKitWebDriver cannot turn a page's scripts off");
      const {driver, stop: stopDriver} = await startDriver(zone, options);
      // The copy of the page that reads the instant, in a folder of its own
      // under the page's own name.
      const copies = instant === undefined ? null : mkdtempSync(join(tmpdir(), "julian-page-"));
      const stop = async () => {
        await stopDriver();
        if (copies) rmSync(copies, {recursive: true, force: true});
      };
      const pageFor = (path) => {
        if (!copies) return path;
        const text = readFileSync(path, "utf8");
        const policy = text.indexOf('<meta http-equiv="Content-Security-Policy"');
        if (policy < 0) throw new Error(`${path} has no security policy to put the clock ahead of`);
        const clock = `<script>(${fixDate})(${new Date(instant).getTime()});</script>\n`;
        const copy = join(copies, basename(path));
        writeFileSync(copy, text.slice(0, policy) + clock + text.slice(policy));
        return copy;
      };
      // A function as WebDriver runs it, awaited, with its error thrown
      // here; a script's text as it stands.
      const evaluate = async (fn, arg) => {
        if (typeof fn === "string") return driver.executeScript(fn);
        const outcome = await driver.executeAsyncScript(
            `const done = arguments[arguments.length - 1];
             Promise.resolve().then(() => (${fn})(arguments[0]))
                 .then((value) => done({value}), (error) => done({error: String(error)}));`,
            arg ?? null);
        if (outcome.error) throw new Error(outcome.error);
        return outcome.value ?? null;
      };
      const setViewportSize = async ({width, height}) => {
        await driver.manage().window().setRect({width, height});
        const made = await evaluate(() => [innerWidth, innerHeight]);
        if (made[0] !== width || made[1] !== height) {
          throw new EngineCannot(`MiniBrowser cannot make a ${width} x ${height} window (it made ${made.join(" x ")})`);
        }
      };
      const actions = () => driver.actions({async: true});
      const driven = {
        ...commonCalls({evaluate}),
        async goto(url) {
          await driver.get(url);
          await evaluate(recordInPage);
        },
        evaluate,
        async waitForFunction(fn, arg, waiting) {
          const timeout = waiting?.timeout ?? 30000;
          await driver.wait(async () => Boolean(await evaluate(fn, arg)), timeout,
                            `waited ${timeout} ms for ${fn}`, 20);
        },
        click: (selector) => driver.findElement(By.css(selector)).click(),
        keyboard: {
          async press(chord) {
            const {modifiers, key} = keyParts(chord);
            let sequence = actions();
            for (const modifier of modifiers) sequence = sequence.keyDown(keyOf(modifier));
            sequence = sequence.keyDown(keyOf(key)).keyUp(keyOf(key));
            for (const modifier of modifiers.reverse()) sequence = sequence.keyUp(keyOf(modifier));
            await sequence.perform();
          },
          type: (text) => actions().sendKeys(text).perform(),
        },
        setViewportSize,
        emulatePrint() {
          throw new EngineCannot("WebKitWebDriver cannot show a page as printed");
        },
      };
      try {
        await setViewportSize(options.viewport ?? kDefaultViewport);
      } catch (error) {
        await stop();
        throw error;
      }
      return {
        page: driven,
        pageFor,
        async seen() {
          return {requests: await evaluate(loadedInPage),
                  errors: await evaluate(() => window.julianSeen?.errors ?? [])};
        },
        close: stop,
      };
    },
    async close() {
      await Promise.all(stops.map((stop) => stop()));
    },
  };
}

// Of the addresses a page loaded, those that ask something of someone: the
// page's own data: URLs (its icon) ask nothing, and a fragment is no part of
// what is asked.
export function addressesAsked(requests) {
  return [...new Set(requests.filter((url) => !url.startsWith("data:")).map((url) => url.replace(/#.*/, "")))];
}

const kStart = {chromium: startChromium, firefox: startFirefox, webkit: startWebKit};

// The engine, or {missing} naming the package to install when its browser
// or a tool it needs is not there.
export async function startEngine(name, modules) {
  const paths = [];
  for (const [find, file, debianPackage] of kNeeds[name]) {
    const path = find(file);
    if (!path) return {name, missing: `install the Debian package ${debianPackage}`};
    paths.push(path);
  }
  const engine = await kStart[name](modules, ...paths);
  return {
    name,
    cannot: engine.cannot,
    // The page opened from file://, at the instant, in the zone, after its
    // first run has ended.
    async openPage(path, instant, zone, options = {}) {
      const opened = await engine.openPage(instant, zone, options);
      const url = pathToFileURL(opened.pageFor?.(path) ?? path).href;
      await opened.page.goto(url);
      return {...opened, url};
    },
    // The page not yet opened, for a check that changes it before it loads.
    blankPage: (options = {}) => engine.openPage(undefined, undefined, options),
    close: () => engine.close(),
  };
}
