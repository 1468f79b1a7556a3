// The phone's on-screen keyboard for the game's text fields. A phone shows its keyboard only for a focused
// text input of the page, so while the game edits a field a hidden input, laid over the field, holds the
// focus and mirrors the field's text. Whatever the player changes in it (typing, a finished composition of
// an input method, deleting, a pasted word) reaches the game as the backspaces and text that turn the
// field's text into the input's; Enter ends the edit, and so does the input losing the focus. Desktop
// browsers type through the same input, so its key events are kept from the game's own key handling.
mergeInto(LibraryManager.library, {
  $orbitKeyboard: {
    input: null,
    wanted: false,   // the game is editing a field
    hiding: false,   // the game ended the edit: the focus leaving is not the player's doing
    composing: false,
    mirrored: '',    // the input's text as the game last had it
    codePoints: function (text) { return Array.from(text); },
    // Hands the game the edits that turn `mirrored` into the input's text.
    send: function () {
      var input = orbitKeyboard.input;
      var before = orbitKeyboard.codePoints(orbitKeyboard.mirrored);
      var after = orbitKeyboard.codePoints(input.value);
      var same = 0;
      while (same < before.length && same < after.length && before[same] === after[same]) same++;
      for (var i = same; i < before.length; i++) _orbitsling_keyboard_key(1);
      var added = after.slice(same).join('');
      if (added.length > 0) {
        var text = stringToNewUTF8(added);
        _orbitsling_keyboard_text(text);
        _free(text);
      }
      orbitKeyboard.mirrored = input.value;
    },
    make: function () {
      var input = document.createElement('input');
      input.type = 'text';
      input.id = 'keyboard';
      input.setAttribute('aria-label', 'Player name');
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      input.setAttribute('inputmode', 'text');
      var own = function (event) { event.stopPropagation(); };
      input.addEventListener('keydown', function (event) {
        event.stopPropagation();
        if (event.isComposing || event.keyCode === 229) return;
        if (event.key === 'Enter') {
          event.preventDefault();
          orbitKeyboard.send();
          _orbitsling_keyboard_key(2);
        }
      });
      input.addEventListener('keypress', own);
      input.addEventListener('keyup', own);
      input.addEventListener('compositionstart', function () { orbitKeyboard.composing = true; });
      input.addEventListener('compositionend', function () {
        orbitKeyboard.composing = false;
        orbitKeyboard.send();
      });
      input.addEventListener('input', function (event) {
        if (orbitKeyboard.composing || event.isComposing) return;
        orbitKeyboard.send();
      });
      input.addEventListener('blur', function () {
        if (orbitKeyboard.hiding || !orbitKeyboard.wanted) return;
        orbitKeyboard.wanted = false;
        orbitKeyboard.composing = false;
        input.classList.remove('editing');
        _orbitsling_keyboard_closed();
      });
      var canvas = Module['canvas'];
      // A click on the game keeps the focus in the input: the game itself decides whether it ends the edit.
      canvas.addEventListener('mousedown', function (event) {
        if (orbitKeyboard.wanted) event.preventDefault();
      });
      // Some phones show the keyboard only for a focus given while a touch is handled.
      canvas.addEventListener('touchend', function () {
        if (orbitKeyboard.wanted && document.activeElement !== input) input.focus({ preventScroll: true });
      });
      document.body.appendChild(input);
      orbitKeyboard.input = input;
    },
  },

  orbit_keyboard_show__deps: ['$orbitKeyboard', '$stringToNewUTF8', 'free', 'orbitsling_keyboard_key',
    'orbitsling_keyboard_text', 'orbitsling_keyboard_closed'],
  // The game edits a field holding `textPtr`, at (x, y, width, height) in drawing pixels from the bottom
  // left of the canvas. Called every frame of the edit, so the input follows the field and its text.
  orbit_keyboard_show: function (textPtr, x, y, width, height) {
    if (!orbitKeyboard.input) orbitKeyboard.make();
    var input = orbitKeyboard.input;
    var canvas = Module['canvas'];
    var box = canvas.getBoundingClientRect();
    var scaleX = canvas.width > 0 ? box.width / canvas.width : 1;
    var scaleY = canvas.height > 0 ? box.height / canvas.height : 1;
    input.style.left = (box.left + x * scaleX) + 'px';
    input.style.top = (box.top + (canvas.height - y - height) * scaleY) + 'px';
    input.style.width = Math.max(1, width * scaleX) + 'px';
    input.style.height = Math.max(1, height * scaleY) + 'px';
    var text = UTF8ToString(textPtr);
    if (!orbitKeyboard.composing && (text !== orbitKeyboard.mirrored || input.value !== text)) {
      input.value = text;
      orbitKeyboard.mirrored = text;
      input.setSelectionRange(text.length, text.length);
    }
    if (!orbitKeyboard.wanted) {
      orbitKeyboard.wanted = true;
      input.classList.add('editing');
      input.focus({ preventScroll: true });
    }
  },

  orbit_keyboard_hide__deps: ['$orbitKeyboard'],
  // The game's edit has ended: the input gives up the focus, which puts the phone's keyboard away.
  orbit_keyboard_hide: function () {
    var input = orbitKeyboard.input;
    if (!input || !orbitKeyboard.wanted) return;
    orbitKeyboard.wanted = false;
    orbitKeyboard.composing = false;
    orbitKeyboard.hiding = true;
    input.blur();
    orbitKeyboard.hiding = false;
    input.classList.remove('editing');
    if (document.activeElement === document.body) Module['canvas'].focus({ preventScroll: true });
  },
});
