// Play-through scripts in the page (?script=), their results in the console, and a profile
// saved through the game's save path that is still there after a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchBrowser, openPage, desktopContext, phoneContext } from './support.mjs';

const playthroughDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../tests/playthroughs');
const playthroughs = readdirSync(playthroughDir).filter((name) => name.endsWith('.yscript'));

// The directives that tests/playthroughs/run.cmake reads from a script's comments: extra
// switches (here page parameters) and expectations on the output (here the console). As
// natively, a script plays the frozen story of the rule tests (the test pack story-fixture)
// unless it says `# content: shipped`; its own --content comes after and wins.
function directives(text) {
  const shipped = /^# content: shipped$/m.test(text);
  const found = { query: shipped ? '' : '&pack=story-fixture&content=/packs/story-fixture', expected: [], rejected: [], counts: [], restarts: [] };
  for (const line of text.split('\n')) {
    let m;
    if ((m = /^# args: (.*)$/.exec(line))) {
      const words = m[1].trim().split(/\s+/);
      for (let i = 0; i < words.length; i++) {
        const name = words[i].replace(/^--/, '');
        const value = words[i + 1] && !words[i + 1].startsWith('--') ? words[++i] : '';
        found.query += '&' + encodeURIComponent(name) + (value ? '=' + encodeURIComponent(value) : '');
      }
    } else if ((m = /^# expect-output: (.*)$/.exec(line))) {
      found.expected.push(m[1]);
    } else if ((m = /^# reject-output: (.*)$/.exec(line))) {
      found.rejected.push(m[1]);
    } else if ((m = /^# expect-count: ([0-9]+) (.*)$/.exec(line))) {
      found.counts.push([Number(m[1]), m[2]]);
    } else if ((m = /^# restart: (.*)$/.exec(line))) {
      found.restarts.push(m[1].trim());
    }
  }
  return found;
}

// The native default window size, so that a play-through sees the same screen.
const playthroughContext = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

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

async function runScript(page, name, query = '') {
  await page.goto(`${server.url}test/?script=${name}&seed=1${query}`);
  // A script runs one fixed-length frame per browser frame, and software WebGL on a busy
  // 2-core machine draws only a few of them a second: the longest script needs minutes there.
  return page.waitForLine('yandrel: exit code', 240000);
}

for (const name of playthroughs) {
  test(`play-through ${name} passes in the page as it does natively`, async () => {
    const wants = directives(readFileSync(path.join(playthroughDir, name), 'utf8'));
    const context = await browser.newContext(playthroughContext);
    // The consent screen's document buttons open pages: noted in the console, not opened.
    await context.addInitScript(() => {
      window.open = (...args) => console.log('window.open ' + JSON.stringify(args));
    });
    const page = await openPage(context);
    const log = () => page.lines.join('\n');
    assert.equal(await runScript(page, `playthroughs/${name}`, wants.query), 'yandrel: exit code 0', log());
    assert.ok(page.lines.includes('script passed'));
    // A restart is a reload of the page on the storage the run before it left, once the
    // copy into the browser's storage is done; the checks see every run's lines in order.
    const earlier = [];
    for (const next of wants.restarts) {
      await page.waitForFunction(() => !Module.storageSyncing);
      earlier.push(...page.lines);
      page.forgetLines();
      assert.equal(await runScript(page, `playthroughs/${next}`, wants.query), 'yandrel: exit code 0', log());
    }
    const lines = earlier.concat(page.lines);
    // As natively: each expected text is searched after the end of the previous match.
    const output = lines.join('\n');
    let from = 0;
    for (const text of wants.expected) {
      const at = output.indexOf(text, from);
      assert.ok(at >= 0, `no output (after the previous expected text) contains "${text}"\n${output}`);
      from = at + text.length;
    }
    for (const text of wants.rejected) assert.ok(!lines.some((l) => l.includes(text)), `"${text}" in\n${output}`);
    for (const [count, text] of wants.counts) {
      assert.equal(lines.filter((l) => l.includes(text)).length, count, `lines with "${text}"\n${output}`);
    }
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

test('the journal of what was found in one page load is read by the game after a reload', async () => {
  const context = await browser.newContext(phoneContext);
  const page = await openPage(context);
  assert.equal(await runScript(page, 'fixtures/journal-write.yscript'), 'yandrel: exit code 0', page.lines.join('\n'));
  await page.waitForFunction(() => Module.storageWrites > 0 && !Module.storageSyncing);

  page.forgetLines();
  assert.equal(await runScript(page, 'fixtures/journal-check.yscript'), 'yandrel: exit code 0', page.lines.join('\n'));
  assert.ok(!page.lines.some((l) => l.includes('Journal:')), page.lines.join('\n'));
  await context.close();
});
