// What the browser says about the device: its user agent text and how many touch points its screen has
// (an iPad reports itself as a Mac and is told apart by its touch screen).
mergeInto(LibraryManager.library, {
  // A text in memory the caller owns and frees (the game's libraries hand texts to C++ this way).
  $orbitNewText__deps: ['malloc'],
  $orbitNewText: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },

  orbit_device_user_agent__deps: ['$orbitNewText'],
  orbit_device_user_agent: function () {
    return orbitNewText(navigator.userAgent || '');
  },

  orbit_device_touch_points: function () {
    return navigator.maxTouchPoints | 0;
  },
});
