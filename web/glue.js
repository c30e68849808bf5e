// SPDX-License-Identifier: MIT
// The page's glue between the game (zorps.js and zorps.wasm, compiled from
// the game's C++) and the browser: the terminal (xterm.js), its keys and the
// buttons under it, the player's files in IndexedDB, the day's lock, the
// list's download and load, and the offline cache. Nothing else is in
// JavaScript: the game itself is the compiled C++.
'use strict';

// The PC text console's 16 colours, in the order of the terminal's ANSI
// colours (black, red, green, brown, blue, magenta, cyan, light grey, then
// the bright ones), which is how the game's writer names them.
const PALETTE = {
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
};
const COLS = 80;
const ROWS = 25;
const HOME = '/zorps';                      // the player's folder, kept in IndexedDB
const LIST = HOME + '/ZWORDS.ZOR';
const BUNDLED = '/bundled/ZWORDS.ZOR';      // the list the page ships
const DAILY_LOCK = 'zorps-daily';           // held while a tab plays the day's game

const params = new URLSearchParams(location.search);
const daily = params.has('daily');
const statusLine = document.getElementById('status');

// The page's state, for the player and for the tests: "loading", "waiting"
// (for a key, every file written to storage), "busy", "ended", "refused".
function setState(state) { document.body.dataset.state = state; }

let gameEnded = () => {};  // lets go of the day's lock, once the files are written

function tell(kind, text) {
  if (kind === 'ended') {
    writeThrough().then(() => { setState('ended'); gameEnded(); });
  } else if (kind === 'share') {
    document.getElementById('share-text').textContent = text;
    document.getElementById('share').hidden = false;
  } else {
    statusLine.textContent = text;
    statusLine.className = kind;
  }
}

// ---- The terminal ---------------------------------------------------------

const term = new Terminal({
  cols: COLS, rows: ROWS, theme: PALETTE, fontFamily: 'monospace', cursorBlink: false,
  cursorStyle: 'block', scrollback: 0, screenReaderMode: false, allowProposedApi: false,
  customGlyphs: true, drawBoldTextInBrightColors: false,
});
term.open(document.getElementById('terminal'));

// The font size at which 80 columns fill the window's width (and 25 rows fit
// under it), from the width of one character of the terminal's font.
function fitFont() {
  const probe = document.createElement('canvas').getContext('2d');
  const base = 100;
  probe.font = `${base}px monospace`;
  const perPixel = probe.measureText('M').width / base;
  const buttons = document.getElementById('keys').offsetHeight + 96;
  const byWidth = (window.innerWidth - 16) / (COLS * perPixel);
  const byHeight = (window.innerHeight - buttons) / (ROWS * 1.2);
  term.options.fontSize = Math.max(6, Math.floor(Math.min(byWidth, byHeight)));
}
fitFont();
window.addEventListener('resize', fitFont);

const encoder = new TextEncoder();
const keys = [];          // bytes typed, not yet taken by the game
let wakeWait = null;      // ends the game's wait for keys

function type(text) {
  for (const b of encoder.encode(text)) keys.push(b);
  if (wakeWait) wakeWait();
}
term.onData(type);
term.onBinary((data) => { for (let i = 0; i < data.length; ++i) keys.push(data.charCodeAt(i) & 0xff); if (wakeWait) wakeWait(); });

// The buttons under the terminal send what the terminal's own keys send, in
// the keypad mode the game has set.
const BUTTON_KEYS = {
  Tab: () => '\t', Esc: () => '\x1b', Enter: () => '\r', Backspace: () => '\x7f',
  Up: (app) => (app ? '\x1bOA' : '\x1b[A'), Down: (app) => (app ? '\x1bOB' : '\x1b[B'),
  Right: (app) => (app ? '\x1bOC' : '\x1b[C'), Left: (app) => (app ? '\x1bOD' : '\x1b[D'),
  PgUp: () => '\x1b[5~', PgDn: () => '\x1b[6~', Del: () => '\x1b[3~',
};
for (const button of document.querySelectorAll('#keys button')) {
  button.addEventListener('click', () => {
    type(BUTTON_KEYS[button.dataset.key](term.modes.applicationCursorKeysMode));
    term.focus();
  });
}

