// Keeps the game's own files for play without a network; the maker's server's answers always
// come from the network. The version changes with the files (scripts/web.sh writes it).
const VERSION = "lumo-@VERSION@";
const FILES = ["index.html", "page.js", "lumo-kitchen.js", "lumo-kitchen.wasm",
  "lumo-kitchen.data", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png"];
const scope = new URL(self.registration.scope);
const own = new Set(FILES.map((f) => new URL(f, scope).pathname));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(VERSION).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== scope.origin || !own.has(url.pathname)) return;
  event.respondWith(caches.open(VERSION).then((c) => c.match(url.pathname).then((hit) =>
    hit || fetch(event.request).then((answer) => {
      if (answer.ok) c.put(url.pathname, answer.clone());
      return answer;
    }))));
});
