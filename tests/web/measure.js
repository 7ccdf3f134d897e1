// The web page's figures, measured (not a test): its size, how soon it draws
// its first frame from 127.0.0.1, how long a key takes to its frame, and how
// long the adjust screen's exact analysis (F3: both bets, as --analyze works
// them out) takes in the page on its one thread.
//
//   node tests/web/measure.js build-web/web
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {withServedPage} = require('./cdp.js');

const webDir = path.resolve(process.argv[2] || 'build-web/web');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return `median ${at(0.5).toFixed(1)}, p95 ${at(0.95).toFixed(1)}, max ${s[s.length - 1].toFixed(1)} ms (${s.length})`;
};

async function idle(page) {
  await sleep(20);
  for (let i = 0; i < 2000; ++i) {
    if (await page.evaluate('Module.gemWeb.waitingForKey')) return;
    await sleep(5);
  }
}

// Sixty keys, each once the one before has been drawn: how long each took
// to be drawn, and to be shown by the browser's next painting.
async function timeKeys(page, keyAt) {
  await page.evaluate('Module.gemWeb.keyToDraw = []; Module.gemWeb.keyToFrame = []');
  for (let i = 0; i < 60; ++i) {
    await page.press(keyAt(i));
    await idle(page);
    await sleep(20);
  }
  return [await page.evaluate('Module.gemWeb.keyToDraw'), await page.evaluate('Module.gemWeb.keyToFrame')];
}

async function main() {
  let raw = 0, packed = 0;
  for (const f of ['gemdraw.wasm', 'gemdraw.js', 'page.js', 'index.html']) {
    const data = fs.readFileSync(path.join(webDir, f));
    raw += data.length;
    packed += zlib.gzipSync(data, {level: 9}).length;
    console.log(`${f}: ${data.length} bytes, ${zlib.gzipSync(data, {level: 9}).length} gzipped`);
  }
  console.log(`the page in all: ${(raw / 1024).toFixed(0)} KiB, ${(packed / 1024).toFixed(0)} KiB gzipped`);
  const single = fs.statSync(path.join(webDir, 'gemdraw.html')).size;
  console.log(`gemdraw.html (one file): ${(single / 1024).toFixed(0)} KiB`);

  await withServedPage(webDir, async (page, origin) => {
    const url = origin + '/index.html?-N';
    const firsts = [];
    for (let i = 0; i < 7; ++i) {
      await page.navigate('about:blank');
      await page.navigate(url);
      firsts.push(await page.waitFor('Module.gemWeb && Module.gemWeb.firstFrameMs', 10000, 'the first frame'));
    }
    console.log('first frame after the page starts loading: ' + stats(firsts));

    // Keys that only move a bar or the buck: the menu, then the text table's hold phase.
    await idle(page);
    const [menuDraw, menuFrame] = await timeKeys(page, (i) => (i % 2 ? 'ArrowUp' : 'ArrowDown'));
    console.log('a key to its frame, the menu: drawn ' + stats(menuDraw) + '; shown ' + stats(menuFrame));

    await page.navigate('about:blank');
    await page.navigate(url);
    await page.waitFor('Module.gemWeb && Module.gemWeb.frames > 0', 10000, 'the first frame');
    await idle(page);
    await page.press('g');
    await sleep(3000);  // the demonstration deal, then the bet prompt
    await page.press('Enter');
    await idle(page);
    const [tableDraw, tableFrame] = await timeKeys(page, (i) => (i % 10 < 5 ? 'ArrowRight' : 'ArrowLeft'));
    console.log('a key to its frame, the graphics table (the buck): drawn ' + stats(tableDraw) + '; shown ' + stats(tableFrame));

    // The adjust screen's F3: the first time builds the tables as well.
    await page.press('Escape');
    await idle(page);
    await page.press('a');
    await idle(page);
    for (let i = 0; i < 3; ++i) {
      await page.evaluate('Module.gemWeb.keyToDraw = []');
      await page.press('F3');
      await idle(page);
      const [ms] = await page.evaluate('Module.gemWeb.keyToDraw');
      console.log(`adjust F3 (exact return of both bets) in the page, ${i ? 'again' : 'first, with the tables'}: ${ms.toFixed(0)} ms`);
      await page.press('Escape');
      await idle(page);
    }
    console.log('page errors: ' + (page.errors.length ? page.errors.join(' | ') : 'none'));
  });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
