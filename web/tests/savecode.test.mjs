// The save code in the page: copied through the browser's clipboard on one visit, the site's
// storage cleared, entered into the page's own input element on the next, and the game then
// continued on the saved level.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage } from './support.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const story = '&seed=1&pack=story-fixture&content=/packs/story-fixture';

test('a code copied on one visit continues the same level after the storage was cleared', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  const page = await openPage(context);
  await page.goto(`${server.url}test/?script=fixtures/savecode-copy.yscript${story}`);
  assert.equal(await page.waitForLine('yandrel: exit code', 240000), 'yandrel: exit code 0', page.lines.join('\n'));
  const shown = page.lines.find((l) => l.includes('CodeBox/Code') && l.includes('text="'));
  assert.ok(shown, page.lines.join('\n'));
  const code = /text="([^"]*)"/.exec(shown)[1].replaceAll(' ', '');
  assert.ok(code.length > 10, shown);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code, 'Copy put the code on the clipboard');

  // The browser cleared the site's data.
  await page.waitForFunction(() => !Module.storageSyncing);
  await page.goto(server.url + 'test/fixtures/');
  await page.evaluate(() => new Promise((resolve, reject) => {
    const drop = indexedDB.deleteDatabase('/persistent');
    drop.onsuccess = resolve;
    drop.onerror = reject;
  }));

  page.forgetLines();
  await page.goto(`${server.url}test/?script=fixtures/savecode-enter.yscript${story}`);
  const field = page.locator('#yandrel-text-field');
  await field.waitFor({ state: 'visible', timeout: 240000 });
  await field.fill(code);
  await field.press('Enter');
  assert.equal(await page.waitForLine('yandrel: exit code', 240000), 'yandrel: exit code 0', page.lines.join('\n'));
  assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), page.lines.join('\n'));
  await context.close();
});
