// SPDX-License-Identifier: MIT
// Keeps the page's own files so that it starts without the network: every
// request is answered from the network when there is one (and the copy kept
// up to date), from the copy otherwise. Only the page's origin is asked.
'use strict';
const CACHE = 'zorps-@ZORPS_WEB_VERSION@';
const FILES = ['./', 'index.html', 'glue.js', 'page.css', 'xterm.js', 'xterm.css', 'zorps.js', 'zorps.wasm',
  'zorps.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(fetch(event.request)
    .then((response) => {
      const copy = response.clone();
      if (response.ok) caches.open(CACHE).then((cache) => cache.put(event.request, copy));
      return response;
    })
    .catch(() => caches.match(event.request, { ignoreSearch: true })));
});
