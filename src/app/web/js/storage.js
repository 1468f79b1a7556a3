// Saved games in the browser: a folder of the game's file system kept in IndexedDB. It is read once
// before the game starts, and written back whenever the game has saved and when the page is hidden (a
// phone may end a hidden page without warning). Writes never overlap: one asked for during another runs
// after it.
//
// IndexedDB writes are asynchronous, and a page that is reloaded or closed goes before they end. So when
// the page is hidden the folder is also copied at once into localStorage (a journal; it is synchronous),
// and the copy is dropped once a write begun after it has reached IndexedDB. A journal found at the next
// start is newer than what IndexedDB holds and is laid over it.
mergeInto(LibraryManager.library, {
  $orbitStorage: {
    error: '', writing: false, again: false, mounted: false, folder: '',
    // Journals written by this page are numbered; `journal` is the newest one not yet in IndexedDB.
    stamp: 0, journal: 0,
  },

  $orbitJournalKey: function () {
    return 'orbitsling-journal:' + orbitStorage.folder;
  },

  $orbitJournalWrite__deps: ['$orbitStorage', '$orbitJournalKey', '$FS'],
  $orbitJournalWrite: function () {
    try {
      var files = {};
      FS.readdir(orbitStorage.folder).forEach(function (name) {
        var path = orbitStorage.folder + '/' + name;
        if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) return;
        var bytes = FS.readFile(path);
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        files[name] = btoa(text);
      });
      localStorage.setItem(orbitJournalKey(), JSON.stringify({ files: files }));
      orbitStorage.journal = ++orbitStorage.stamp;
    } catch (error) {
      console.warn('orbitsling: the saved game could not be copied to localStorage before the page went: ' + error);
    }
  },

  // Lays a journal left by the page before over the folder read from IndexedDB. Returns whether there was one.
  $orbitJournalApply__deps: ['$orbitStorage', '$orbitJournalKey', '$FS'],
  $orbitJournalApply: function () {
    var text = null;
    try {
      text = localStorage.getItem(orbitJournalKey());
    } catch (error) {
      return false;
    }
    if (text === null) return false;
    try {
      var files = JSON.parse(text).files;
      Object.keys(files).forEach(function (name) {
        if (name.indexOf('/') !== -1 || name === '.' || name === '..') return;
        var raw = atob(files[name]);
        var bytes = new Uint8Array(raw.length);
        for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
        FS.writeFile(orbitStorage.folder + '/' + name, bytes);
      });
      orbitStorage.journal = ++orbitStorage.stamp;
      return true;
    } catch (error) {
      console.warn('orbitsling: the saved game left in localStorage does not read and is ignored: ' + error);
      try { localStorage.removeItem(orbitJournalKey()); } catch (ignored) {}
      return false;
    }
  },

  orbit_storage_open__deps: ['$orbitStorage', '$FS', '$IDBFS', '$orbitJournalApply', 'orbit_storage_write'],
  orbit_storage_open: function (folderPtr, statePtr) {
    var folder = UTF8ToString(folderPtr);
    orbitStorage.folder = folder;
    var finish = function (error) {
      if (error) orbitStorage.error = String(error && (error.message || error.name) || error);
      if (!error && orbitJournalApply()) _orbit_storage_write();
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

  orbit_storage_write__deps: ['$orbitStorage', '$orbitJournalKey', '$FS'],
  orbit_storage_write: function () {
    if (!orbitStorage.mounted) return;
    if (orbitStorage.writing) {
      orbitStorage.again = true;
      return;
    }
    orbitStorage.writing = true;
    var covers = orbitStorage.stamp;
    FS.syncfs(false, function (error) {
      orbitStorage.writing = false;
      if (error) {
        console.warn('orbitsling: saving to the browser\'s storage failed: ' + error);
      } else if (orbitStorage.journal !== 0 && covers >= orbitStorage.journal) {
        orbitStorage.journal = 0;
        try { localStorage.removeItem(orbitJournalKey()); } catch (ignored) {}
      }
      if (orbitStorage.again) {
        orbitStorage.again = false;
        _orbit_storage_write();
      }
    });
  },

  orbit_storage_on_hidden__deps: ['orbit_storage_write', '$orbitJournalWrite'],
  orbit_storage_on_hidden: function () {
    var save = function (event) {
      if (document.visibilityState === 'hidden' || event.type === 'pagehide') {
        Module['_orbitsling_page_hidden']();
        orbitJournalWrite();
        _orbit_storage_write();
      }
    };
    document.addEventListener('visibilitychange', save);
    window.addEventListener('pagehide', save);
  },
});
