// The browser build played in Debian's Chromium, headless, through playwright-core: the page
// is served from build-web/site on 127.0.0.1 (compressed, as a usual server does), the menu is
// drawn, a click opens 2048, the arrow keys move its tiles, a reload brings the same board
// back from IndexedDB, and a script through window.orchard.send wins Easy 1.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { solveStep } from "./fruit-link-bot.mjs";
import { chromiumFlags, findChromium, serveSite } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.ORCHARD_WEB_SITE || path.join(here, "../../build-web/site"));

let server, origin, browser, context, page;
const logs = [];

async function open() {
  await page.goto(origin + "/");
  await page.waitForFunction(() => window.orchard, null, { timeout: 30000 });
  await page.evaluate(() => window.orchard.ready);
}

const send = (line) => page.evaluate((l) => window.orchard.send(l), line);
const screen = () => page.evaluate(() => window.orchard.screen());

async function waitForScreen(pattern, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let text = "";
  while (Date.now() < end) {
    text = await screen();
    if (pattern.test(text)) return text;
    await page.waitForTimeout(100);
  }
  assert.fail(`the screen never showed ${pattern}:\n${text}`);
}

// Clicks (or touches) where the object's collider is, as a player would.
async function click(name, by = "mouse") {
  const at = await page.evaluate((n) => window.orchard.where(n), name);
  assert.ok(at, `no object is named ${name}`);
  const box = await page.locator("#canvas").boundingBox();
  const x = box.x + at.x * box.width, y = box.y + at.y * box.height;
  if (by === "touch") await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// The canvas's box on the page and its pixels.
const canvasSize = () => page.evaluate(() => {
  const c = document.getElementById("canvas");
  const r = c.getBoundingClientRect();
  return { width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height };
});

// The canvas and the game's own picture of the frame, both cut down to 90x160: how far apart
// they are per channel on average (0 to 255), and how many colours the canvas shows.
async function compareWithGame() {
  const { dataUrl, error } = await send("screenshot /tmp/orchard-test-shot.png");
  assert.equal(error, null);
  return page.evaluate(async (url) => {
    const small = (source) => {
      const c = document.createElement("canvas");
      c.width = 90;
      c.height = 160;
      const g = c.getContext("2d");
      g.drawImage(source, 0, 0, 90, 160);
      return g.getImageData(0, 0, 90, 160).data;
    };
    const image = new Image();
    image.src = url;
    await image.decode();
    const shown = small(document.getElementById("canvas"));
    const drawn = small(image);
    let diff = 0;
    const colours = new Set();
    for (let i = 0; i < shown.length; i += 4) {
      for (let k = 0; k < 3; k++) diff += Math.abs(shown[i + k] - drawn[i + k]);
      colours.add((shown[i] >> 4) * 256 + (shown[i + 1] >> 4) * 16 + (shown[i + 2] >> 4));
    }
    return { diff: diff / (shown.length * 0.75), colours: colours.size };
  }, dataUrl);
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no site in ${site}: run scripts/web.sh first`);
  server = await serveSite(site);
  origin = server.origin;
  browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumFlags });
  context = await browser.newContext({ viewport: { width: 540, height: 960 }, locale: "en-GB", hasTouch: true });
  page = await context.newPage();
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push("page error: " + e.message));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (process.env.ORCHARD_WEB_LOG) fs.writeFileSync(process.env.ORCHARD_WEB_LOG, logs.join("\n") + "\n");
});

test("the menu is drawn on the canvas as the game drew it", async () => {
  await open();
  console.log(`first visit: ${server.sent.bytes} bytes sent, gzip-compressed`);
  assert.ok(server.sent.bytes <= 12 * 1048576, `the first visit takes ${server.sent.bytes} bytes, more than 12 MiB`);
  await waitForScreen(/scene MainMenu/);
  await page.waitForTimeout(1500);  // the menu's entrance settles
  const { diff, colours } = await compareWithGame();
  assert.ok(colours > 40, `the canvas shows only ${colours} colours`);
  assert.ok(diff < 12, `the canvas differs from the game's frame by ${diff.toFixed(1)} a channel`);
});

test("the game follows the window: as large as fits at its own shape, drawn anew", async () => {
  await page.setViewportSize({ width: 1200, height: 700 });
  await page.waitForTimeout(500);
  const size = await canvasSize();
  assert.ok(Math.abs(size.height - 700) < 1 && Math.abs(size.width - 700 * 720 / 1280) < 1, JSON.stringify(size));
  assert.ok(Math.abs(size.pixelHeight - 700) <= 1, `the canvas keeps ${size.pixelHeight} rows for 700 shown`);
  assert.ok((await compareWithGame()).diff < 12);
  await page.setViewportSize({ width: 540, height: 960 });
  await page.waitForTimeout(500);
});

