// The page around the game: the canvas kept at 4:3 and as large as fits,
// full screen, the line for what the game says, and the saved files'
// export and import. The game itself is gemdraw.js (platform/canvas.js).
'use strict';

var Module = (function() {
  var game = document.getElementById('game');
  var canvas = document.getElementById('screen');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');

  function say(text) { status.textContent = text; }

  function fit() {
    var full = document.fullscreenElement === game;
    var w = window.innerWidth, h = window.innerHeight - (full ? 0 : bar.offsetHeight);
    var width = Math.max(320, Math.min(w, h * 4 / 3));
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function() {
    fit();
    // In full screen Esc goes to the game too (held down, it leaves).
    if (document.fullscreenElement && navigator.keyboard && navigator.keyboard.lock)
      navigator.keyboard.lock(['Escape']).catch(function() {});
  });
  fit();

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (game.requestFullscreen) game.requestFullscreen().catch(function() {});
    canvas.focus();
  }
  document.getElementById('full').addEventListener('click', toggleFullScreen);

  // Buttons hand the keys back to the game once clicked.
  bar.addEventListener('click', function(e) { if (e.target.tagName === 'BUTTON') canvas.focus(); });

  document.getElementById('export').addEventListener('click', function() {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Module.gemWeb.exportFiles()], {type: 'application/json'}));
    link.download = 'gemdraw-saved-files.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
  });

  var picker = document.getElementById('import');
  picker.addEventListener('change', function() {
    var file = picker.files[0];
    picker.value = '';
    if (!file) return;
    file.text().then(function(text) {
      if (!confirm('Replace the stake, the rules and the statistics kept here with those of ' + file.name + '?')) return;
      try {
        var n = Module.gemWeb.importFiles(text);
        say('Imported ' + n + ' file' + (n === 1 ? '' : 's') + '; the game starts again with them.');
        location.reload();
      } catch (e) {
        say('Nothing imported: ' + e.message + '.');
      }
    });
  });

  // After the game has ended on leaving, a page brought back from the cache starts afresh.
  window.addEventListener('pageshow', function(e) { if (e.persisted) location.reload(); });

  // index.html?--seed=7&-N: what a link may ask of the game (the game takes only ways to play).
  var args = location.search ? location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent) : [];

  canvas.focus();
  var m = {
    canvas: canvas,
    arguments: args,
    print: function(text) { console.log(text); },
    printErr: function(text) {
      console.warn(text);
      say(text);
    },
    toggleFullScreen: toggleFullScreen,
    onGameEnded: function() { say('The game has ended: load the page again to play.'); },
    onStorageProblem: function(why) { say('Your files cannot be kept: ' + why + '.'); },
  };
  // The single-file page carries the program inside itself.
  if (typeof gemWasmBase64 === 'string') {
    var raw = atob(gemWasmBase64), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    m.wasmBinary = bytes;
  }
  return m;
})();
