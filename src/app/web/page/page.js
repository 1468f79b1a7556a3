// Starts the game on the page: a build the service worker is waiting to bring in replaces the running one
// first (so a start never mixes two builds), then the game's script loads. Once the first frame has run,
// window.orbitsling lets tests and tools read the game: state() is the headless runner's JSON state dump,
// frames() the frames run so far, ready a promise of the first frame.
(function () {
  'use strict';
  // Filled in when the site is packaged: the content-hashed names of the build's files.
  var files = /*build-files*/{};
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });

  function show(text, failed) {
    status.textContent = text;
    status.className = failed ? 'failed' : '';
  }

  window.Module = {
    canvas: canvas,
    locateFile: function (name) { return files[name] || name; },
    // Fetched only when the game asks for it (see js/fonts.js); absent from a site packaged without it.
    fallbackFontUrl: files['fallback-font'] || null,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onFirstFrame: function () {
      status.className = 'hidden';
      window.orbitsling = {
        state: function () { return Module.UTF8ToString(Module._orbitsling_state()); },
        frames: function () { return Module._orbitsling_frames(); },
        ready: ready,
      };
      resolveReady();
    },
    onFailure: function (text) { show(text, true); },
    onAbort: function (what) { show('Orbitsling stopped: ' + what, true); },
  };
  // Readable before the first frame too, so a caller can wait on ready.
  window.orbitsling = { ready: ready, state: function () { return ''; }, frames: function () { return 0; } };

  function startGame() {
    var script = document.createElement('script');
    script.src = files['orbitsling.js'];
    script.onerror = function () { show('The game could not be loaded. Check the connection and reload.', true); };
    document.body.appendChild(script);
  }

  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    startGame();
    return;
  }
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    // Looks for a newer build now rather than whenever the browser gets round to it: it installs beside
    // this one while the game plays, and takes over at the next start.
    registration.update().catch(function () {});
    if (registration.waiting && navigator.serviceWorker.controller) {
      // A newer build is ready: bring it in and start again from it, before any of this one loads.
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      registration.waiting.postMessage('take-over');
      return;
    }
    startGame();
  }, function (error) {
    console.info('orbitsling: no offline copy (' + error + ')');
    startGame();
  });
})();
