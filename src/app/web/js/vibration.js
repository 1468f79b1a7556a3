// The browser's vibration call, where the device has one (Android browsers; not iOS or desktops).
mergeInto(LibraryManager.library, {
  orbit_vibration_available: function () {
    return typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  orbit_vibrate: function (patternPtr, count) {
    if (typeof navigator.vibrate !== 'function') return 0;
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAP32[(patternPtr >> 2) + i]);
    try {
      return navigator.vibrate(pattern) ? 1 : 0;
    } catch (error) {
      return 0;
    }
  },
});