test("a click on the 2048 tile opens 2048, and the arrow keys move its tiles", async () => {
  await click("TapStart2048");
  await waitForScreen(/scene Game2048\/Scenes\/Game2048/);
  // The first tap let the sound start.
  assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), "running");
  await page.waitForTimeout(800);
  const before = (await send("screenshot /tmp/orchard-2048-a.png")).dataUrl;
  let moved = false;
  for (const key of ["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"]) {
    await page.keyboard.press(key);
    await page.waitForTimeout(500);
    const now = (await send("screenshot /tmp/orchard-2048-b.png")).dataUrl;
    if (now !== before) {
      moved = true;
      break;
    }
  }
  assert.ok(moved, "no arrow key changed the board");
});

test("a reload brings back the same 2048 board and score", async () => {
  await page.waitForTimeout(600);
  const score = /ScoreValue: (\d+)/.exec(await screen())[1];
  const board = (await send("screenshot /tmp/orchard-2048-c.png")).dataUrl;
  await page.evaluate(() => window.orchard.saved());
  const sentBefore = server.sent.bytes;
  await page.reload();
  await page.waitForFunction(() => window.orchard, null, { timeout: 30000 });
  await page.evaluate(() => window.orchard.ready);
  // The browser's cache had the files: the server only said they had not changed.
  assert.ok(server.sent.bytes - sentBefore < 65536, `the reload took ${server.sent.bytes - sentBefore} bytes`);
  await waitForScreen(/scene MainMenu/);
  await page.waitForTimeout(1500);
  await click("TapStart2048");
  await waitForScreen(/scene Game2048\/Scenes\/Game2048/);
  await page.waitForTimeout(800);
  assert.equal(/ScoreValue: (\d+)/.exec(await screen())[1], score);
  assert.equal((await send("screenshot /tmp/orchard-2048-d.png")).dataUrl, board);
});

test("a script through window.orchard.send wins Easy 1", async () => {
  await click("BackButton", "touch");
  await waitForScreen(/scene MainMenu/);
  for (const line of ["wait 1", "tap TapStart", "wait 1.5", "tap EasyModeBanner", "wait 1.5", "tap level1", "wait 2"])
    assert.equal((await send(line)).error, null, line);
  await waitForScreen(/scene Playground/);
  // The cell pitch of Easy 1, from its level text.
  const level = fs.readFileSync(path.join(here, "../../assets/Maps/Easy1.txt"), "utf8").split(/^Level /m)
    .find((block) => /^1\s/.test(block));
  const pitch = Number(/^FS (\d+)/m.exec(level)[1]);
  let state = "";
  for (let step = 0; step < 100; step++) {
    const { lines, error } = await send("board");
    assert.equal(error, null);
    state = lines.find((l) => l.startsWith("State=")) || "";
    if (!/State=Playing/.test(state)) break;
    const taps = solveStep(lines, pitch);
    assert.ok(taps, "the bot found no pair on:\n" + lines.join("\n"));
    for (const t of taps) assert.equal((await send(`tap ${t.x} ${t.y}`)).error, null);
    await send("wait 0.8");
  }
  assert.match(state, /State=GameOver .*remainingBlocks=0/);
  await page.evaluate(() => window.orchard.saved());
});

test("a second tab waits while the first holds the profile, then starts by itself", async () => {
  const second = await context.newPage();
  await second.goto(origin + "/");
  await second.waitForFunction(() => /another tab/.test(document.getElementById("message").textContent), null,
                               { timeout: 10000 });
  await second.waitForTimeout(1000);
  assert.equal(await second.evaluate(() => document.getElementById("loading").classList.contains("gone")), false);
  await page.close();
  await second.evaluate(() => window.orchard.ready);
  page = second;
  // The profile as the first tab left it: Easy 1 won, with its stars on the Easy banner.
  await waitForScreen(/scene MainMenu/);
  for (const line of ["wait 1", "tap TapStart", "wait 1.5"]) assert.equal((await send(line)).error, null, line);
  assert.match(await screen(), /StarLabel: [1-3]\/300/);
});

test("without the browser's storage the page says so and does not start", async () => {
  const bare = await context.newPage();
  await bare.addInitScript(() => { Object.defineProperty(window, "indexedDB", { value: undefined }); });
  await bare.goto(origin + "/");
  assert.match(await bare.locator("#message").textContent(), /storage \(IndexedDB\), which is unavailable/);
  await bare.close();
});
