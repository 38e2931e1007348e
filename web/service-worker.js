// The service worker of the web build (installed by web/site/page.js once the game has
// started): it keeps the build in a cache of its own, so that the game starts offline after
// the first visit, and takes a new build when the site serves one. The build step
// (web/ServiceWorker.cmake) fills BUILD with a version, a hash over the site's files, and
// each file's SHA-256; a new build is a new version and so a new worker, which the browser
// finds when it loads the page. The saved profile lives in IndexedDB, which no cache touches.
'use strict';

const BUILD = @YANDREL_BUILD@;
const PREFIX = 'yandrel-';
const CACHE = PREFIX + BUILD.version;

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

// Older builds' caches go; other caches of the site are not ours to touch.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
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
  if (!Object.prototype.hasOwnProperty.call(BUILD.files, name)) return;
  event.respondWith((async () => {
    const cached = await caches.open(CACHE).then((cache) => cache.match(urlOf(name)));
    return cached || fetch(request);
  })());
});
