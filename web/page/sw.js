// The offline cache of the web edition, for a page that comes from a web
// server: the folder's files are kept at the first visit; each request
// goes to the server first (so a new version shows as soon as it is there)
// and to the cache when there is no network.
"use strict";

const CACHE = "fokorama";
const FILES = [
  "index.html", "fokorama.css", "fonts.js", "fokorama.js", "text.js", "core.js",
  "picture.js", "controls.js", "dialogs.js", "files.js", "app.js", "manifest.webmanifest",
  "icons/fokorama-192.png", "icons/fokorama-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })
        .then((hit) => hit || caches.match("index.html"))));
});
