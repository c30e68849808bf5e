// SPDX-License-Identifier: MIT
// The page's glue between the game (zorps.js and zorps.wasm, compiled from
// the game's C++) and the browser: the terminal (xterm.js), its keys and the
// buttons under it, the player's files in IndexedDB, the day's lock, the
// list's download and load, and the offline cache. Nothing else is in
// JavaScript: the game itself is the compiled C++.
// It runs in the page's head, so that the game's program is fetched and
// compiled, and the player's files read, while the rest of the page loads;
// the game starts once the terminal is open, the files are in place and (for
// the day's game) the day's lock is held.
'use strict';

// The steps of the start, as performance marks for the bench (bench/web.mjs).
performance.mark('zorps-glue');

const COLS = 80;
const ROWS = 25;
const PROBE_FONT_SIZE = 20;                 // a font size to measure the terminal's font at
const MIN_FONT_SIZE = 6;                    // the smallest the terminal's font is made
const HOME = '/zorps';                      // the player's folder, kept in IndexedDB
const LIST = HOME + '/ZWORDS.ZOR';
const BUNDLED = '/bundled/ZWORDS.ZOR';      // the list the page ships
const DAILY_LOCK = 'zorps-daily';           // held while a tab plays the day's game
// The page around the terminal in the game's colours (src/console/looks.cpp's
// xterm-256color palette): black, light grey on it.
const THEME = { background: '#000000', foreground: '#a8a8a8', cursor: '#a8a8a8', cursorAccent: '#000000' };

const params = new URLSearchParams(location.search);
const daily = params.has('daily');
const byId = (id) => document.getElementById(id);

// The page's state, for the player and for the tests: "loading", "waiting"
// (for a key, every file written to storage), "busy", "ended", "refused".
function setState(state) { document.documentElement.dataset.state = state; }

let gameEnded = () => {};  // lets go of the day's lock, once the files are written

function tell(kind, text) {
  if (kind === 'ended') {
    writeThrough().then(() => { setState('ended'); gameEnded(); });
  } else if (kind === 'share') {
    byId('share-text').textContent = text;
    byId('share').hidden = false;
  } else {
    byId('status').textContent = text;
    byId('status').className = kind;
  }
}

// ---- The terminal ---------------------------------------------------------

let term = null;
const encoder = new TextEncoder();
const keys = [];          // bytes typed, not yet taken by the game
let wakeWait = null;      // ends the game's wait for keys

function type(text) {
  for (const b of encoder.encode(text)) keys.push(b);
  if (wakeWait) wakeWait();
}

// A cell's size at a font size: a line of the terminal's font beside it
// (#measure, out of sight) measured at that size, which is how xterm.js
// measures its cells; so the font is fitted before the terminal is drawn,
// which then takes its size once.
function cellAt(size) {
  const probe = byId('measure');
  probe.style.fontSize = `${size}px`;
  return { width: (probe.offsetWidth / probe.textContent.length) * COLS, height: probe.offsetHeight * ROWS };
}

// The largest font size at which the terminal fills the window's width, or
// its height beside the rest of the page if that is shorter.
function fittingFontSize() {
  const main = document.querySelector('main');
  const style = getComputedStyle(main);
  const roomX = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const roomY = document.documentElement.clientHeight - (document.body.offsetHeight - byId('terminal').offsetHeight);
  const fits = (size) => { const cell = cellAt(size); return cell.width <= roomX && cell.height <= roomY; };
  const trial = cellAt(PROBE_FONT_SIZE);
  if (!trial.width || !trial.height) return PROBE_FONT_SIZE;  // nothing laid out to measure
  // The cells grow with the size, their heights by whole pixels: from the
  // proportional guess, a step or two to the largest that fits.
  let size = Math.floor(PROBE_FONT_SIZE * Math.min(roomX / trial.width, roomY / trial.height));
  while (size > MIN_FONT_SIZE && !fits(size)) --size;
  while (fits(size + 1)) ++size;
  return Math.max(MIN_FONT_SIZE, size);
}

