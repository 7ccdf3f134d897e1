// The game in headless chromium: the canvas shows, pixel for pixel, what a
// native headless run with the same seed and keys holds; F1, F3 and F5 go to
// the game and not to the browser; sound starts with the first key; the
// stake and the statistics outlive a reload and a closed tab, as the native
// game keeps them; the saved files go out and come back in; random keys
// for a while give no page error; the one-file page opens from the disk.
//
//   node page_test.js WEB_DIR FRAMESHOT
// GEM_WEB_SOAK_SECONDS sets how long the random keys go on (default 15).
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser} = require('./cdp.js');
const {serve} = require('../../web/serve.js');

const [webDir, frameshot] = process.argv.slice(2).map((p) => path.resolve(p));
const soakSeconds = Number(process.env.GEM_WEB_SOAK_SECONDS || 15);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'gemdraw-web-'));
let failures = 0, passes = 0;
const pass = (what) => { ++passes; console.log('ok: ' + what); };
const fail = (what) => { ++failures; console.log('FAIL: ' + what); };
const check = (ok, what, why) => (ok ? pass(what) : fail(what + (why ? ': ' + why : '')));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The frameshot's key escapes, as the keys a keyboard would send.
function keyNames(script) {
  const names = [];
  for (let i = 0; i < script.length; ++i) {
    if (script[i] !== '\\') {
      names.push(script[i]);
      continue;
    }
    const c = script[++i];
    if (c === 'k') {  // an extended key by its scan code
      names.push({'3b': 'F1', '3d': 'F3', '42': 'F8', '43': 'F9'}[script.substr(i + 1, 2)]);
      i += 2;
      continue;
    }
    names.push({r: 'Enter', e: 'Escape', t: 'Tab', '\\': '\\'}[c]);
  }
  return names;
}

// Runs the native game headless in dir with these keys; its picture before key `before`.
function nativeRun(dir, keys, before, args, picture) {
  fs.mkdirSync(dir, {recursive: true});
  execFileSync(frameshot, ['--keys=' + keys, '--shot-before=' + before, '--out=' + picture, '--', ...args],
               {cwd: dir, stdio: 'pipe', env: Object.assign({}, process.env, {ASAN_OPTIONS: 'detect_leaks=0'})});
}

// The game waits for a key (or has polled long enough that a native
// headless run would have given it the key).
async function settle(page, ms = 5000) {
  const until = Date.now() + ms;
  await sleep(30);
  while (Date.now() < until) {
    if (await page.evaluate('!!(Module.gemWeb && Module.gemWeb.waitingForKey)')) return true;
    await sleep(10);
  }
  return false;
}

async function typeKeys(page, names) {
  for (const name of names) {
    await page.press(name);
    await settle(page);
  }
}

// Differing pixels between the canvas and a PNG, counted in the page;
// blinking may need a few looks to meet the phase the native picture has.
async function pixelsDifferingFrom(page, pngFile) {
  const data = fs.readFileSync(pngFile).toString('base64');
  const count = `new Promise((resolve) => {
    const img = new Image();
    img.onload = () => {
      const screen = document.getElementById('screen');
      if (screen.width !== img.width || screen.height !== img.height) {
        resolve('size ' + screen.width + 'x' + screen.height + ' against ' + img.width + 'x' + img.height);
        return;
      }
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      const want = x.getImageData(0, 0, c.width, c.height).data;
      const got = screen.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < want.length; i += 4)
        if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++n;
      resolve(n);
    };
    img.src = 'data:image/png;base64,${data}';
  })`;
  let last;
  for (let look = 0; look < 20; ++look) {
    last = await page.evaluate(count);
    if (last === 0) return 0;
    await sleep(37);
  }
  return last;
}

// A page with nothing saved. What the page before saved as it went may
// reach the storage after the page has gone: clear until it stays empty.
async function freshStart(page, origin, query) {
  await page.navigate(origin + '/page.js');  // a document of the origin without the game
  for (let i = 0; i < 10; ++i) {
    await page.evaluate('localStorage.clear()');
    await sleep(50);
    if (await page.evaluate('localStorage.length === 0')) break;
  }
  await page.navigate(origin + '/index.html' + query);
  await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame');
  await settle(page);
}

const stored = (page, name) => page.evaluate(`localStorage.getItem('gemdraw/${name}')`);
const bytesOf = (text) => (text === null ? null : Buffer.from(text, 'latin1'));

