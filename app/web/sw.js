// The browser build's offline cache (tools/web-site.mjs writes the version and file list in).
//
// One cache per version, named after a digest of the files' contents. A new version's worker
// fills its own cache with every file before it may take over, and each worker answers only from
// its own cache, so a page is always served one version whole, never a mix. A new worker waits
// until the page asks it to take over (the player tapped "A new version is ready — tap to
// reload"); then the old caches go.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'beachblend-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // From the network, not the HTTP cache: the files must be this version's.
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('beachblend-') && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Any address of the page (?seed=..., #run=...) is the page.
    const key = request.mode === 'navigate' ? './' : request;
    const hit = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    return hit || fetch(request);
  })());
});
