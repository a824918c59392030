// Keeps the whole site for offline play. BUILD names this build's copy: a new build's worker
// fetches every file into a new cache before it takes over, then drops the old one, so a page
// never mixes the files of two builds.
'use strict';
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'quorvane-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('quorvane-') && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// Files the page fetches only when needed (the fonts/ folder: the CJK font) are no part of the
// first download, and are kept in this build's copy once fetched.
function keptOnFirstFetch(request) {
  const url = new URL(request.url);
  return url.origin === self.location.origin && url.pathname.includes('/fonts/');
}

// The page and its files come from this build's copy; the query (the game's options) does not
// change which file is served.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(event.request).then(function (response) {
        if (response.ok && keptOnFirstFetch(event.request)) return cache.put(event.request, response.clone()).then(function () { return response; });
        return response;
      });
    });
  }));
});
