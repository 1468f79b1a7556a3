// Browsers start sound only after the player touches, clicks or presses a key: the first of those resumes
// the audio context SDL made, and the game can ask whether sound is running yet.
mergeInto(LibraryManager.library, {
  orbit_audio_unlock_on_gesture: function () {
    var resume = function () {
      var sdl = Module['SDL2'];
      if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') {
        sdl.audioContext.resume();
      }
    };
    ['pointerdown', 'touchend', 'keydown', 'click'].forEach(function (type) {
      document.addEventListener(type, resume, { capture: true, passive: true });
    });
  },

  orbit_audio_running: function () {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext && sdl.audioContext.state === 'running' ? 1 : 0;
  },
});