// The buttons under the terminal send what the terminal's own keys send, in
// the keypad mode the game has set.
const BUTTON_KEYS = {
  Tab: () => '\t', Esc: () => '\x1b', Enter: () => '\r', Backspace: () => '\x7f',
  Up: (app) => (app ? '\x1bOA' : '\x1b[A'), Down: (app) => (app ? '\x1bOB' : '\x1b[B'),
  Right: (app) => (app ? '\x1bOC' : '\x1b[C'), Left: (app) => (app ? '\x1bOD' : '\x1b[D'),
  PgUp: () => '\x1b[5~', PgDn: () => '\x1b[6~', Del: () => '\x1b[3~',
};

function setUpTerminal() {
  term = new Terminal({
    cols: COLS, rows: ROWS, theme: THEME, fontFamily: 'monospace', fontSize: fittingFontSize(), cursorBlink: false,
    cursorStyle: 'block', scrollback: 0, customGlyphs: true, drawBoldTextInBrightColors: false,
  });
  term.open(byId('terminal'));
  window.addEventListener('resize', () => { term.options.fontSize = fittingFontSize(); });
  term.onData(type);
  // Binary data (the terminal's mouse reports) is one byte a character.
  term.onBinary((data) => {
    for (let i = 0; i < data.length; ++i) keys.push(data.charCodeAt(i) & 0xff);
    if (wakeWait) wakeWait();
  });
  for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('click', () => {
      type(BUTTON_KEYS[button.dataset.key](term.modes.applicationCursorKeysMode));
      term.focus();
    });
  }
  byId('download').addEventListener('click', download);
  byId('load').addEventListener('change', (e) => { if (e.target.files[0]) load(e.target.files[0]); });
  byId('copy').addEventListener('click', () => {
    navigator.clipboard.writeText(byId('share-text').textContent)
      .then(() => tell('note', 'The share text is copied.'), () => tell('error', 'The clipboard refused the share text.'));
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

// The player's folder in IndexedDB as Emscripten's IDBFS keeps it: a
// database named after the folder, whose one store holds every file and
// folder by its path as { timestamp, mode, contents }.
const IDB = { version: 21, store: 'FILE_DATA' };

// The folder's entries, read from the glue's start while the program still
// loads, in one transaction; null where they cannot be read (IDBFS then reads
// them itself and says what failed).
const storedFolder = new Promise((resolve) => {
  let request;
  try {
    request = indexedDB.open(HOME, IDB.version);
  } catch {
    resolve(null);
    return;
  }
  request.onupgradeneeded = () => {  // the store as IDBFS makes it, on a first visit
    const store = request.result.objectStoreNames.contains(IDB.store)
      ? request.transaction.objectStore(IDB.store) : request.result.createObjectStore(IDB.store);
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  };
  request.onerror = (e) => { e.preventDefault(); resolve(null); };
  request.onsuccess = () => {
    const db = request.result;
    const done = (entries) => { db.close(); resolve(entries); };
    try {
      const store = db.transaction([IDB.store], 'readonly').objectStore(IDB.store);
      const paths = store.getAllKeys();
      const entries = store.getAll();
      entries.onsuccess = () => done(paths.result.map((path, i) => [path, entries.result[i]]));
      entries.onerror = (e) => { e.preventDefault(); done(null); };
    } catch {
      done(null);
    }
  };
});

// Puts the stored entries in the folder as IDBFS's own read does: in the
// order of their paths (IndexedDB's), each with its mode and time, so that
// its later writes find them unchanged.
function placeFiles(entries) {
  for (const [path, entry] of entries) {
    if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
    else if (FS.isFile(entry.mode)) FS.writeFile(path, entry.contents, { canOwn: true });
    else continue;
    FS.chmod(path, entry.mode);
    FS.utime(path, entry.timestamp, entry.timestamp);
  }
}

// Once the program runs (its memory is there to write files with): the
// folder mounted and the entries read early put in it, or, from another
// IDBFS than the one above, read by IDBFS itself.
async function readFiles() {
  FS.mkdir(HOME);
  FS.mount(IDBFS, {}, HOME);
  const entries = await storedFolder;
  if (entries && IDBFS.DB_VERSION === IDB.version && IDBFS.DB_STORE_NAME === IDB.store) placeFiles(entries);
  else await syncFiles(true);
  performance.mark('zorps-folder');
  // The first start takes the bundled list; later ones bring the player's
  // list up to date with it, keeping the player's words.
  if (!FS.analyzePath(LIST).exists) {
    FS.writeFile(LIST, FS.readFile(BUNDLED));
    dirty = true;
  }
  FS.chdir(HOME);
  ENV.ZORPS_BUNDLED_LIST = BUNDLED;
  ENV.LANG = 'C.UTF-8';
  for (const [param, name] of [['now', 'ZORPS_TEST_NOW'], ['seed', 'ZORPS_TEST_SEED']])
    if (params.has(param)) ENV[name] = params.get(param);
  watchFiles();
  performance.mark('zorps-files');
}

function download() {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([FS.readFile(LIST)], { type: 'application/octet-stream' }));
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

// ---- The game -------------------------------------------------------------

// The game's side of the terminal (src/console/browser/browser.cpp).
const zorps = {
  start() { term.focus(); },
  write(bytes) {
    if (performance.getEntriesByName('zorps-first-write').length === 0) performance.mark('zorps-first-write');
    term.write(bytes);
  },
  wake() { if (wakeWait) wakeWait(); },
  async waitForKeys(ms, into, room) {
    if (performance.getEntriesByName('zorps-first-wait').length === 0) performance.mark('zorps-first-wait');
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
  async end() { await writeThrough(); },
  tell,
};

// What the game waits for before it starts, each a promise.
const pageReady = new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve));
const terminalOpen = pageReady.then(setUpTerminal).then(() => performance.mark('zorps-terminal'));

// One day's game at a time in this browser profile: a second tab refuses.
// The lock is held until the game has ended.
function dailyLock() {
  if (!daily || !navigator.locks) return Promise.resolve();
  return new Promise((granted) => {
    navigator.locks.request(DAILY_LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        pageReady.then(() => {
          tell('error', "The day's game is being played in another tab: it can be played once. Reload when it has ended.");
          setState('refused');
        });
        return undefined;
      }
      granted();
      return new Promise((resolve) => { gameEnded = resolve; });
    });
  });
}

