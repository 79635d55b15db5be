// Makes the page, one self-contained HTML file: the template page.html with
// xterm.js, its stylesheet, the program's module and wasm, and page.js
// inlined, and a Content-Security-Policy that allows exactly those scripts
// (by their hashes), the wasm's compilation, inline styles and the icon's
// data: URL, and nothing from anywhere else. Also makes the page's floor for the load benchmark:
// the same page with the terminal and no program.
//
//   node make_page.mjs NODE_MODULES PROGRAM.js PAGE.html [FLOOR.html] [-- ARGUMENT...]
//
// ARGUMENTs become the program's command line in every run (the tests'
// faults program takes the fault to force that way).
import {createHash} from "node:crypto";
import {readFileSync, writeFileSync} from "node:fs";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

const split = process.argv.indexOf("--");
const [modules, programJs, pageOut, floorOut] = process.argv.slice(2, split < 0 ? undefined : split);
const programArguments = split < 0 ? [] : process.argv.slice(split + 1);
const here = dirname(fileURLToPath(import.meta.url));
const read = (path) => readFileSync(path, "utf8");
const xterm = join(modules, "@xterm/xterm");

// An inline script ends at the first "</script"; none of ours may hold one.
function script(text, name) {
  if (/<\/script/i.test(text)) throw new Error(`${name} holds "</script"`);
  return text;
}

// xterm.js's licence notice goes with it, at the head of its script.
const xtermScript = script(
    `/*! xterm.js ${JSON.parse(read(join(xterm, "package.json"))).version}\n` +
        read(join(xterm, "LICENSE")).replaceAll("*/", "* /") + "*/\n" +
        read(join(xterm, "lib/xterm.js")).replace(/\n\/\/# sourceMappingURL=\S+\s*$/, "\n"),
    "xterm.js");
const pageScript = script(read(join(here, "page.js")), "page.js");

function makePage(scripts, out) {
  const hashes = scripts.map((text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`);
  const policy = [
    "default-src 'none'",
    `script-src ${hashes.join(" ")} 'wasm-unsafe-eval'`,
    "style-src 'unsafe-inline'",
    "img-src data:",
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
  // Replaced by function, so that no "$" in the inlined text is read as a
  // replacement pattern.
  const fill = {
    "@POLICY@": policy,
    "@XTERM_CSS@": read(join(xterm, "css/xterm.css")),
    "@PAGE_CSS@": read(join(here, "page.css")),
    "@SCRIPTS@": scripts.map((text) => `<script>${text}</script>`).join("\n"),
  };
  const page = read(join(here, "page.html")).replace(/@[A-Z_]+@/g, (key) => {
    if (!(key in fill)) throw new Error(`page.html: unknown ${key}`);
    return fill[key];
  });
  writeFileSync(out, page);
}

const glue = script(read(programJs), programJs);
const wasm = readFileSync(programJs.replace(/\.js$/, ".wasm")).toString("base64");
const program = `const julianWasmText = "${wasm}";\n` +
                `const julianArguments = ${JSON.stringify(programArguments)};`;
makePage([xtermScript, glue, program, pageScript], pageOut);
if (floorOut) makePage([xtermScript, pageScript], floorOut);
