// The service worker of the web build (installed by web/site/page.js once the game has
// started): it keeps the build in a cache of its own, so that the game starts offline after
// the first visit, and takes a new build when the site serves one. The build step
// (web/ServiceWorker.cmake) fills BUILD with a version, a hash over the site's files, and
// each file's SHA-256; a new build is a new version and so a new worker, which the browser
// finds when it loads the page. The saved profile lives in IndexedDB, which no cache touches.
//
// The content packs of the levels and comics (BUILD.packs, named by a hash of their bytes) are
// not part of the install: the game fetches each when the story is about to need it, and once
// the worker is active it fetches the rest one after another at low priority, so that the
// installed app plays the whole story offline once they are in. They live in a cache of their
// own that outlasts builds: a pack that a new build leaves unchanged keeps its name and is not
// fetched again; packs no build names any more go when a build is activated.
'use strict';

const BUILD = @YANDREL_BUILD@;
const PREFIX = 'yandrel-';
const CACHE = PREFIX + BUILD.version;
const PACKS = PREFIX + 'packs';

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
const urlOf = (name) => new URL(name, self.registration.scope).href;

// One file of this build, checked against its hash: first revalidated with the server (the
// page loaded the same files a moment ago, so usually nothing is sent again), then once more
// past the HTTP cache. A site that serves other bytes (a build half copied onto the server)
// fails the install, and the browser tries again on a later visit; the worker before keeps
// serving its own build in the meantime.
async function fetchOfThisBuild(name) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(new Request(urlOf(name), { cache }));
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) === BUILD.files[name]) {
      return new Response(bytes, { headers: {
        'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
        'Content-Length': String(bytes.byteLength),
      } });
    }
  }
  throw new Error(name + ' on the server is not the one of build ' + BUILD.version);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(CACHE);
      const names = Object.keys(BUILD.files);
      const responses = await Promise.all(names.map(fetchOfThisBuild));
      await Promise.all(names.map((name, i) => cache.put(urlOf(name), responses[i])));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    // The new build takes over at once; a page still loading the old one reloads (page.js).
    await self.skipWaiting();
  })());
});

// A pack from the packs cache, or fetched and kept there. A pack's name is its hash, so any
// copy of that name is the right one.
async function packOf(name, priority) {
  const cache = await caches.open(PACKS);
  const cached = await cache.match(urlOf(name));
  if (cached) return cached;
  const response = await fetch(new Request(urlOf(name), { priority }));
  if (response.ok) await cache.put(urlOf(name), response.clone());
  return response;
}

// Every pack of the build that is not kept yet, one at a time, after the game has started.
async function fetchPacksInBackground() {
  for (const name of BUILD.packs) {
    try {
      await packOf(name, 'low');
    } catch (error) {
      return;  // offline: the game fetches what it needs itself, and the next start goes on
    }
  }
}

// Older builds' caches go, and packs this build no longer names; other caches of the site are
// not ours to touch.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(PREFIX) && key !== CACHE && key !== PACKS) await caches.delete(key);
    }
    const packs = await caches.open(PACKS);
    const wanted = new Set(BUILD.packs.map(urlOf));
    for (const request of await packs.keys()) {
      if (!wanted.has(request.url)) await packs.delete(request);
    }
    await self.clients.claim();
  })());
  fetchPacksInBackground();
});

// A page of this build asks for the background fetch on every start, so that a fetch cut off
// by going offline goes on at the next visit.
self.addEventListener('message', (event) => {
  if (event.data === 'fetch-packs') event.waitUntil(fetchPacksInBackground());
});

// The build's files come from the cache (the page with any parameters is index.html);
// everything else (a developer's test page at /test/, other sites) goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name;
  try {
    name = decodeURIComponent(url.pathname.substring(scope.pathname.length)) || 'index.html';
  } catch (error) {
    return;
  }
  if (BUILD.packs.includes(name)) {
    event.respondWith(packOf(name, request.priority || 'high'));
    return;
  }
  if (!Object.prototype.hasOwnProperty.call(BUILD.files, name)) return;
  event.respondWith((async () => {
    const cached = await caches.open(CACHE).then((cache) => cache.match(urlOf(name)));
    return cached || fetch(request);
  })());
});
