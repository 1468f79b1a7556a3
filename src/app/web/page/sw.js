// The offline copy of one build of the game. Installing fetches every file of the build into a cache of
// its own, all or nothing; the entry page and the build's files are then answered from that cache, so a
// start with the network off plays, and a page never mixes files of two builds. A newer build installs
// beside this one while it runs and takes over at the next start (the page asks it to, before it loads
// anything); taking over deletes the caches of older builds. Everything else (the game server's API)
// goes to the network untouched.
//
// Files fetched later (the fallback font, which most players never need) are not fetched at install: the
// worker keeps the copy the page fetches, and an install takes over the copy an older build kept (or the
// browser's own cache holds), so a start without a network still has it where it was had before.
'use strict';
var BUILD = /*build-id*/'';
var FILES = /*build-list*/[];
var LATER = /*later-list*/[];
var CACHE = 'orbitsling-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // A content-hashed file never changes, so the copy the page just loaded serves; the others are asked
    // of the server again.
    return cache.addAll(FILES.map(function (name) {
      return new Request(name, { cache: /\.[0-9a-f]{10}\.[a-z]+$/.test(name) ? 'default' : 'no-cache' });
    })).then(function () {
      // Never a reason for the install to fail: a file fetched later is simply absent until then.
      return Promise.all(LATER.map(function (name) {
        return caches.match(name).then(function (kept) {
          return kept || fetch(new Request(name, { cache: 'only-if-cached', mode: 'same-origin' }));
        }).then(function (response) {
          if (response && response.ok) return cache.put(name, response);
        }).catch(function () {});
      }));
    });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('orbitsling-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope).pathname;
  var name = url.pathname.indexOf(scope) === 0 ? url.pathname.slice(scope.length) : null;
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (name === null) return;
  if (LATER.indexOf(name) >= 0) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(name).then(function (hit) {
        return hit || fetch(request).then(function (response) {
          if (response.ok) cache.put(name, response.clone());
          return response;
        });
      });
    }));
    return;
  }
  if (FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) { return hit || fetch(request); });
  }));
});
