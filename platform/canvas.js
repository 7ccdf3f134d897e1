// The browser half of the canvas back end (platform/canvas.cpp), linked in
// with --js-library. The program sleeps in gem_web_wait (through ASYNCIFY)
// and wakes the moment a key arrives; a look for keys only lets the page run
// once, through a message channel (a zero timeout would wait 4 ms or more).
//
// The player's files live in the program's folder in memory. Each wait
// copies what changed to local storage (a few small files), and leaving the
// page (pagehide) winds the game down as closing its window does, so that
// it saves the stake, before the last copy.

mergeInto(LibraryManager.library, {
  $GemWeb__postset: 'Module["gemWeb"] = GemWeb;',
  $GemWeb: {
    prefix: 'gemdraw/',
    keys: [],        // key presses not yet taken: [key, code, modifiers]
    left: false,     // the player left the page: every wait ends the game
    running: false,  // the program has started and not ended
    wake: null,      // resumes the sleeping program
    timer: null,
    port: null,
    waitingForKey: false,  // asleep, the program waiting for a key without limit
    context: null,
    image: null,
    audio: null,
    gain: null,
    oscillator: null,
    signatures: {},  // name -> what the copy in local storage was made from
    keepFiles: true, // false once an import replaced them: nothing is copied over it
    storageProblem: '',
    // Measuring: when the last key was pressed, and how long each key took
    // to its frame (drawn, and shown by the browser's next painting).
    keyTime: 0,
    keyToDraw: [],
    keyToFrame: [],
    frames: 0,
    firstFrameMs: 0,  // since the page started loading

    start: function() {
      var canvas = Module['canvas'];
      GemWeb.context = canvas.getContext('2d', {alpha: false});
      var channel = new MessageChannel();
      channel.port1.onmessage = function() { GemWeb.wakeNow(); };
      GemWeb.port = channel.port2;
      window.addEventListener('keydown', GemWeb.onKeyDown, true);
      window.addEventListener('pointerdown', GemWeb.startAudio, true);
      window.addEventListener('pagehide', GemWeb.onPageHide);
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') GemWeb.copyFiles();
      });
      GemWeb.running = true;
      GemWeb.loadFiles();
    },

    // The keys the browser keeps: full screen, its tools, and the system's
    // own chords. Every other key goes to the game and nowhere else.
    browserKeeps: function(e) {
      return e.key === 'F11' || e.key === 'F12' || e.metaKey ||
             (e.ctrlKey && e.shiftKey && /^Key[IJC]$/.test(e.code));
    },

    onKeyDown: function(e) {
      if (e.isComposing || e.keyCode === 229) return;
      if (e.altKey && e.key === 'Enter') {
        e.preventDefault();
        if (Module['toggleFullScreen']) Module['toggleFullScreen']();
        return;
      }
      if (GemWeb.browserKeeps(e)) return GemWeb.startAudio();
      var t = e.target;
      if (t && t !== document.body && t !== Module['canvas'] && /^(INPUT|TEXTAREA|SELECT|BUTTON|A)$/.test(t.tagName)) return;
      e.preventDefault();
      if (!GemWeb.running) return;
      var alt = e.altKey && !(e.getModifierState && e.getModifierState('AltGraph'));
      if (GemWeb.keys.length < 64) GemWeb.keys.push([e.key, e.code, (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (alt ? 4 : 0)]);
      GemWeb.keyTime = e.timeStamp || performance.now();
      GemWeb.wakeNow();
      // Making the audio takes a while: after the key's frame is on the screen.
      if (GemWeb.audio) GemWeb.startAudio();
      else requestAnimationFrame(function() { setTimeout(GemWeb.startAudio, 0); });
    },

    sleep: function(ms, forKey, wakeUp) {
      GemWeb.copyFiles();
      GemWeb.wake = wakeUp;
      GemWeb.waitingForKey = forKey;
      if (ms === 0 || GemWeb.keys.length || GemWeb.left) GemWeb.port.postMessage(0);
      else if (ms > 0) GemWeb.timer = setTimeout(GemWeb.wakeNow, ms);
    },

    wakeNow: function() {
      var wakeUp = GemWeb.wake;
      if (!wakeUp) return;
      GemWeb.wake = null;
      GemWeb.waitingForKey = false;
      if (GemWeb.timer !== null) {
        clearTimeout(GemWeb.timer);
        GemWeb.timer = null;
      }
      wakeUp();
    },

    onPageHide: function() {
      if (!GemWeb.keepFiles) return;
      // Runs the game's wind-down to its end here: it quits as from a closed
      // window, saving the rules and the stake, and never sleeps again.
      GemWeb.left = true;
      GemWeb.wakeNow();
      GemWeb.copyFiles();
    },

    startAudio: function() {
      if (!GemWeb.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
          var a = new Context();
          var oscillator = a.createOscillator();
          var gain = a.createGain();
          oscillator.type = 'square';
          gain.gain.value = 0;
          oscillator.connect(gain);
          gain.connect(a.destination);
          oscillator.start();
          GemWeb.audio = a;
          GemWeb.gain = gain;
          GemWeb.oscillator = oscillator;
        } catch (e) {
          return;
        }
      }
      if (GemWeb.audio.state === 'suspended') GemWeb.audio.resume();
    },

    tone: function(hz) {
      var a = GemWeb.audio;
      if (!a) return;
      var t = a.currentTime;
      if (hz > 0 && hz < a.sampleRate / 2) {
        GemWeb.oscillator.frequency.setValueAtTime(hz, t);
        GemWeb.gain.gain.setValueAtTime(0.12, t);  // the window's volume: a speaker, not an alarm
      } else {
        GemWeb.gain.gain.setValueAtTime(0, t);
      }
    },

    // A name the page keeps: plain, in the program's own folder.
    keptName: function(name) {
      return /^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/.test(name) && name.indexOf('.tmp') < 0;
    },

    bytesToText: function(bytes) {
      var s = '';
      for (var i = 0; i < bytes.length; i += 8192)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return s;
    },

    textToBytes: function(s) {
      var bytes = new Uint8Array(s.length);
      for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i) & 0xFF;
      return bytes;
    },

    signature: function(st) { return st.ino + ':' + st.mtime.getTime() + ':' + st.size; },

    storage: function() {
      try {
        return window.localStorage;
      } catch (e) {
        return null;
      }
    },

    reportStorage: function(why) {
      if (GemWeb.storageProblem) return;
      GemWeb.storageProblem = why;
      if (Module['onStorageProblem']) Module['onStorageProblem'](why);
    },

    // The saved files as local storage holds them: name -> bytes as a string.
    storedFiles: function() {
      var store = GemWeb.storage(), files = {};
      if (!store) return files;
      for (var i = 0; i < store.length; ++i) {
        var key = store.key(i);
        if (key.indexOf(GemWeb.prefix) !== 0) continue;
        var name = key.slice(GemWeb.prefix.length);
        if (GemWeb.keptName(name)) files[name] = store.getItem(key);
      }
      return files;
    },

    loadFiles: function() {
      if (!GemWeb.storage()) {
        GemWeb.reportStorage('this browser keeps no files for the page: the stake is lost when it closes');
        return;
      }
      var dir = FS.cwd(), files = GemWeb.storedFiles();
      for (var name in files) {
        var path = dir + '/' + name;
        FS.writeFile(path, GemWeb.textToBytes(files[name]));
        GemWeb.signatures[name] = GemWeb.signature(FS.stat(path));
      }
    },

    copyFiles: function() {
      var store = GemWeb.storage();
      if (!store || !GemWeb.keepFiles) return;
      var dir = FS.cwd(), seen = {};
      var names;
      try {
        names = FS.readdir(dir);
      } catch (e) {
        return;
      }
      for (var i = 0; i < names.length; ++i) {
        var name = names[i];
        if (!GemWeb.keptName(name)) continue;
        var st = FS.stat(dir + '/' + name);
        if (!FS.isFile(st.mode)) continue;
        seen[name] = true;
        var sig = GemWeb.signature(st);
        if (GemWeb.signatures[name] === sig) continue;
        try {
          store.setItem(GemWeb.prefix + name, GemWeb.bytesToText(FS.readFile(dir + '/' + name)));
          GemWeb.signatures[name] = sig;
        } catch (e) {
          GemWeb.reportStorage('the browser would not keep ' + name + ' (' + e.name + ')');
        }
      }
      for (var old in GemWeb.signatures) {
        if (seen[old]) continue;
        store.removeItem(GemWeb.prefix + old);
        delete GemWeb.signatures[old];
      }
    },

    // The saved files as one text to download: JSON, each file in base64.
    exportFiles: function() {
      if (GemWeb.running) GemWeb.copyFiles();
      var files = GemWeb.storedFiles(), out = {};
      for (var name in files) out[name] = btoa(files[name]);
      return JSON.stringify({format: 'gemdraw-saved-files', version: 1, files: out}, null, 1);
    },

    // Replaces the saved files with those of an export; the page loads
    // again to read them. Returns the number of files, or throws with why.
    importFiles: function(text) {
      var o = JSON.parse(text);
      if (!o || o.format !== 'gemdraw-saved-files' || o.version !== 1 || typeof o.files !== 'object')
        throw new Error('this is not a file of saved Marsh Gem files');
      var taken = {}, count = 0, total = 0;
      for (var name in o.files) {
        if (!GemWeb.keptName(name)) throw new Error('a file in it has a name the game does not use: ' + name);
        var data = o.files[name];
        if (typeof data !== 'string' || !/^[A-Za-z0-9+/]*={0,2}$/.test(data)) throw new Error(name + ' is damaged');
        var bytes = atob(data);
        total += bytes.length;
        if (bytes.length > 1048576 || total > 4194304) throw new Error('the files are too large');
        taken[name] = bytes;
        ++count;
      }
      var store = GemWeb.storage();
      if (!store) throw new Error('this browser keeps no files for the page');
      GemWeb.keepFiles = false;
      var old = GemWeb.storedFiles();
      for (var gone in old) store.removeItem(GemWeb.prefix + gone);
      for (var keep in taken) store.setItem(GemWeb.prefix + keep, taken[keep]);
      return count;
    },
  },

  gem_web_start__deps: ['$GemWeb'],
  gem_web_start: function() { GemWeb.start(); },

  gem_web_present__deps: ['$GemWeb'],
  gem_web_present: function(rgba, width, height) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      GemWeb.image = null;
    }
    if (!GemWeb.image) GemWeb.image = GemWeb.context.createImageData(width, height);
    GemWeb.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    GemWeb.context.putImageData(GemWeb.image, 0, 0);
    if (++GemWeb.frames === 1) GemWeb.firstFrameMs = performance.now();
    if (GemWeb.keyTime) {
      var pressed = GemWeb.keyTime;
      GemWeb.keyTime = 0;
      GemWeb.keyToDraw.push(performance.now() - pressed);
      requestAnimationFrame(function() {
        setTimeout(function() { GemWeb.keyToFrame.push(performance.now() - pressed); }, 0);
      });
    }
  },

  gem_web_wait__deps: ['$GemWeb'],
  gem_web_wait: function(timeoutMs, forKey) {
    return Asyncify.handleSleep(function(wakeUp) { GemWeb.sleep(timeoutMs, forKey !== 0, wakeUp); });
  },

  gem_web_next_key__deps: ['$GemWeb'],
  gem_web_next_key: function(key, keySize, code, codeSize) {
    var k = GemWeb.keys.shift();
    if (!k) return 0;
    stringToUTF8(k[0], key, keySize);
    stringToUTF8(k[1], code, codeSize);
    return 1 + k[2];
  },

  gem_web_left__deps: ['$GemWeb'],
  gem_web_left: function() { return GemWeb.left ? 1 : 0; },

  gem_web_tone__deps: ['$GemWeb'],
  gem_web_tone: function(hz) { GemWeb.tone(hz); },

  gem_web_offer: function(name, text, length) {
    try {
      var blob = new Blob([HEAPU8.slice(text, text + length)], {type: 'text/plain;charset=utf-8'});
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = UTF8ToString(name);
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  gem_web_ended__deps: ['$GemWeb'],
  gem_web_ended: function() {
    GemWeb.tone(0);
    GemWeb.copyFiles();
    GemWeb.running = false;
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
});
