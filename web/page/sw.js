// The service worker of Deflect's page: it keeps every file of the game in
// one cache named for the version, filled when it installs, so the page
// plays offline after its first load. make_site.mjs writes the version and
// the file list; the game's own files carry a hash of their bytes in their
// names, so a cached one is never stale.
//
// The page itself comes from the network first (the cached copy when the
// network fails or is slow), so a reload after a deploy runs the new
// version. A new worker takes over at once, removes older caches and tells
// the open pages its version (they offer to reload when it is not theirs).
const VERSION = '__DEFLECT_VERSION__';
const CACHE = 'deflect-' + VERSION;
const FILES = __DEFLECT_FILES__;
const kPageTimeoutMs = 4000;

// Files named for their bytes are the same wherever they come from, so the
// browser's HTTP cache may give them (the page has just fetched them: a first
// visit moves them once). Every other file comes from the server itself
// ('reload'), never from the HTTP cache, which may hold an older one.
const kHashed = /(^|\/)deflect\.[0-9a-f]{12}\.(js|wasm|data|ogg)$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: kHashed.test(file) ? 'default' : 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('deflect-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim())
      .then(() => self.clients.matchAll({ type: 'window' }))
      .then((pages) => pages.forEach((page) => page.postMessage({ type: 'activated', version: VERSION }))));
});

function Page(request) {
  const cached = () => caches.match('./', { cacheName: CACHE });
  const network = fetch(request);
  const slow = new Promise((done) => setTimeout(done, kPageTimeoutMs)).then(cached);
  return Promise.race([network.catch(cached), slow.then((hit) => hit || network)])
    .then((response) => response || network);
}

// The game's own files come from the cache; anything else, such as
// analytics, goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(Page(request));
    return;
  }
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)));
});
