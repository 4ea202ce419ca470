// Figures of the browser build in headless Chromium, for people (not run in CI):
//   node tests/web/measure.mjs [--runs N] [--play SECONDS]
// the bytes of the first visit as sent (gzip) and raw, launch to the first frame the game
// presents (from the navigation, with an empty browser cache and with a warm one), and the
// frame time while fruit-link is played with the mouse: the time the browser spends in each
// of the game's frames and the time between frames; and the share of a core the page takes on a
// still screen and on the menu. Each start-up figure is the median of
// N runs (min and max beside it).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { solveStep } from "./fruit-link-bot.mjs";
import { chromiumFlags, findChromium, serveSite } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.ORCHARD_WEB_SITE || path.join(here, "../../build-web/site"));
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const runs = option("--runs", 5);
const playSeconds = option("--play", 15);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];
const line = (what, xs, unit) =>
  console.log(`${what.padEnd(44)} median ${median(xs).toFixed(1)} ${unit} (min ${Math.min(...xs).toFixed(1)}, ` +
              `max ${Math.max(...xs).toFixed(1)}, ${xs.length} runs)`);

const server = await serveSite(site);
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumFlags });

// Milliseconds from the navigation to the first frame the game presents.
async function launch(page) {
  const shown = new Promise((resolve) => page.on("console", (m) => {
    const at = /first frame presented at ([\d.]+)/.exec(m.text());
    if (at) resolve(Number(at[1]) * 1000);
  }));
  const start = Date.now();
  await page.goto(server.origin + "/?first-frame");
  return (await shown) - start;
}

const sizes = {};
for (const name of fs.readdirSync(site)) sizes[name] = fs.statSync(path.join(site, name)).size;
const raw = Object.values(sizes).reduce((a, b) => a + b, 0);
// What a server that sends Brotli would send.
const brotli = Object.keys(sizes).reduce((sum, n) => sum + zlib.brotliCompressSync(fs.readFileSync(path.join(site, n))).length, 0);

const cold = [], warm = [];
let firstVisit = 0;
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const before = server.sent.bytes;
  cold.push(await launch(page));
  firstVisit = server.sent.bytes - before;
  await page.evaluate(() => window.orchard.ready);
  await page.close();
  const again = await context.newPage();
  warm.push(await launch(again));
  await context.close();
}
console.log(`first visit: ${(firstVisit / 1048576).toFixed(2)} MiB sent (gzip), ${(brotli / 1048576).toFixed(2)} MiB in Brotli, ` +
            `${(raw / 1048576).toFixed(2)} MiB raw: ` +
            Object.entries(sizes).map(([n, s]) => `${n} ${(s / 1024).toFixed(0)} KiB`).join(", "));
line("launch to first frame, empty browser cache", cold, "ms");
line("launch to first frame, warm browser cache", warm, "ms");

// Play: every game frame's time in the browser's animation-frame callback, and the gaps.
const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
const page = await context.newPage();
await page.addInitScript(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.orchardFrames = { work: [], gaps: [], last: 0, on: false };
  window.requestAnimationFrame = (callback) => request((t) => {
    const f = window.orchardFrames;
    const start = performance.now();
    callback(t);
    if (!f.on) return;
    f.work.push(performance.now() - start);
    if (f.last) f.gaps.push(start - f.last);
    f.last = start;
  });
});
await page.goto(server.origin + "/");
await page.evaluate(() => window.orchard.ready);
const send = (l) => page.evaluate((x) => window.orchard.send(x), l);
for (const l of ["wait 1", "tap TapStart", "wait 1.5", "tap EasyModeBanner", "wait 1.5", "tap level1", "wait 2"]) await send(l);
const level = fs.readFileSync(path.join(here, "../../assets/Maps/Easy1.txt"), "utf8").split(/^Level /m).find((b) => /^1\s/.test(b));
const pitch = Number(/^FS (\d+)/m.exec(level)[1]);
const box = await page.locator("#canvas").boundingBox();
await page.evaluate(() => { window.orchardFrames.on = true; });
const end = Date.now() + playSeconds * 1000;
let links = 0, remaining = Infinity;
while (Date.now() < end) {
  const { lines } = await send("board");
  const state = lines.find((l) => l.startsWith("State=")) || "";
  const left = Number(/remainingBlocks=(\d+)/.exec(state)[1]);
  if (Number.isFinite(remaining) && left < remaining) links += (remaining - left) / 2;
  remaining = left;
  if (!/State=Playing/.test(state)) break;  // won
  const taps = solveStep(lines, pitch);
  if (!taps) break;
  for (const t of taps) {
    // World units to the canvas: 20 units high, the origin at the centre.
    const x = box.x + (0.5 + t.x / (20 * 720 / 1280)) * box.width, y = box.y + (0.5 - t.y / 20) * box.height;
    // A press held for a moment, as a hand makes it: fruit-link play reads presses a frame
    // at a time, and a press released within the same frame goes unseen there.
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForTimeout(60);
    await page.mouse.up();
    await page.waitForTimeout(120);
  }
  await page.waitForTimeout(700);
}
const frames = await page.evaluate(() => window.orchardFrames);
console.log(`fruit-link play, ${links} links by the mouse, ${frames.work.length} frames:`);
console.log(`  time in a frame   median ${median(frames.work).toFixed(2)} ms, 95th ${quantile(frames.work, 0.95).toFixed(2)} ms, ` +
            `max ${Math.max(...frames.work).toFixed(2)} ms`);
console.log(`  between frames    median ${median(frames.gaps).toFixed(2)} ms, 95th ${quantile(frames.gaps, 0.95).toFixed(2)} ms`);

// A still screen and the menu (its clouds drift): the share of a core spent in the game's frames.
for (const scene of ["Game2048/Scenes/Game2048", "MainMenu"]) {
  const own = await browser.newContext({ viewport: { width: 540, height: 960 } });  // a tab of its own profile
  const still = await own.newPage();
  await still.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.orchardWork = { sum: 0, on: false };
    window.requestAnimationFrame = (callback) => request((t) => {
      const start = performance.now();
      callback(t);
      if (window.orchardWork.on) window.orchardWork.sum += performance.now() - start;
    });
  });
  await still.goto(server.origin + "/?scene=" + encodeURIComponent(scene));
  await still.evaluate(() => window.orchard.ready);
  await still.waitForTimeout(2000);
  await still.evaluate(() => { window.orchardWork.on = true; });
  await still.waitForTimeout(5000);
  const work = await still.evaluate(() => window.orchardWork.sum);
  console.log(`idle in ${scene}: ${(work / 50).toFixed(2)} % of a core over 5 s`);
  await own.close();
}
await browser.close();
server.close();