// The program's code is fetched and compiled from the moment this script
// runs, beside xterm.js and zorps.js, and streamed, so that the browser keeps
// the compiled code beside the offline cache's copy for the next start. (A
// server that does not call it application/wasm gets it compiled whole.)
const WASM = 'zorps.wasm';
const compiled = WebAssembly.compileStreaming(fetch(WASM, { credentials: 'same-origin' }))
  .catch(() => fetch(WASM, { credentials: 'same-origin' }).then((r) => r.arrayBuffer()).then(WebAssembly.compile))
  .then((module) => { performance.mark('zorps-compiled'); return module; });

function instantiateWasm(imports, receive) {
  compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
    .catch((error) => pageReady.then(() => tell('error', `The game's program cannot start: ${error}`)));
  return {};
}

const locked = dailyLock();
window.Module = {
  arguments: daily ? ['--daily'] : [],
  zorps,
  instantiateWasm,
  preInit: [() => performance.mark('zorps-program')],
  onRuntimeInitialized: () => performance.mark('zorps-main'),
  preRun: [() => {
    performance.mark('zorps-runtime');
    addRunDependency('zorps-start');
    Promise.all([terminalOpen, locked, readFiles()]).then(() => removeRunDependency('zorps-start'),
      (error) => pageReady.then(() => tell('error', `The game cannot start: ${error}`)));
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
setState('loading');
const program = document.createElement('script');
program.src = 'zorps.js';
document.head.appendChild(program);

if ('serviceWorker' in navigator && location.protocol !== 'file:') navigator.serviceWorker.register('sw.js');