// ---- The player's files ---------------------------------------------------

let dirty = false;        // a file changed since the last write to storage

// Every change the game makes to a file passes through one of these.
function watchFiles() {
  for (const name of ['write', 'rename', 'unlink', 'truncate', 'ftruncate', 'rmdir', 'symlink']) {
    const original = FS[name];
    FS[name] = function (...args) { dirty = true; return original.apply(this, args); };
  }
}

function syncFiles(populate) {
  return new Promise((resolve) => {
    FS.syncfs(populate, (err) => {
      if (err) tell('error', `The browser's storage failed: ${err}`);
      resolve();
    });
  });
}

// Writes what changed to IndexedDB; every save and append is written through
// before the game waits for the next key.
async function writeThrough() {
  while (dirty) {
    dirty = false;
    await syncFiles(false);
  }
}

function setUpFiles() {
  FS.mkdir(HOME);
  FS.mount(IDBFS, {}, HOME);
  addRunDependency('zorps-files');
  syncFiles(true).then(() => {
    // The first start takes the bundled list; later ones bring the player's
    // list up to date with it, keeping the player's words.
    if (!FS.analyzePath(LIST).exists) FS.writeFile(LIST, FS.readFile(BUNDLED));
    FS.chdir(HOME);
    ENV.ZORPS_BUNDLED_LIST = BUNDLED;
    ENV.LANG = 'C.UTF-8';
    for (const [param, name] of [['now', 'ZORPS_TEST_NOW'], ['seed', 'ZORPS_TEST_SEED']])
      if (params.has(param)) ENV[name] = params.get(param);
    watchFiles();
    dirty = true;
    return writeThrough();
  }).then(() => removeRunDependency('zorps-files'));
}

function download() {
  const bytes = FS.readFile(LIST);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'ZWORDS.ZOR';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// A list loaded from a file replaces the player's; the page starts again on it.
async function load(file) {
  FS.writeFile(LIST, new Uint8Array(await file.arrayBuffer()));
  dirty = true;
  await writeThrough();
  location.reload();
}
document.getElementById('download').addEventListener('click', download);
document.getElementById('load').addEventListener('change', (e) => { if (e.target.files[0]) load(e.target.files[0]); });
document.getElementById('copy').addEventListener('click', () => {
  navigator.clipboard.writeText(document.getElementById('share-text').textContent)
    .then(() => tell('note', 'The share text is copied.'), () => tell('error', 'The clipboard refused the share text.'));
});

// ---- The game -------------------------------------------------------------

let ended = null;         // resolves when the game has ended

// The game's side of the terminal (src/console/browser/browser.cpp).
const zorps = {
  start() { term.focus(); },
  write(bytes) { term.write(bytes); },
  wake() { if (wakeWait) wakeWait(); },
  async waitForKeys(ms, into, room) {
    await writeThrough();
    if (keys.length === 0 && ms !== 0) {
      setState('waiting');
      await new Promise((resolve) => {
        wakeWait = resolve;
        if (ms > 0) setTimeout(resolve, ms);
      });
      wakeWait = null;
    }
    setState('busy');
    const taken = keys.splice(0, Math.min(room, keys.length));
    HEAPU8.set(taken, into);
    return taken.length;
  },
  async end() {
    await writeThrough();
  },
  tell,
};

function startGame() {
  ended = new Promise((resolve) => { gameEnded = resolve; });
  window.Module = {
    arguments: daily ? ['--daily'] : [],
    zorps,
    preRun: [setUpFiles],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  const script = document.createElement('script');
  script.src = 'zorps.js';
  document.body.appendChild(script);
  return ended;
}

setState('loading');
if (daily && navigator.locks) {
  // One day's game at a time in this browser profile: a second tab refuses.
  navigator.locks.request(DAILY_LOCK, { ifAvailable: true }, (lock) => {
    if (!lock) {
      tell('error', "The day's game is being played in another tab: it can be played once. Reload when it has ended.");
      setState('refused');
      return undefined;
    }
    return startGame();
  });
} else {
  startGame();
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') navigator.serviceWorker.register('sw.js');
