// A small client of the DevTools protocol: starts the browser headless with
// --remote-debugging-pipe (no port, nothing on the network) and drives pages
// of it: navigate, evaluate, type keys as a keyboard would, read the canvas.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The browser: $GEM_CHROMIUM, else the first of these on the search path.
function findChromium() {
  if (process.env.GEM_CHROMIUM) return process.env.GEM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir || '.', name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = '';
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  static async launch() {
    const exe = findChromium();
    if (!exe) throw new Error('no chromium on the search path (set GEM_CHROMIUM)');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gemdraw-chromium-'));
    // The network is closed: nothing may try to reach it.
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
                  '--remote-debugging-pipe', '--autoplay-policy=user-gesture-required', '--window-size=1024,800',
                  'about:blank'];
    // The sandbox will not start as root; a player is never root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const child = spawn(exe, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    let errors = '';
    child.stderr.on('data', (d) => { errors = (errors + d).slice(-4000); });
    const browser = new Browser(child, profile);
    browser.errors = () => errors;
    await Promise.race([browser.send('Browser.getVersion'),
                        browser.exited.then(() => { throw new Error('chromium ended: ' + errors); })]);
    return browser;
  }

  receive(chunk) {
    this.buffer += chunk.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const {resolve, reject, method} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(method + ': ' + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listen of this.listeners) listen(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject, method}));
  }

  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Network.enable');  // what the page asks of the network: Network.requestWillBeSent
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) {
      // gone already
    }
    const ended = await Promise.race([this.exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 3000))]);
    if (!ended) this.child.kill('SIGKILL');
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

// Keys as a keyboard types them: the DOM key and code names and the Windows
// virtual key code that the browser's own shortcuts look at.
const kNamedKeys = {
  Enter: {code: 'Enter', keyCode: 13, text: '\r'},
  Escape: {code: 'Escape', keyCode: 27},
  Backspace: {code: 'Backspace', keyCode: 8},
  Tab: {code: 'Tab', keyCode: 9},
  ArrowLeft: {code: 'ArrowLeft', keyCode: 37},
  ArrowUp: {code: 'ArrowUp', keyCode: 38},
  ArrowRight: {code: 'ArrowRight', keyCode: 39},
  ArrowDown: {code: 'ArrowDown', keyCode: 40},
  PageUp: {code: 'PageUp', keyCode: 33},
  PageDown: {code: 'PageDown', keyCode: 34},
  End: {code: 'End', keyCode: 35},
  Home: {code: 'Home', keyCode: 36},
  Insert: {code: 'Insert', keyCode: 45},
  Delete: {code: 'Delete', keyCode: 46},
};
for (let i = 1; i <= 12; ++i) kNamedKeys['F' + i] = {code: 'F' + i, keyCode: 111 + i};

function keyEvent(name) {
  if (kNamedKeys[name]) return Object.assign({key: name}, kNamedKeys[name]);
  if (name.length !== 1) throw new Error('no such key: ' + name);
  const upper = name.toUpperCase();
  let code = '', keyCode = 0;
  if (/[A-Z]/.test(upper)) {
    code = 'Key' + upper;
    keyCode = upper.charCodeAt(0);
  } else if (/[0-9]/.test(name)) {
    code = 'Digit' + name;
    keyCode = name.charCodeAt(0);
  } else {
    const punctuation = {' ': ['Space', 32], '+': ['Equal', 187], '-': ['Minus', 189], '.': ['Period', 190],
                         ',': ['Comma', 188], '/': ['Slash', 191]};
    [code, keyCode] = punctuation[name] || ['', 0];
  }
  return {key: name, code, keyCode, text: name};
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.loads = 0;
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.errors.push((d.exception && d.exception.description) || d.text);
      } else if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
        this.errors.push(m.params.args.map((a) => a.value || a.description).join(' '));
      } else if (m.method === 'Page.loadEventFired') {
        ++this.loads;
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception || {}).description);
    return r.result.value;
  }

  async waitFor(expression, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.evaluate(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > until) throw new Error('timed out waiting for ' + (what || expression));
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  async navigate(url) {
    const loads = this.loads;
    await this.send('Page.navigate', {url});
    const until = Date.now() + 20000;
    while (this.loads === loads) {
      if (Date.now() > until) throw new Error('the page did not load: ' + url);
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  async press(name, modifiers = 0) {
    const e = keyEvent(name);
    const base = {key: e.key, code: e.code, windowsVirtualKeyCode: e.keyCode, nativeVirtualKeyCode: e.keyCode, modifiers};
    const down = Object.assign({type: e.text && !(modifiers & 3) ? 'keyDown' : 'rawKeyDown'}, base);
    if (e.text && !(modifiers & 3)) {
      down.text = e.text;
      down.unmodifiedText = e.text;
    }
    await this.send('Input.dispatchKeyEvent', down);
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, base));
  }

  // The canvas as a PNG file.
  async saveCanvas(file) {
    const url = await this.evaluate('document.getElementById("screen").toDataURL("image/png")');
    fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  }
}

// Serves webDir on 127.0.0.1, starts the browser and runs fn(page, origin,
// browser); everything is closed again whatever fn does.
async function withServedPage(webDir, fn) {
  const {serve} = require('../../web/serve.js');
  const server = await serve(path.resolve(webDir));
  const browser = await Browser.launch();
  try {
    return await fn(await browser.newPage(), 'http://127.0.0.1:' + server.address().port, browser);
  } finally {
    await browser.close();
    server.close();
  }
}

module.exports = {Browser, findChromium, withServedPage};
