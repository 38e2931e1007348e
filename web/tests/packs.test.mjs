// The content packs in the browser: the game plays from the first screen into a level whose
// pack has not come yet; on a slow connection the loading card stands between the comics and
// the level until the pack is here, and with the connection cut the retry message does, until
// the player retries on a connection that works again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startServer, launchBrowser, openPage, desktopContext, siteDir } from './support.mjs';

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

// The pack files of the first level and of the opening comics, from the build's table.
const table = JSON.parse(readFileSync(path.join(siteDir, '../start-content/packs.json'), 'utf8')).packs;
const levelPack = '/' + table['level-Lvl_001A'].file;
const comicsPack = '/' + table['comics-com_001_opening'].file;

async function play(page, script) {
  page.forgetLines();
  await page.goto(`${server.url}test/?script=fixtures/${script}`);
  return page.waitForLine('yandrel: exit code', 120000);
}

test('on a slow connection the loading card stands before the level until its pack is here', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  let release;
  const levelArrives = new Promise((resolve) => { release = resolve; });
  server.packs((at) => (at === levelPack ? levelArrives : at === comicsPack ? 300 : 0));
  const ended = play(page, 'pack-slow.yscript');
  await page.waitForLine('PackCard/Loading active=true', 120000);
  assert.ok(!page.lines.some((l) => l.includes('Packs: level-Lvl_001A is here')), page.lines.join('\n'));
  release();
  assert.equal(await ended, 'yandrel: exit code 0', page.lines.join('\n'));
  assert.ok(page.lines.some((l) => l.includes('Packs: level-Lvl_001A is here')), page.lines.join('\n'));
  server.packs();
  await context.close();
});

test('with the connection cut the retry message stands before the level, and a retry brings it', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  let cut = true;
  server.packs((at) => (at === levelPack && cut ? 'refuse' : 0));
  const ended = play(page, 'pack-cut.yscript');
  await page.waitForLine('PackCard/Retry active=true', 120000);
  cut = false;
  assert.equal(await ended, 'yandrel: exit code 0', page.lines.join('\n'));
  assert.ok(page.lines.some((l) => l.includes('Packs: level-Lvl_001A could not be fetched')), page.lines.join('\n'));
  assert.ok(page.lines.some((l) => l.includes('Packs: level-Lvl_001A is here')), page.lines.join('\n'));
  server.packs();
  await context.close();
});
