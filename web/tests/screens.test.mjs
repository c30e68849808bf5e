// SPDX-License-Identifier: MIT
// The page's other screens in headless Chromium: the instructions' tour and
// where Esc leaves it, the word list's pages and their highlight under the
// arrows, and a whole game kept in the history across a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, pageFile, pageKeys, start, waitFor } from './lib.mjs';

const MENU = 'Press number of your choice';
const GUESS_PROMPT = 'Enter a 5-letter word.';
const WORD_MENU = 'Enter number of your choice';
const TOUR_PROMPT = 'Press any key to continue or ESC to stop';
const WELCOME = 'Welcome to The Game of Zorps!';
const PLAY_SCREEN = 'Untried Letters:';  // a box of the whole play screen
const YOUR_GUESS_TEXT = 'Most of the game is spent typing words';
const BROWSE_HELP = 'Del to delete, Esc to end';

// The word browser's grid: 20 rows of 8 columns from the second line.
const ROWS = 20;
const COLUMNS = 8;
const COLUMN_WIDTH = 10;

// ---- The tour --------------------------------------------------------------

// Opens the instructions from the menu: their first screen.
async function openTour(site) {
  await start(site, '', MENU);
  await pageKeys(site.page, '2');
  return waitFor(site.page, TOUR_PROMPT);
}

// Presses `key` on a tour screen and waits for the screen that shows `then`.
async function tourKey(site, key, then) {
  await pageKeys(site.page, key);
  return waitFor(site.page, then);
}

test("the instructions' tour starts on its welcome, and Esc leaves it where its prompt says so", async () => {
  const site = await openSite();
  try {
    const first = await openTour(site);
    assert.ok(first.includes(WELCOME), first);
    assert.ok(first.includes('The aim of the game is to guess a secret word of five letters'), first);
    assert.ok(first.split('\n')[24].includes(TOUR_PROMPT), first);

    // Esc on the welcome screen goes back to the menu.
    const menu = await tourKey(site, 'Escape', MENU);
    assert.ok(!menu.includes(WELCOME), menu);

    // The play screen's message asks for any key: Esc there goes on to the
    // next screen, and Esc at that one's prompt ends the tour.
    await pageKeys(site.page, '2');
    await waitFor(site.page, WELCOME);
    const play = await tourKey(site, 'Enter', PLAY_SCREEN);
    assert.ok(!play.includes(TOUR_PROMPT), play);
    assert.ok(play.includes('Press any key to continue'), play);
    const next = await tourKey(site, 'Escape', YOUR_GUESS_TEXT);
    assert.ok(next.includes(TOUR_PROMPT), next);
    await tourKey(site, 'Escape', MENU);
  } finally {
    await site.close();
  }
});

// ---- The word browser --------------------------------------------------------

// Opens the word list's pages from the menu: the first page.
async function openWordPages(site) {
  await start(site, '', MENU);
  await pageKeys(site.page, '3');
  await waitFor(site.page, WORD_MENU);
  await pageKeys(site.page, '1');
  return waitFor(site.page, BROWSE_HELP);
}

// The page's words by grid row and column.
function grid(screen) {
  const lines = screen.split('\n');
  const words = [];
  for (let r = 0; r < ROWS; ++r) {
    const line = lines[1 + r];
    words.push([...Array(COLUMNS).keys()].map((c) => line.substr(COLUMN_WIDTH * c + 2, 5)));
  }
  return words;
}

// Where the highlight stands, {row, column, word}, or null; the one
// highlighted word is framed by » and «.
function highlight(screen) {
  const lines = screen.split('\n').slice(1, 1 + ROWS);
  const found = [];
  lines.forEach((line, row) => {
    for (const m of line.matchAll(/»([A-Z]{5})«/g))
      found.push({ row, column: (m.index - 1) / COLUMN_WIDTH, word: m[1] });
  });
  assert.ok(found.length <= 1, `more than one highlight:\n${screen}`);
  return found[0] || null;
}

