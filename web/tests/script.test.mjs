// Play-through scripts in the page (?script=), their results in the console, and a profile
// saved through the game's save path that is still there after a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchBrowser, openPage, desktopContext, phoneContext } from './support.mjs';

const playthroughs = readdirSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '../../tests/playthroughs'))
  .filter((name) => name.endsWith('.yscript'));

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

async function runScript(page, name) {
  await page.goto(`${server.url}?script=${name}&seed=1`);
  return page.waitForLine('yandrel: exit code', 60000);
}

for (const name of playthroughs) {
  test(`play-through ${name} passes in the page as it does natively`, async () => {
    const context = await browser.newContext(desktopContext);
    const page = await openPage(context);
    assert.equal(await runScript(page, `playthroughs/${name}`), 'yandrel: exit code 0', page.lines.join('\n'));
    assert.ok(page.lines.includes('script passed'));
    // The script ends with quit: the frame loop stops and the page shows its closing message.
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#notice-title').textContent(), 'Thank you for playing');
    await context.close();
  });
}

test('a failing script reports FILE:LINE and exit code 1 in the console and on the page', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  assert.equal(await runScript(page, 'fixtures/failing.yscript'), 'yandrel: exit code 1');
  assert.ok(page.lines.includes(
    '/fixtures/failing.yscript:4: expect-scene: the active scene is Language, not MainMenu'), page.lines.join('\n'));
  assert.ok(page.lines.includes('script failed with exit code 1'));
  await page.locator('#notice-detail').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#notice-detail').textContent(), 'Exit code 1');
  await context.close();
});

test('a script that is not beside the build is refused before the game starts', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  assert.equal(await runScript(page, 'playthroughs/missing.yscript'), 'yandrel: exit code 1');
  assert.ok(page.lines.some((l) => l.includes('playthroughs/missing.yscript: HTTP 404')), page.lines.join('\n'));
  assert.ok(!page.lines.some((l) => l.includes('World: scene 0')));
  await context.close();
});

test('a profile saved in one page load is read by the game after a reload', async () => {
  const context = await browser.newContext(phoneContext);
  const page = await openPage(context);
  assert.equal(await runScript(page, 'fixtures/save-profile.yscript'), 'yandrel: exit code 0', page.lines.join('\n'));
  // The copy to IndexedDB runs after the save returns; the reload must wait for it.
  await page.waitForFunction(() => Module.storageWrites > 0 && !Module.storageSyncing);

  page.forgetLines();
  assert.equal(await runScript(page, 'fixtures/check-profile.yscript'), 'yandrel: exit code 0', page.lines.join('\n'));
  assert.ok(!page.lines.some((l) => l.includes('profile.DATA was not found')), 'the profile came from storage');

  // Another browser profile starts without it.
  const fresh = await openPage(await browser.newContext(phoneContext));
  assert.equal(await runScript(fresh, 'fixtures/check-profile.yscript'), 'yandrel: exit code 1');
  assert.ok(fresh.lines.some((l) => l.includes('expect-profile: ChosenLanguage is Slovak, not Czech')));
  await context.close();
});
