// SPDX-License-Identifier: MIT
// The page's start in headless Chromium: its styles under its content
// security policy, the terminal's font fitted to the window, the player's
// folder read from IndexedDB as it was stored, a new version of the page
// taken up by the offline cache, and a server that misnames the program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DIST, openSite, pageKeys, start, waitFor } from './lib.mjs';
import { serve } from '../serve.mjs';
import { launch } from '../browser.mjs';

const MENU = 'Press number of your choice';
const GUESS_PROMPT = 'Enter a 5-letter word.';
const LIGHT_GREY = 'rgb(168, 168, 168)';  // the terminal's text, from its theme
const WAIT_MS = 30000;                    // a bound on a wait: it only ends a stuck test
const POLL_MS = 100;

test('the page keeps to its content security policy, and the terminal takes its styles under it', async () => {
  const site = await openSite();
  try {
    await site.page.addInitScript(() => {
      window.zorpsViolations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.zorpsViolations.push(e.violatedDirective));
    });
    await start(site, '', MENU);
    await pageKeys(site.page, '1');
    await waitFor(site.page, GUESS_PROMPT);
    assert.deepEqual(await site.page.evaluate(() => window.zorpsViolations), []);
    // xterm.js's theme and cell sizes are style elements of its own.
    assert.equal(await site.page.evaluate(() => getComputedStyle(document.querySelector('.xterm-rows')).color), LIGHT_GREY);
  } finally {
    await site.close();
  }
});

// Whether the page, its terminal's font one size larger, still fits the
// window; the size is put back.
async function fitsOneSizeLarger(page) {
  return page.evaluate(async () => {
    const size = term.options.fontSize;
    term.options.fontSize = size + 1;
    await new Promise((r) => requestAnimationFrame(r));
    const doc = document.documentElement;
    const fits = doc.scrollWidth <= doc.clientWidth && doc.scrollHeight <= doc.clientHeight;
    term.options.fontSize = size;
    return fits;
  });
}

async function overflow(page) {
  return page.evaluate(() => {
    const doc = document.documentElement;
    return { x: doc.scrollWidth - doc.clientWidth, y: doc.scrollHeight - doc.clientHeight };
  });
}

test('the font fills the window without overflowing it, at the start and after a resize', async () => {
  const site = await openSite();
  try {
    // Wide and short (the height limits it), narrow and tall (the width).
    for (const [width, height] of [[1024, 700], [1400, 500], [600, 900]]) {
      await site.page.setViewportSize({ width, height });
      await start(site, '', MENU);
      assert.deepEqual(await overflow(site.page), { x: 0, y: 0 }, `${width} x ${height}`);
      assert.equal(await fitsOneSizeLarger(site.page), false, `${width} x ${height}: the font could be larger`);
    }
    await site.page.setViewportSize({ width: 800, height: 560 });
    await site.page.waitForFunction(() => document.documentElement.scrollHeight <= document.documentElement.clientHeight);
    assert.deepEqual(await overflow(site.page), { x: 0, y: 0 });
    assert.equal(await fitsOneSizeLarger(site.page), false);
  } finally {
    await site.close();
  }
});

// The player's folder as IndexedDB holds it: each path's time, mode and bytes.
function storedFolder(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/zorps');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
      const paths = store.getAllKeys();
      const entries = store.getAll();
      entries.onsuccess = () => {
        open.result.close();
        resolve(paths.result.map((path, i) => {
          const { timestamp, mode, contents } = entries.result[i];
          // (IDBFS keeps a file's bytes as the typed array it had: signed or not.)
          const bytes = contents ? Array.from(new Uint8Array(contents.buffer, contents.byteOffset, contents.length)) : null;
          return { path, time: timestamp.getTime(), mode, bytes };
        }));
      };
    };
  }));
}

// The same of the page's own folder, as the game sees it.
function pageFolder(page, paths) {
  return page.evaluate((list) => list.map((path) => {
    const stat = FS.stat(path);
    return { path, time: stat.mtime.getTime(), mode: stat.mode, bytes: FS.isFile(stat.mode) ? Array.from(FS.readFile(path)) : null };
  }), paths);
}

test("the player's folder starts as IndexedDB stored it, and a start with nothing played writes nothing", async () => {
  const site = await openSite();
  try {
    // The first start copies the bundled list; a game played adds its history.
    await start(site, '', MENU);
    await pageKeys(site.page, '1');
    await waitFor(site.page, GUESS_PROMPT);
    await pageKeys(site.page, 'Escape');
    await waitFor(site.page, 'Do you really want to stop?');
    await pageKeys(site.page, 'Y');
    await waitFor(site.page, "Sorry you didn't guess ");
    const stored = await storedFolder(site.page);
    const names = stored.map((e) => e.path);
    for (const name of ['/zorps/ZWORDS.ZOR', '/zorps/ZHISTORY.TSV']) assert.ok(names.includes(name), `${name} not in ${names}`);
    await site.page.reload();
    await waitFor(site.page, MENU);
    assert.deepEqual(await pageFolder(site.page, names), stored);
    assert.deepEqual(await storedFolder(site.page), stored);
  } finally {
    await site.close();
  }
});

test('a new version of the page is served from the load after the one that finds it', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zorps-version-'));
  cpSync(DIST, folder, { recursive: true });
  const site = await serve(folder);
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(site.url);
    await waitFor(page, MENU);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The next version: another page title, another worker.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<title>The Game of Zorps', '<title>The Game of Zorps, next'));
    const worker = join(folder, 'sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const CACHE = '([^']*)'/, "const CACHE = '$1-next'"));
    await page.reload();
    await waitFor(page, MENU);
    // The browser looks for a new worker a while after a load; the new one
    // keeps its own copy of the page and drops the old.
    const taken = async () => {
      const names = await page.evaluate(() => caches.keys());
      return names.length === 1 && names[0].endsWith('-next');
    };
    for (const until = Date.now() + WAIT_MS; !(await taken());) {
      if (Date.now() > until) throw new Error('the new worker did not take over');
      await new Promise((r) => setTimeout(r, POLL_MS));
    }
    await page.reload();
    await waitFor(page, MENU);
    assert.equal(await page.title(), 'The Game of Zorps, next');
  } finally {
    await browser.close();
    site.server.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a server that does not send the program as application/wasm still gets the game started', async () => {
  const site = await serve(DIST, 0, { '.wasm': 'application/octet-stream' });
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(site.url);
    const screen = await waitFor(page, MENU);
    assert.ok(screen.includes('1. Play the Game'), screen);
  } finally {
    await browser.close();
    site.server.close();
  }
});
