// SPDX-License-Identifier: MIT
// What the browser tests share: the page served on 127.0.0.1 in headless
// Chromium, its screen read from the DOM, and the terminal game driven in
// tmux with the same steps, to compare the two.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, chmodSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { launch } from '../browser.mjs';

// The folders and programs the runner passes (web/tests/run.sh).
export const DIST = process.env.ZORPS_WEB_DIST;
export const GAME = process.env.ZORPS_GAME;
export const TESTCLOCK = process.env.ZORPS_TESTCLOCK;
export const BUNDLED = process.env.ZORPS_BUNDLED;

const POLL_MS = 50;
const WAIT_MS = 20000;  // a generous bound on any one wait: it only ends a stuck test

// The page's server and a browser with a fresh profile; `close()` ends both.
export async function openSite(options = {}) {
  const site = await serve(DIST);
  const browser = await launch(options);
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  return {
    ...site, browser, page,
    async close() { await browser.close(); site.server.close(); },
  };
}

// The screen's 25 lines as text, from the terminal's DOM.
export async function screenText(page) {
  const text = await page.locator('.xterm-rows').innerText();
  return text.replace(/\u00a0/g, ' ');
}

// Waits until the screen shows `text` and the game waits for a key with its
// files written to storage; the screen.
export async function waitFor(page, text) {
  const until = Date.now() + WAIT_MS;
  for (;;) {
    const state = await page.evaluate(() => document.documentElement.dataset.state);
    const screen = await screenText(page);
    if (screen.includes(text) && state !== 'busy' && state !== 'loading') return screen;
    if (Date.now() > until) throw new Error(`no "${text}" on the page (state ${state}):\n${screen}`);
    await new Promise((r) => setTimeout(r, POLL_MS));
  }
}

// Opens the page at `query` and waits for `text`.
export async function start(site, query, text) {
  await site.page.goto(site.url + query);
  return waitFor(site.page, text);
}

// A file of the player's folder in the page's storage, or null.
export async function pageFile(page, name) {
  return page.evaluate((path) => {
    const found = FS.analyzePath(path);
    return found.exists ? Array.from(FS.readFile(path)) : null;
  }, '/zorps/' + name);
}

// ---- The terminal game in tmux ---------------------------------------------

// The step's key names as tmux names them.
const TMUX_KEYS = { Enter: 'Enter', Escape: 'Escape', Delete: 'DC', Tab: 'Tab' };

function tmux(socket, ...args) {
  return execFileSync('tmux', ['-L', socket, ...args], { encoding: 'utf8' });
}

// The terminal game (`program`, with `args`) in tmux in a folder of its own
// holding the bundled list: { folder, keys(k...), waitFor(text), close() }.
export function startTerminalGame(program, args = [], env = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'zorps-terminal-'));
  copyFileSync(BUNDLED, join(folder, 'ZWORDS.ZOR'));
  const socket = 'zorps-web-' + process.pid + '-' + Math.floor(Math.random() * 1e6);
  const conf = join(folder, 'tmux.conf');
  writeFileSync(conf, 'set -g status off\nset -g default-terminal tmux-256color\nset -g remain-on-exit on\n');
  const gate = join(folder, 'gate');
  const vars = { ZORPS_BUNDLED_LIST: BUNDLED, LANG: 'C.UTF-8', TZ: 'UTC0', ...env };
  const exports = Object.entries(vars).map(([k, v]) => `export ${k}='${v}'\n`).join('');
  writeFileSync(gate, `#!/bin/sh\ncd '${folder}'\n${exports}exec '${program}' ${args.join(' ')}\n`);
  chmodSync(gate, 0o755);
  tmux(socket, '-f', conf, 'new-session', '-d', '-x', '80', '-y', '25', gate);
  const screen = () => tmux(socket, 'capture-pane', '-p');
  return {
    folder,
    screen,
    keys(...keys) {
      for (const k of keys) tmux(socket, 'send-keys', ...(TMUX_KEYS[k] ? [TMUX_KEYS[k]] : ['-l', k]));
    },
    async waitFor(text) {
      const until = Date.now() + WAIT_MS;
      while (!screen().includes(text)) {
        if (Date.now() > until) throw new Error(`no "${text}" in the terminal:\n${screen()}`);
        await new Promise((r) => setTimeout(r, POLL_MS));
      }
      // The rest of the screen's update.
      await new Promise((r) => setTimeout(r, 200));
    },
    async ended() {
      const until = Date.now() + WAIT_MS;
      while (tmux(socket, 'display', '-p', '#{pane_dead}').trim() !== '1') {
        if (Date.now() > until) throw new Error(`the terminal game did not end:\n${screen()}`);
        await new Promise((r) => setTimeout(r, POLL_MS));
      }
    },
    close() { try { tmux(socket, 'kill-server'); } catch { /* already gone */ } },
  };
}

// The page's keys for a step's key names: Enter, Escape, Delete, Tab and
// text as it is typed.
export async function pageKeys(page, ...keys) {
  for (const k of keys) {
    if (k.length > 1 && /^[A-Z][a-z]/.test(k)) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
}
