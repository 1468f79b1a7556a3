// What the game's HTTP clients need from the page beyond emscripten_fetch: the page's own origin, where
// the game server answers, and whether the browser believes it is online, which tells a refused or
// unreachable server from a time limit when a request ends with no status.
mergeInto(LibraryManager.library, {
  orbit_fetch_origin__deps: ['$orbitNewText'],
  orbit_fetch_origin: function () {
    return orbitNewText(location.origin);
  },

  orbit_fetch_online: function () {
    return navigator.onLine === false ? 0 : 1;
  },
});
