// The service worker of Deflect's page: it keeps every file of the game in
// one cache, filled when it installs, so the page plays offline after its
// first load. make_site.mjs writes the version and the file list.
const CACHE = 'deflect-__DEFLECT_VERSION__';
const FILES = __DEFLECT_FILES__;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('deflect-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files come from the cache (the page itself for any
// navigation); anything else, such as analytics, goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const lookup = request.mode === 'navigate' ? caches.match('./', { ignoreSearch: true }) : caches.match(request, { ignoreSearch: true });
  event.respondWith(lookup.then((hit) => hit || fetch(request)));
});
