// Fonts fetched after the start: the fallback font for characters the game's own typeface lacks
// (Japanese, Chinese and Korean names). It is a large file that most players never need, so the page
// fetches it only when the game asks, once a line has such characters; the site's service worker keeps it
// for starts without a network. The bytes land in the game's file system where the game opens them.
mergeInto(LibraryManager.library, {
  $orbitFonts: { error: '' },

  // Starts fetching the fallback font into `path`; `statePtr` then reads 1 once it is there and 2 if it
  // could not be had (orbit_fonts_error says why). Returns 0, doing nothing, when this build has no
  // fallback font.
  orbit_fonts_fetch_fallback__deps: ['$orbitFonts', '$FS'],
  orbit_fonts_fetch_fallback: function (pathPtr, statePtr) {
    var url = Module['fallbackFontUrl'];
    if (!url) return 0;
    var path = UTF8ToString(pathPtr);
    HEAP32[statePtr >> 2] = 0;
    fetch(url).then(function (response) {
      if (!response.ok) throw new Error('the server answered ' + response.status + ' for ' + url);
      return response.arrayBuffer();
    }).then(function (buffer) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(buffer));
      HEAP32[statePtr >> 2] = 1;
    }).catch(function (error) {
      orbitFonts.error = String(error && error.message || error);
      HEAP32[statePtr >> 2] = 2;
    });
    return 1;
  },

  orbit_fonts_error__deps: ['$orbitFonts', '$orbitNewText'],
  orbit_fonts_error: function () {
    return orbitNewText(orbitFonts.error);
  },
});