async function main() {
  const server = await serve(webDir);
  const origin = 'http://127.0.0.1:' + server.address().port;
  const browser = await Browser.launch();
  // Every request the game's pages make (not the test's own blank document,
  // page.js, for which the browser asks for an icon): only their own files.
  const requests = [];
  browser.listeners.push((m) => {
    if (m.method === 'Network.requestWillBeSent' && /\/(index|gemdraw)\.html/.test(m.params.documentURL || ''))
      requests.push(m.params.request.url);
  });
  try {
    let page = await browser.newPage();

    // --- the same frames as the native game --------------------------------
    const scenes = [
      {what: 'the main menu', keys: '', before: 0, args: ['--seed=7']},
      {what: 'the text table after a hand', keys: 'g\\r\\r', before: 3, args: ['-T', '--seed=7', '-N']},
      {what: 'the graphics table after a hand', keys: 'g\\r\\r', before: 3, args: ['--seed=7', '-N']},
      {what: 'the adjust screen', keys: 'a', before: 1, args: ['--seed=7', '-N']},
      // The documents built into the page.
      {what: 'the help from F1 on the graphics table', keys: 'g\\r\\k3b', before: 3, args: ['--seed=7', '-N']},
      {what: 'the information on other games', keys: 'r', before: 1, args: ['--seed=7', '-N']},
      {what: 'the named pay tables (F8 on the adjust screen)', keys: 'a\\k42', before: 2, args: ['--seed=7', '-N']},
    ];
    for (const s of scenes) {
      const dir = path.join(work, 'native-' + scenes.indexOf(s));
      const picture = path.join(dir, 'frame.png');
      nativeRun(dir, s.keys, s.before, s.args, picture);
      await freshStart(page, origin, '?' + s.args.join('&'));
      await typeKeys(page, keyNames(s.keys).slice(0, s.before));
      const n = await pixelsDifferingFrom(page, picture);
      if (n === 0) {
        pass('the canvas shows ' + s.what + ' as the native game draws it');
      } else {
        const kept = path.join(webDir, '..', 'web-mismatch-' + scenes.indexOf(s) + '.png');
        await page.saveCanvas(kept);
        fail(s.what + ': ' + n + ' pixels differ from the native frame (' + kept + ' against ' + picture + ')');
      }
    }

    // --- sound after the first key ----------------------------------------
    await freshStart(page, origin, '?--seed=7');
    check(await page.evaluate('Module.gemWeb.audio === null'), 'no sound before the first key');
    await page.press('g');
    await settle(page);
    const state = await page.waitFor('Module.gemWeb.audio && Module.gemWeb.audio.state === "running" && "running"',
                                     3000, 'a running audio context').catch((e) => e.message);
    check(state === 'running', 'the audio context runs after the first key', state);

    // --- F1, F3 and F5 go to the game ---------------------------------------
    // On the graphics table F1 shows the help on the text screen and Esc
    // comes back; while holding F3 shows the advice and F5 the statistics
    // over the table. The browser neither helps, finds nor loads the page again.
    await page.evaluate(`window.gemMarker = 'still here';
      window.gemTaken = [];
      window.addEventListener('keydown', (e) => gemTaken.push(e.key + (e.defaultPrevented ? ':taken' : ':left')));`);
    const loads = page.loads;
    const width = () => page.evaluate('document.getElementById("screen").width');
    await page.press('F1');
    await settle(page);
    check(await width() === 720, 'F1 on the graphics table opens the help on the text screen');
    await page.press('Escape');
    await settle(page);
    await page.press('Enter');  // deal
    await settle(page);
    check(await width() === 640, 'Esc goes back to the table, and Enter deals');
    // F3 and F5 draw their boxes over the table; each closes as it came.
    const picture = () => page.evaluate('document.getElementById("screen").toDataURL()');
    for (const [key, what] of [['F3', 'the advice'], ['F5', 'the statistics']]) {
      const before = await picture();
      await page.press(key);
      await settle(page, 15000);
      const shown = await picture();
      await page.press('Escape');
      await settle(page);
      check(shown !== before && await width() === 640 && await picture() === before,
            key + ' while holding shows ' + what + ' over the table, and Esc takes it away');
    }
    await sleep(500);
    const taken = await page.evaluate('gemTaken.join(" ")');
    check(/F1:taken/.test(taken) && /F3:taken/.test(taken) && /F5:taken/.test(taken), 'the page keeps F1, F3 and F5 from the browser', taken);
    check(page.loads === loads && await page.evaluate('window.gemMarker') === 'still here', 'F5 does not load the page again');

    // --- the stake and the statistics outlive a closed tab and a reload ------
    // What the native game keeps after the same hands, given up and quit
    // (as a closed window is).
    const nativeDir = path.join(work, 'native-saved');
    nativeRun(nativeDir, 'g\\r\\r\\eq', 0, ['--seed=7', '-N'], path.join(work, 'unused1.png'));
    const nativeOne = {pkr: fs.readFileSync(path.join(nativeDir, 'GEMDRAW.PKR')), sta: fs.readFileSync(path.join(nativeDir, 'GEMDRAW.STA'))};
    nativeRun(nativeDir, 'g\\r\\r\\eq', 0, ['--seed=7', '-N'], path.join(work, 'unused2.png'));
    const nativeTwo = {pkr: fs.readFileSync(path.join(nativeDir, 'GEMDRAW.PKR')), sta: fs.readFileSync(path.join(nativeDir, 'GEMDRAW.STA'))};

    await freshStart(page, origin, '?--seed=7&-N');
    await typeKeys(page, ['g', 'Enter', 'Enter']);
    await browser.send('Target.closeTarget', {targetId: page.targetId});
    page = await browser.newPage();
    await page.navigate(origin + '/index.html?--seed=7&-N');
    await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame');
    await settle(page);
    const pkrOne = bytesOf(await stored(page, 'GEMDRAW.PKR')), staOne = bytesOf(await stored(page, 'GEMDRAW.STA'));
    check(pkrOne && pkrOne.equals(nativeOne.pkr), 'after a closed tab the rules and the stake are what the native game keeps');
    check(staOne && staOne.equals(nativeOne.sta), 'after a closed tab the statistics are what the native game keeps',
          staOne ? staOne.toString() : 'none');
    await typeKeys(page, ['g', 'Enter', 'Enter']);
    await page.navigate(origin + '/index.html?--seed=7&-N');
    await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame');
    await settle(page);
    const pkrTwo = bytesOf(await stored(page, 'GEMDRAW.PKR')), staTwo = bytesOf(await stored(page, 'GEMDRAW.STA'));
    check(pkrTwo && pkrTwo.equals(nativeTwo.pkr), 'after a reload the stake of two evenings is the native one');
    check(staTwo && staTwo.equals(nativeTwo.sta), 'after a reload the statistics of two evenings are the native ones');

    // --- export and import ----------------------------------------------------
    const exported = JSON.parse(await page.evaluate('Module.gemWeb.exportFiles()'));
    check(Buffer.from(exported.files['GEMDRAW.PKR'], 'base64').equals(nativeTwo.pkr) &&
          Buffer.from(exported.files['GEMDRAW.STA'], 'base64').equals(nativeTwo.sta),
          'the export holds the saved files');
    const importFile = path.join(work, 'saved.json');
    const replaced = {format: 'gemdraw-saved-files', version: 1, files: {'GEMDRAW.PKR': nativeOne.pkr.toString('base64')}};
    fs.writeFileSync(importFile, JSON.stringify(replaced));
    const dialogs = [];
    browser.listeners.push((m) => {
      if (m.sessionId === page.sessionId && m.method === 'Page.javascriptDialogOpening') {
        dialogs.push(m.params.message);
        page.send('Page.handleJavaScriptDialog', {accept: true});
      }
    });
    await page.send('DOM.enable');
    const {root} = await page.send('DOM.getDocument');
    const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import'});
    const loadsBefore = page.loads;
    await page.send('DOM.setFileInputFiles', {nodeId, files: [importFile]});
    const until = Date.now() + 10000;
    while (page.loads === loadsBefore && Date.now() < until) await sleep(20);
    await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame after the import');
    await settle(page);
    const pkrIn = bytesOf(await stored(page, 'GEMDRAW.PKR'));
    check(dialogs.length === 1 && pkrIn && pkrIn.equals(nativeOne.pkr) && (await stored(page, 'GEMDRAW.STA')) === null,
          'an import asks first, then replaces the saved files and starts the game with them', JSON.stringify(dialogs));
    const refused = await page.evaluate(`(() => { try { Module.gemWeb.importFiles(JSON.stringify({format: 'gemdraw-saved-files',
        version: 1, files: {'../GEMDRAW.PKR': ''}})); return 'taken'; } catch (e) { return e.message; } })()`);
    check(/name/.test(refused) && (await stored(page, 'GEMDRAW.PKR')) !== null, 'an import with a path in a name is refused, nothing changed', refused);

    // --- a printout is offered as a file to save, never kept ----------------------
    const printDir = path.join(work, 'native-print');
    nativeRun(printDir, 'sx\\k43', 3, ['--seed=7', '-N'], path.join(work, 'unused3.png'));
    const downloads = path.join(work, 'downloads');
    fs.mkdirSync(downloads);
    await browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await freshStart(page, origin, '?--seed=7&-N');
    await typeKeys(page, ['s', 'x', 'F9']);  // past the terms, the help prints all of itself
    const offered = path.join(downloads, 'LPT1.TXT');
    for (const until = Date.now() + 10000; !fs.existsSync(offered) && Date.now() < until;) await sleep(50);
    await sleep(200);
    const printout = fs.existsSync(offered) ? fs.readFileSync(offered) : null;
    check(printout && printout.equals(fs.readFileSync(path.join(printDir, 'LPT1.TXT'))) &&
          !(await page.evaluate('Object.keys(localStorage).some((k) => /LPT1/.test(k))')),
          'F9 in the help offers LPT1.TXT as the native game prints it, and keeps nothing', printout ? printout.length + ' bytes' : 'none');

    // --- a damaged statistics file is set aside, not written over ----------------
    await freshStart(page, origin, '?--seed=7&-N');
    await page.evaluate(`localStorage.setItem('gemdraw/GEMDRAW.STA', 'not ours'); location.reload()`);
    await sleep(300);
    await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame');
    await settle(page);
    await typeKeys(page, ['g', 'Enter', 'Enter']);
    const bad = await stored(page, 'GEMDRAW.STA.bad'), fresh = await stored(page, 'GEMDRAW.STA');
    check(bad === 'not ours' && /\nhands 1\n/.test(fresh || ''), 'a damaged statistics file is kept as GEMDRAW.STA.bad and counting starts afresh',
          JSON.stringify({bad, fresh}));

    // --- random keys ------------------------------------------------------------
    const keys = ['Enter', 'Escape', 'F1', 'F2', 'F3', 'F4', 'F5', 'F9', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                  'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'Insert', 'Delete', 'Backspace', 'Tab', ' ',
                  'g', 'a', 's', 'r', 'u', 'h', 'd', 't', '1', '2', '3', '5', '+', '-', 'i', 'y', 'n', '9', '0', '.'];
    let seed = 12345;
    const random = (n) => (seed = (seed * 1103515245 + 12345) % 2147483648) % n;
    await freshStart(page, origin, '?-N');
    const errorsBefore = page.errors.length;
    const soakEnd = Date.now() + soakSeconds * 1000;
    let pressed = 0, restarts = 0;
    while (Date.now() < soakEnd) {
      if (!(await page.evaluate('Module.gemWeb.running'))) {
        // "Q" ends the game; the page starts it again.
        ++restarts;
        await page.navigate(origin + '/index.html?-N');
        await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame');
        continue;
      }
      let name = keys[random(keys.length)];
      if (name === 'F2' && random(4)) name = 'Escape';  // tests of many hands only now and then
      await page.press(name);
      ++pressed;
      await sleep(random(40));
    }
    const soakErrors = page.errors.slice(errorsBefore);
    const said = await page.evaluate('document.getElementById("status").textContent');
    check(soakErrors.length === 0 && !/run-time error/.test(said),
          `${pressed} random keys in ${soakSeconds} s (${restarts} restarts after "Q") give no page error`,
          soakErrors.concat(said).join(' | '));

    // --- the page in one file, from the disk ----------------------------------------
    await page.navigate('file://' + path.resolve(webDir, 'gemdraw.html') + '?--seed=7');
    const first = await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame').catch((e) => e.message);
    check(first === true, 'the one-file page opens from the disk and draws', String(first));
    check(page.errors.length === 0, 'no page error anywhere', page.errors.join(' | '));

    const ownFiles = ['/index.html', '/page.js', '/gemdraw.js', '/gemdraw.wasm'].map((f) => origin + f);
    const foreign = requests.filter((u) => {
      if (/^(data|blob|about):/.test(u)) return false;
      const plain = u.split('?')[0];
      return !ownFiles.includes(plain) && plain !== 'file://' + path.resolve(webDir, 'gemdraw.html');
    });
    check(requests.length > 0 && foreign.length === 0, 'the pages ask the network for nothing but their own files',
          foreign.join(' '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.log('FAIL: ' + (e.stack || e));
  console.log(`${passes} passed, ${failures + 1} failed`);
  process.exit(1);
});
