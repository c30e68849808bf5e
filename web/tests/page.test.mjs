// SPDX-License-Identifier: MIT
// The page in headless Chromium: the game's screens read from the DOM, its
// files in the browser's storage compared with the terminal game's, the
// day's word and its lock, and the page offline and on its own origin.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  GAME, openSite, pageFile, pageKeys, screenText, start, startTerminalGame, waitFor,
} from './lib.mjs';

const MENU = 'Press number of your choice';
const GUESS_PROMPT = 'Enter a 5-letter word.';

// The letters two words share, each letter of the secret counted once.
function common(guess, secret) {
  const left = secret.split('');
  let n = 0;
  for (const c of guess) {
    const at = left.indexOf(c);
    if (at >= 0) { ++n; left[at] = ' '; }
  }
  return n;
}

// The secret word of the first game with `seed`: a game given up says it.
async function secretOfSeed(site, seed) {
  await start(site, `?seed=${seed}`, MENU);
  await pageKeys(site.page, '1');
  await waitFor(site.page, GUESS_PROMPT);
  await pageKeys(site.page, 'Escape');
  await waitFor(site.page, 'Do you really want to stop?');
  await pageKeys(site.page, 'Y');
  const screen = await waitFor(site.page, "Sorry you didn't guess ");
  return /Sorry you didn't guess ([A-Z]{5})/.exec(screen)[1];
}

test('the menu appears, drawn from the DOM, and the page asks nothing of another origin', async () => {
  const site = await openSite();
  const elsewhere = [];
  site.page.on('request', (r) => { if (!r.url().startsWith(site.url)) elsewhere.push(r.url()); });
  try {
    const screen = await start(site, '', MENU);
    for (const line of ['The Game of Zorps', '1. Play the Game', '2. Instructions', '3. Maintain Word List', '4. Quit'])
      assert.ok(screen.includes(line), `no "${line}" in:\n${screen}`);
    assert.equal(screen.split('\n').length, 25);
    assert.deepEqual(elsewhere, []);
  } finally {
    await site.close();
  }
});

test('a game with a fixed secret shows its counts, its hint and its score', async () => {
  const site = await openSite();
  try {
    const secret = await secretOfSeed(site, 7);
    const guesses = ['CRANE', 'MOIST'].filter((g) => g !== secret).slice(0, 1);
    await start(site, '?seed=7', MENU);
    await pageKeys(site.page, '1');
    await waitFor(site.page, GUESS_PROMPT);
    for (const guess of guesses) {
      await pageKeys(site.page, guess, 'Enter');
      const screen = await waitFor(site.page, `${guess}   ${common(guess, secret)}`);
      assert.match(screen, new RegExp(`${guess}   ${common(guess, secret)}║`));
    }
    // The helper's engine runs in the page too (without threads there): the
    // hint counts the words left, then names a guess.
    await pageKeys(site.page, '?');
    await waitFor(site.page, 'words of the list fit every clue so far');
    await pageKeys(site.page, '?');
    const until = Date.now() + 20000;
    while ((await screenText(site.page)).includes('<?> again') && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
    assert.ok(!(await screenText(site.page)).includes('<?> again'), 'no best guess named');
    await pageKeys(site.page, secret, 'Enter');
    const won = await waitFor(site.page, 'You guessed the word!');
    // Found with the second guess: the second row's points, added to the
    // count of the first.
    assert.ok(won.includes(`${secret}  95║`), won);
    const score = common(guesses[0], secret) + 95;
    assert.match(won.split('\n')[3], new RegExp(`║ +${score} +║ *$`), won);
  } finally {
    await site.close();
  }
});

test('Tab and the buttons under the terminal move the focus between the boxes', async () => {
  const site = await openSite();
  try {
    await start(site, '', MENU);
    await site.page.locator('#keys').waitFor();
    await pageKeys(site.page, '1');
    await waitFor(site.page, GUESS_PROMPT);
    await pageKeys(site.page, 'Tab');
    await waitFor(site.page, '<TAB> for next box');
    await site.page.click('#keys button[data-key="Tab"]');
    const next = await waitFor(site.page, 'Possible');
    assert.ok(!next.includes(GUESS_PROMPT));
    // Round the boxes back to Your Guess with the button alone.
    for (let i = 0; i < 8 && !(await screenText(site.page)).includes(GUESS_PROMPT); ++i) {
      await site.page.click('#keys button[data-key="Tab"]');
      await new Promise((r) => setTimeout(r, 150));
      await waitFor(site.page, '║');
    }
    await waitFor(site.page, GUESS_PROMPT);
    await site.page.click('#keys button[data-key="Esc"]');
    await waitFor(site.page, 'Do you really want to stop?');
  } finally {
    await site.close();
  }
});

// Adds two words and deletes the first of the list, then quits: the same
// steps on the page and in the terminal.
const LIST_STEPS = [
  ['3', 'Enter number of your choice'], ['2', 'Press <Return> at the beginning'], ['ZYZZA', 'ZYZZA'],
  ['Enter', '==>'], ['QQQQX', 'QQQQX'], ['Enter', '==>'], ['Enter', 'Enter number of your choice'],
  ['1', 'Del to delete'], ['Delete', 'Do you want to delete'], ['Y', 'Del to delete'], ['Escape', 'Enter number of your choice'],
  ['3', MENU],
];

async function listStepsOnPage(site) {
  for (const [key, then] of LIST_STEPS) {
    await pageKeys(site.page, key);
    await waitFor(site.page, then);
  }
}

test('a word added survives a reload, and the list downloaded is the terminal game\'s byte for byte', async (t) => {
  const site = await openSite();
  try {
    await start(site, '', MENU);
    await listStepsOnPage(site);
    await site.page.reload();
    await waitFor(site.page, MENU);
    await pageKeys(site.page, '3');
    await waitFor(site.page, 'Enter number of your choice');
    await pageKeys(site.page, '2');
    await waitFor(site.page, 'Press <Return> at the beginning');
    await pageKeys(site.page, 'ZYZZA', 'Enter');
    await waitFor(site.page, 'That word is already in the list');
    await pageKeys(site.page, 'Enter');
    await waitFor(site.page, 'Enter number of your choice');
    await pageKeys(site.page, '3');
    await waitFor(site.page, MENU);
    const [download] = await Promise.all([site.page.waitForEvent('download'), site.page.click('#download')]);
    assert.equal(download.suggestedFilename(), 'ZWORDS.ZOR');
    const downloaded = readFileSync(await download.path());
    if (!GAME) { t.diagnostic('no terminal game given: the comparison is skipped'); return; }
    const terminal = startTerminalGame(GAME);
    try {
      await terminal.waitFor(MENU);
      for (const [key, then] of LIST_STEPS) {
        terminal.keys(key);
        await terminal.waitFor(then);
      }
      terminal.keys('4');
      await terminal.ended();
      assert.ok(downloaded.equals(readFileSync(join(terminal.folder, 'ZWORDS.ZOR'))), 'the two lists differ');
    } finally {
      terminal.close();
    }
  } finally {
    await site.close();
  }
});
