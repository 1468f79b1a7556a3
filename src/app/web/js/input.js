// The page around the game's canvas: touch is the game's alone (no scrolling, zooming, text selection,
// context menu or pull-to-refresh), and the canvas's pixels follow its size on the page at the device's
// pixel ratio, capped so frames stay quick on very dense screens. Keys reach the game through SDL.
mergeInto(LibraryManager.library, {
  $orbitPage: {
    canvas: null,
    maxPixelRatio: 2,
    fit: function () {
      var canvas = orbitPage.canvas;
      var ratio = Math.min(window.devicePixelRatio || 1, orbitPage.maxPixelRatio);
      var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
    },
  },

  orbit_page_setup__deps: ['$orbitPage'],
  orbit_page_setup: function (maxPixelRatio) {
    var canvas = Module['canvas'];
    orbitPage.canvas = canvas;
    orbitPage.maxPixelRatio = maxPixelRatio;
    var stop = function (event) { event.preventDefault(); };
    // Listeners that cancel must not be passive, or the browser scrolls before asking them.
    var active = { passive: false };
    ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange', 'dblclick'].forEach(
      function (type) { document.addEventListener(type, stop, active); });
    document.addEventListener('touchmove', stop, active);
    document.addEventListener('touchstart', function (event) {
      if (event.target === canvas || event.touches.length > 1) event.preventDefault();
    }, active);
    var fit = function () { orbitPage.fit(); };
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    if (window.ResizeObserver) new ResizeObserver(fit).observe(canvas);
    orbitPage.fit();
  },

  orbit_page_canvas_size__deps: ['$orbitPage'],
  orbit_page_canvas_size: function (widthPtr, heightPtr) {
    orbitPage.fit();
    HEAP32[widthPtr >> 2] = orbitPage.canvas.width;
    HEAP32[heightPtr >> 2] = orbitPage.canvas.height;
  },

  // Marks on the page's performance timeline, for tools that split the start into its steps: "main" (the
  // runtime has started the game's main()), "storage-read", "started" (the first scene is loaded) and
  // "first-frame", each as orbitsling:NAME.
  orbit_page_mark: function (namePtr) {
    if (window.performance && performance.mark) performance.mark('orbitsling:' + UTF8ToString(namePtr));
  },

  orbit_page_first_frame: function () {
    if (window.performance && performance.mark) performance.mark('orbitsling:first-frame');
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  orbit_page_failed: function (textPtr) {
    if (Module['onFailure']) Module['onFailure'](UTF8ToString(textPtr));
  },
});
