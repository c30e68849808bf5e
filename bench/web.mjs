// SPDX-License-Identifier: MIT
// The page's figures, each against a floor measured in the same run:
// the bytes a first visit transfers (gzip) against xterm.js alone; the load
// to the drawn menu against an xterm.js page that writes one screen; a key
// to its painted screen against an xterm.js page that echoes.
//   node bench/web.mjs DIST   (bench/web.sh builds DIST and runs this)
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../web/serve.mjs';
import { launch } from '../web/browser.mjs';

const dist = process.argv[2];
const here = new URL('.', import.meta.url).pathname;
const RUNS = 7;
const KEYS = 30;
const MENU = 'Press number of your choice';

const gz = (file) => gzipSync(readFileSync(file), { level: 9 }).length;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The floor's folder: its pages beside xterm.js and its css.
const floor = mkdtempSync(join(tmpdir(), 'zorps-floor-'));
for (const f of ['floor-load.html', 'floor-echo.html', 'floor.js']) copyFileSync(join(here, 'web', f), join(floor, f));
for (const f of ['xterm.js', 'xterm.css']) copyFileSync(join(dist, f), join(floor, f));

// Every file the page's first visit fetches (the service worker caches them all).
const pageBytes = readdirSync(dist).filter((f) => !f.endsWith('LICENSE.txt')).reduce((n, f) => n + gz(join(dist, f)), 0);
const floorBytes = ['floor-load.html', 'floor.js', 'xterm.js', 'xterm.css'].reduce((n, f) => n + gz(join(floor, f)), 0);

// Stamps, in the page, the moment `text` is first in the terminal's DOM
// (after the frame that paints it), from the navigation's start.
function stampWhenShown(text) {
  const look = () => {
    const rows = document.querySelector('.xterm-rows');
    if (rows && rows.textContent.replace(/\u00a0/g, ' ').includes(text)) {
      requestAnimationFrame(() => { window.zorpsShownAt = performance.now(); });
      return;
    }
    requestAnimationFrame(look);
  };
  look();
}

// The steps of a load, in milliseconds from the navigation's start: the
// page's own performance marks, when each file had arrived, and the screen.
function steps() {
  const at = { shown: window.zorpsShownAt };
  for (const mark of performance.getEntriesByType('mark')) at[mark.name] = mark.startTime;
  for (const file of performance.getEntriesByType('resource')) at[file.name.replace(/.*\//, '')] = file.responseEnd;
  const nav = performance.getEntriesByType('navigation')[0];
  if (nav) Object.assign(at, { 'page arrived': nav.responseEnd, 'DOM parsed': nav.domContentLoadedEventStart });
  return at;
}

// The median load to `text` on the screen, and the median of each step.
async function loadTime(context, url, text) {
  const loads = [];
  for (let i = 0; i <= RUNS; ++i) {
    const page = await context.newPage();
    await page.addInitScript(stampWhenShown, text);
    await page.goto(url);
    await page.waitForFunction(() => window.zorpsShownAt !== undefined, null, { timeout: 30000 });
    if (i > 0) loads.push(await page.evaluate(steps));  // the first fills the caches
    await page.close();
  }
  const names = Object.keys(loads[0]).filter((name) => loads.every((at) => at[name] !== undefined));
  const at = Object.fromEntries(names.map((name) => [name, median(loads.map((l) => l[name]))]));
  return { time: at.shown, steps: Object.entries(at).sort((a, b) => a[1] - b[1]) };
}

// Milliseconds from a key's keydown to the frame after the terminal's DOM
// changed, for each of `keys` in turn.
async function keyTimes(page, keys) {
  await page.evaluate(() => {
    window.zorpsKeyTimes = [];
    const rows = document.querySelector('.xterm-rows');
    let down = null;
    document.addEventListener('keydown', () => { down = performance.now(); }, true);
    new MutationObserver(() => {
      if (down === null) return;
      const from = down;
      down = null;
      requestAnimationFrame(() => window.zorpsKeyTimes.push(performance.now() - from));
    }).observe(rows, { subtree: true, childList: true, characterData: true });
  });
  for (const [i, key] of keys.entries()) {
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.zorpsKeyTimes.length > n, i, { timeout: 10000 });
  }
  return median(await page.evaluate(() => window.zorpsKeyTimes));
}

const game = await serve(dist);
const floorSite = await serve(floor);
const browser = await launch();
try {
  const pageLoad = await loadTime(browser.context, game.url, MENU);
  const floorLoad = await loadTime(browser.context, floorSite.url + 'floor-load.html', MENU);
  const loadPage = pageLoad.time;
  const loadFloor = floorLoad.time;

  const page = await browser.context.newPage();
  await page.goto(game.url);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'waiting');
  await page.keyboard.press('1');
  await page.waitForFunction(() => document.querySelector('.xterm-rows').textContent.includes('Enter a 5-letter'));
  await page.waitForFunction(() => document.documentElement.dataset.state === 'waiting');
  const alternate = Array.from({ length: KEYS }, (_, i) => (i % 2 === 0 ? 'A' : 'Backspace'));
  const keyPage = await keyTimes(page, alternate);
  const echo = await browser.context.newPage();
  await echo.goto(floorSite.url + 'floor-echo.html');
  await echo.waitForFunction(() => document.querySelector('.xterm-rows'));
  await echo.locator('.xterm-helper-textarea').focus();
  const keyFloor = await keyTimes(echo, Array.from({ length: KEYS }, () => 'a'));

  const line = (what, page, floorValue, unit, target) => {
    const ratio = page / floorValue;
    console.log(`${what.padEnd(44)} ${page.toFixed(1).padStart(9)} ${unit} against ${floorValue.toFixed(1).padStart(9)} ${unit}: ${ratio.toFixed(2)}x (target <= ${target})`);
  };
  console.log(`The page in ${dist}, median of ${RUNS} loads and ${KEYS} keys, in headless Chromium`);
  line('transfer size (gzip), page vs xterm.js alone', pageBytes / 1024, floorBytes / 1024, 'KB', '400 KB in all');
  line('load to the drawn menu vs one screen written', loadPage, loadFloor, 'ms', '1.5x');
  line('key to painted screen vs an echoing xterm.js', keyPage, keyFloor, 'ms', '1.5x');
  for (const [what, load] of [['the page', pageLoad], ['the floor', floorLoad]])
    console.log(`Where ${what}'s load goes (ms from the navigation, medians): ` +
      load.steps.map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(', '));
} finally {
  await browser.close();
  game.server.close();
  floorSite.server.close();
  rmSync(floor, { recursive: true, force: true });
}
