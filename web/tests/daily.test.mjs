// SPDX-License-Identifier: MIT
// The day's game on the page: the terminal game's word for the same clock,
// once per browser profile (a second tab refuses while one plays, and shows
// the share text once it has ended); and the page started offline.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { TESTCLOCK, openSite, pageFile, pageKeys, start, startTerminalGame, waitFor } from './lib.mjs';

const NOON = 1797854400;  // noon on 2026-12-21, UTC
const GUESS_PROMPT = 'Enter a 5-letter word.';
const FIRST_GUESS = 'CRANE';

// The secret of the history's line of the day's game's start.
function secretIn(history) {
  const started = history.split('\n').map((l) => l.split('\t')).find((f) => f[3] === 'started');
  return started ? started[2] : null;
}

async function waitForText(page, selector, text) {
  await page.waitForFunction(([s, t]) => document.querySelector(s).textContent.includes(t), [selector, text]);
  return page.locator(selector).textContent();
}

test("the day's word is the terminal game's for the same clock, and a second tab refuses it", async (t) => {
  const site = await openSite({ timezoneId: 'UTC' });
  try {
    await start(site, `?daily&now=${NOON}`, GUESS_PROMPT);
    await pageKeys(site.page, FIRST_GUESS, 'Enter');
    await waitFor(site.page, FIRST_GUESS);
    const onPage = secretIn(Buffer.from(await pageFile(site.page, 'ZHISTORY.TSV')).toString());
    assert.match(onPage, /^[A-Z]{5}$/);

    // Another tab of the same profile, while this one plays.
    const second = await site.browser.context.newPage();
    await second.goto(`${site.url}?daily&now=${NOON}`);
    await waitForText(second, '#status', 'being played in another tab');
    assert.equal(await second.evaluate(() => document.documentElement.dataset.state), 'refused');

    // Given up; the share text shows, and the second tab shows it too.
    await pageKeys(site.page, 'Escape');
    await waitFor(site.page, 'Do you really want to stop?');
    await pageKeys(site.page, 'Y');
    await waitFor(site.page, "Sorry you didn't guess");
    await pageKeys(site.page, 'Enter');
    const share = await waitForText(site.page, '#share-text', 'the day\'s word of 2026-12-21');
    await second.reload();
    assert.equal(await waitForText(second, '#share-text', '2026-12-21'), share);

    if (!TESTCLOCK) { t.diagnostic('no terminal game with a test clock given: the comparison is skipped'); return; }
    const terminal = startTerminalGame(TESTCLOCK, ['--daily'], { ZORPS_TEST_NOW: String(NOON) });
    try {
      await terminal.waitFor(GUESS_PROMPT);
      terminal.keys(FIRST_GUESS, 'Enter');
      await terminal.waitFor(FIRST_GUESS);
      assert.equal(secretIn(readFileSync(join(terminal.folder, 'ZHISTORY.TSV'), 'utf8')), onPage);
    } finally {
      terminal.close();
    }
  } finally {
    await site.close();
  }
});

test('with the network gone after the first load, the page still starts', async () => {
  const site = await openSite();
  try {
    await start(site, '', 'Press number of your choice');
    await site.page.evaluate(() => navigator.serviceWorker.ready);
    // The worker has kept every file once it is ready and controls the page.
    await site.page.reload();
    await waitFor(site.page, 'Press number of your choice');
    site.server.close();
    await site.browser.context.setOffline(true);
    await site.page.reload();
    const screen = await waitFor(site.page, 'Press number of your choice');
    assert.ok(screen.includes('The Game of Zorps'));
  } finally {
    await site.close();
  }
});
