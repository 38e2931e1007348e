// The page's bug report: F8, or the link on the closing and error screens, downloads the
// session's recording (with the game's log) as one script that begins with the recording's
// header; and no control of the page lies over the canvas, on a phone either.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { startServer, launchBrowser, openPage, desktopContext, phoneContext } from './support.mjs';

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

async function bootedPage(contextOptions) {
  const context = await browser.newContext({ ...contextOptions, acceptDownloads: true });
  const page = await openPage(context);
  await page.goto(server.url);
  await page.waitForLine('Yandrel: first frame after');
  await page.locator('#loading').waitFor({ state: 'hidden' });
  return { context, page };
}

async function reportText(download) {
  assert.match(download.suggestedFilename(), /^yandrel-report-\d{8}-\d{6}\.yscript$/);
  return readFileSync(await download.path(), 'utf8');
}

test('F8 downloads the session as a recording with its header, inputs and log', async () => {
  const { context, page } = await bootedPage(desktopContext);
  await page.mouse.click(512, 320);
  await page.waitForTimeout(200);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F8')]);
  const text = await reportText(download);
  assert.ok(text.startsWith('# A recording of a run of yandrel '), text.slice(0, 200));
  assert.match(text, /\nrecording 1\nseed \d+\nsize 1024 640\ndevice desktop\n/);
  assert.match(text, /\npress mouse 512 320 /);
  assert.match(text, /\n# log info: World: scene 1 "Language" loaded/);
  await context.close();
});

test('on a phone nothing of the page covers the canvas, and the closing screen offers the report', async () => {
  const { context, page } = await bootedPage(phoneContext);
  const covered = await page.evaluate(() => {
    const points = [];
    for (let x = 2; x < innerWidth; x += 24) {
      for (let y = 2; y < innerHeight; y += 24) {
        if (document.elementFromPoint(x, y) !== canvas) points.push(`${x},${y}`);
      }
    }
    return points;
  });
  assert.deepEqual(covered, [], 'points where something lies over the canvas');

  await page.evaluate(() => Module.yandrelPage.ended(0, ''));
  const link = page.locator('#notice-report');
  await link.waitFor({ state: 'visible' });
  const [download] = await Promise.all([page.waitForEvent('download'), link.tap()]);
  const text = await reportText(download);
  assert.match(text, /\nrecording 1\n[^]*\ndevice handheld\n/);
  await context.close();
});
