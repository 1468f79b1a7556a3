// Saved games in the browser: a folder of the game's file system kept in IndexedDB. It is read once
// before the game starts, and written back whenever the game has saved and when the page is hidden (a
// phone may end a hidden page without warning). Writes never overlap: one asked for during another runs
// after it.
mergeInto(LibraryManager.library, {
  $orbitStorage: { error: '', writing: false, again: false, mounted: false },

  orbit_storage_open__deps: ['$orbitStorage', '$FS', '$IDBFS'],
  orbit_storage_open: function (folderPtr, statePtr) {
    var folder = UTF8ToString(folderPtr);
    var finish = function (error) {
      if (error) orbitStorage.error = String(error && (error.message || error.name) || error);
      HEAP32[statePtr >> 2] = error ? 2 : 1;
    };
    try {
      if (!window.indexedDB) throw new Error('this browser has no IndexedDB');
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
      orbitStorage.mounted = true;
    } catch (error) {
      finish(error);
      return;
    }
    FS.syncfs(true, finish);
  },

  orbit_storage_error__deps: ['$orbitStorage', '$orbitNewText'],
  orbit_storage_error: function () {
    return orbitNewText(orbitStorage.error);
  },

  orbit_storage_write__deps: ['$orbitStorage', '$FS'],
  orbit_storage_write: function () {
    if (!orbitStorage.mounted) return;
    if (orbitStorage.writing) {
      orbitStorage.again = true;
      return;
    }
    orbitStorage.writing = true;
    FS.syncfs(false, function (error) {
      orbitStorage.writing = false;
      if (error) console.warn('orbitsling: saving to the browser\'s storage failed: ' + error);
      if (orbitStorage.again) {
        orbitStorage.again = false;
        _orbit_storage_write();
      }
    });
  },

  orbit_storage_on_hidden__deps: ['orbit_storage_write'],
  orbit_storage_on_hidden: function () {
    var save = function (event) {
      if (document.visibilityState === 'hidden' || event.type === 'pagehide') {
        Module['_orbitsling_page_hidden']();
        _orbit_storage_write();
      }
    };
    document.addEventListener('visibilitychange', save);
    window.addEventListener('pagehide', save);
  },
});
