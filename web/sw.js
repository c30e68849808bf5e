// SPDX-License-Identifier: MIT
// Keeps the page's own files so that it starts without the network, and
// answers from that copy. Only the page's origin is asked.
'use strict';
const CACHE = 'zorps-@ZORPS_WEB_VERSION@';
const FILES = ['./', 'index.html', 'glue.js', 'page.css', 'xterm.js', 'xterm.css', 'zorps.js', 'zorps.wasm',
  'manifest.webmanifest', 'icon.svg'];

// Each file is asked of the server again (not of the HTTP cache), so that a
// new version's copy is whole and new.
self.addEventListener('install', (event) => {
  const fresh = FILES.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's files come from the copy: it starts as fast offline as online,
// and the browser keeps the program's compiled code beside the copy. A new
// version (a new sw.js, which the browser looks for a while after each load)
// brings a new copy, which the next load uses. Anything else is asked of the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
