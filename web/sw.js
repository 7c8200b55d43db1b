// The page's service worker: keeps one whole build in the cache and serves it without a network.
// The build writes VERSION (a hash of the file list below) and FILES (name: [size, SHA-256]) in;
// a new build is a new worker, which fetches and checks every file into a cache of its own while
// the old one serves on, and takes over only when the page asks (between matches) or once no page
// of the old one is open. The saves live in IndexedDB: nothing here touches them.
'use strict';

const VERSION = '@THRONG_VERSION@';
const FILES = @THRONG_FILES@;
const SCOPE = self.registration.scope;
const SCOPE_PATH = new URL(SCOPE).pathname;
// Caches are per origin: builds served from other paths of the same server keep theirs.
const PREFIX = 'throng ' + SCOPE + ' ';
const CACHE = PREFIX + VERSION;
const TYPES = {
  html: 'text/html; charset=utf-8', js: 'text/javascript; charset=utf-8', wasm: 'application/wasm',
  data: 'application/octet-stream', png: 'image/png', webmanifest: 'application/manifest+json',
};

const has = (name) => Object.prototype.hasOwnProperty.call(FILES, name);
const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// One file, checked against the build's size and hash: a server that is half-way through a deploy
// (or a proxy with an old copy) must not leave a mixed build in the cache.
async function fetchChecked(name) {
  const [size, sha256] = FILES[name];
  const response = await fetch(new URL(name, SCOPE).href, { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  if (body.byteLength !== size || hex(await crypto.subtle.digest('SHA-256', body)) !== sha256)
    throw new Error(`${name} is not the file of this version (the server has another build)`);
  const type = TYPES[name.slice(name.lastIndexOf('.') + 1)] || 'application/octet-stream';
  return new Response(body, { headers: { 'Content-Type': type } });
}

async function tellPages(message) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  for (const page of pages) page.postMessage(message);
}

async function install() {
  try {
    const responses = await Promise.all(Object.keys(FILES).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CACHE);
    for (const [name, response] of responses) await cache.put(new URL(name, SCOPE).href, response);
  } catch (error) {
    // A full or refused cache, or a download cut off: no half version stays behind, the old one
    // (if any) serves on, and the pages hear why.
    await caches.delete(CACHE).catch(() => {});
    await tellPages({ type: 'throng-install-failed', version: VERSION, reason: String(error && error.message || error) })
      .catch(() => {});
    throw error;
  }
}

async function activate() {
  for (const key of await caches.keys())
    if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
  await self.clients.claim();
}

self.addEventListener('install', (event) => event.waitUntil(install()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));
self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'throng-update') self.skipWaiting();
});

// The build's own files from the cache; anything else (and a cache that has gone) from the network.
async function fromCache(request, name) {
  try {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(new URL(name, SCOPE).href);
    if (hit) return hit;
  } catch (error) {
    // Refused or evicted storage: the network below.
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  // The query (?demo, ?seed=3) is the game's; the fragment never reaches here.
  let name;
  try {
    name = decodeURIComponent(new URL(request.url).pathname.slice(SCOPE_PATH.length));
  } catch (error) {
    return;
  }
  if (name === '') name = 'index.html';
  if (!has(name)) return;
  event.respondWith(fromCache(request, name));
});