// Presses an arrow and waits until the highlight stands on the cell given.
async function moveHighlight(site, key, row, column) {
  await pageKeys(site.page, key);
  const until = Date.now() + 20000;
  for (;;) {
    const screen = await waitFor(site.page, BROWSE_HELP);
    const at = highlight(screen);
    if (at && at.row === row && at.column === column) return at;
    if (Date.now() > until) throw new Error(`after ${key} the highlight is not at ${row},${column}:\n${screen}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Each arrow from the first cell, and where it lands: Up and Left wrap to the
// page's other end.
const ARROWS = [
  ['ArrowDown', 1, 0], ['ArrowUp', 0, 0], ['ArrowRight', 0, 1], ['ArrowLeft', 0, 0],
  ['ArrowUp', ROWS - 1, COLUMNS - 1], ['ArrowDown', 0, 0], ['ArrowLeft', 0, COLUMNS - 1],
];

test("the word list's first page shows its words, and the arrows move the highlight over them", async () => {
  const site = await openSite();
  try {
    const screen = await openWordPages(site);
    const first = highlight(screen);
    assert.deepEqual({ row: first.row, column: first.column }, { row: 0, column: 0 });
    const words = grid(screen.replace(/[»«]/g, ' '));
    for (const row of words) for (const w of row) assert.match(w, /^[A-Z]{5}$/, screen);
    // The list is sorted, and a page runs down its columns.
    const down = words[0].map((_, c) => words.map((row) => row[c])).flat();
    assert.deepEqual([...down].sort(), down);
    for (const [key, row, column] of ARROWS) {
      const at = await moveHighlight(site, key, row, column);
      assert.equal(at.word, words[row][column], `${key} highlights another word`);
    }
    await pageKeys(site.page, 'Escape');
    await waitFor(site.page, WORD_MENU);
  } finally {
    await site.close();
  }
});

// ---- The history ---------------------------------------------------------------

// The history's lines as fields, without its header.
async function historyLines(site) {
  const bytes = await pageFile(site.page, 'ZHISTORY.TSV');
  if (bytes === null) return [];
  return Buffer.from(bytes).toString().split('\n').filter((l) => /^\d/.test(l)).map((l) => l.split('\t'));
}

// Plays a game of `seed` to its end: gives the first up to learn its secret,
// then guesses a wrong word and the secret in the next; the secret.
async function playWholeGame(site, seed, wrong) {
  await start(site, `?seed=${seed}`, MENU);
  await pageKeys(site.page, '1');
  await waitFor(site.page, GUESS_PROMPT);
  await pageKeys(site.page, 'Escape');
  await waitFor(site.page, 'Do you really want to stop?');
  await pageKeys(site.page, 'Y');
  const given = await waitFor(site.page, "Sorry you didn't guess ");
  const secret = /Sorry you didn't guess ([A-Z]{5})/.exec(given)[1];
  await start(site, `?seed=${seed}`, MENU);
  await pageKeys(site.page, '1');
  await waitFor(site.page, GUESS_PROMPT);
  await pageKeys(site.page, wrong, 'Enter');
  await waitFor(site.page, `${wrong}   `);
  await pageKeys(site.page, secret, 'Enter');
  await waitFor(site.page, 'You guessed the word!');
  return secret;
}

test('a whole game played on the page is in its history after a reload', async () => {
  const site = await openSite();
  try {
    const secret = await playWholeGame(site, 11, 'CRANE');
    assert.notEqual(secret, 'CRANE', 'pick another seed: its secret is the wrong guess');
    await site.page.reload();
    await waitFor(site.page, MENU);
    const lines = await historyLines(site);
    // The game given up, then the one won with the second guess.
    assert.deepEqual(lines.map((f) => [f[2], f[3], f[4], f[6]]),
      [[secret, 'gave-up', '0', 'series'], [secret, 'won', '2', 'series']]);
    assert.match(lines[1][7], new RegExp(`^CRANE=\\d ${secret}=5$`));
  } finally {
    await site.close();
  }
});
