// SPDX-License-Identifier: MIT
// The README's picture of the page: a game with two guesses, in headless
// Chromium at 1024 x 700.   node web/screenshot.mjs DIST OUT.png
import { serve } from './serve.mjs';
import { launch } from './browser.mjs';

const [dist, out] = process.argv.slice(2);
const site = await serve(dist);
const browser = await launch();
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const waiting = () => page.waitForFunction(() => document.documentElement.dataset.state === 'waiting');
  const shows = (text) => page.waitForFunction((t) => document.querySelector('.xterm-rows').textContent.includes(t), text);
  await page.goto(site.url);
  await shows('Press number of your choice');
  await page.keyboard.type('1');
  await shows('Enter a 5-letter word.');
  for (const guess of ['CRANE', 'MOIST']) {
    await page.keyboard.type(guess);
    await page.keyboard.press('Enter');
    await shows(guess);
    await waiting();
  }
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  site.server.close();
}
