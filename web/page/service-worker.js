// Keeps one build's files for play without the network. The build stamps its version (a hash
// of the files) and their list in here, so a new build is a new worker: it installs its files
// into a cache of its own beside the running one, waits until the page that runs the old build
// holds all of that build's files and says so, then takes over and drops the old cache. A page
// is thus always served one build's files.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "crew-escape-" + VERSION;

self.addEventListener("install", (event) => {
  // Past the browser's HTTP cache, which may still hold the last build's files
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("crew-escape-") && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page under any query string is index.html; /config and the like go to the network
  const file = url.pathname.slice(scope.pathname.length) || "index.html";
  if (!FILES.includes(file)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(file))
    .then((kept) => kept || fetch(request)));
});
