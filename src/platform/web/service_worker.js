// The page's service worker: it keeps the page's own files in the browser, so that once the page
// has been loaded it plays with the network cut, and a browser can install it as an app. It
// answers from what it keeps first (the files of one release never change), and leaves every
// other request to the network as usual. The cache's name carries the release and a digest of
// the files (tools/page_worker.mjs puts both in at build time): a new release, or a new build,
// is a new worker, which keeps its own files and then drops the old ones.
const kRelease = '%RELEASE%';
const kFiles = %FILES%;

// The folder the page is in. Two releases of the page in two folders of one site share the
// site's caches, so each keeps to the caches of its own folder.
const kScope = self.registration.scope;
const kCache = `numenhold ${kRelease} ${kScope}`;
const isOurs = (name) => name.startsWith('numenhold ') && name.endsWith(` ${kScope}`);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // From the server, not from the browser's own cache, which may hold the last release's
    // files; a server that says they have not changed sends nothing again.
    await cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })));
    // A page loads all its files at once, so one that is open has them all already: the new
    // files may take over at once.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache && isOurs(name)) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(kScope)) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The page's address may carry a query (?state=N for tests); the files have none. The
    // folder's address and index.html are the same page.
    const path = new URL(request.url).pathname;
    const kept = await cache.match(request, { ignoreSearch: true }) ??
      (path.endsWith('/index.html') ? await cache.match('./') : undefined);
    return kept ?? fetch(request);
  })());
});
