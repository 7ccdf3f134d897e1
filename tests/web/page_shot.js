// The README's picture of the page: the graphics table after a deal, in
// headless chromium, the page as a player sees it.
//   node tests/web/page_shot.js build-web/web docs/web_page.png
'use strict';

const fs = require('fs');
const {withServedPage} = require('./cdp.js');

async function main() {
  const [webDir, out] = process.argv.slice(2);
  await withServedPage(webDir, async (page, origin) => {
    await page.send('Emulation.setDeviceMetricsOverride', {width: 900, height: 760, deviceScaleFactor: 1, mobile: false});
    await page.navigate(origin + '/index.html?--seed=7&-N');
    await page.waitFor('Module.gemWeb && Module.gemWeb.waitingForKey', 10000, 'the menu');
    await page.press('g');
    await new Promise((r) => setTimeout(r, 3000));  // the demonstration deal, then the bet prompt
    await page.press('Enter');
    await page.waitFor('Module.gemWeb.waitingForKey', 10000, 'the dealt hand');
    const {data} = await page.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(out, Buffer.from(data, 'base64'));
    console.log('wrote ' + out);
  });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
