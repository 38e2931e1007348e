// The story map that `yandrel-content explore --html` writes, opened from disk as an author
// would open it: every level of the story is drawn, selecting a decision shows its texts in the
// three languages, and nothing is fetched from anywhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchBrowser, desktopContext } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.join(here, '../..');
const mapFile = path.resolve(process.env.YANDREL_STORY_MAP || path.join(repository, 'build/story-map.html'));
// The map is drawn of the frozen story the rule tests play (make test-web), beside it in the build.
const content = path.join(path.dirname(mapFile), 'story-fixture/Resources');

let browser;
before(async () => {
  assert.ok(existsSync(mapFile), `no story map at ${mapFile} (yandrel-content explore --html)`);
  browser = await launchBrowser();
});
after(async () => { await browser?.close(); });

// The story's levels and texts as the content has them, not as the map says.
const screens = JSON.parse(readFileSync(path.join(content, 'ScreenData/screens_stage1.json'), 'utf8')).DecisionScreensData;
const texts = JSON.parse(readFileSync(path.join(content, 'loca.json'), 'utf8')).dynamic_loca;
const levels = [...new Set(screens.flatMap((s) => [s.CurrentLevelScreenId, s.NextLevelScreenId]).filter(Boolean))];

test('the map from disk shows every level and a decision\'s three texts, fetching nothing', async () => {
  const context = await browser.newContext(desktopContext);
  const requests = [];
  context.on('request', (request) => { if (!request.url().startsWith('file:') && !request.url().startsWith('data:')) requests.push(request.url()); });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(mapFile).href);

  const labels = await page.locator('#graph g.node text').allTextContents();
  assert.ok(levels.length >= 3, `the story names ${levels.length} level(s)`);
  for (const level of levels) assert.ok(labels.some((l) => l.includes(level)), `no node for the level ${level}`);

  const decision = 'dec_004';
  await page.locator('#graph g.node', { has: page.locator('title', { hasText: `decision:${decision}` }) }).click();
  const id = `loc_${decision}_allowed_part_2`;
  const shown = page.locator(`#details table[data-text-id="${id}"]`);
  for (const language of ['EN', 'SK', 'CZ']) {
    assert.equal(await shown.locator(`td[data-language="${language}"]`).textContent(), texts[id][language]);
  }
  assert.match(await page.locator('#details').textContent(), /yandrel --goto dec_004:blocked/);

  await page.fill('#search', 'Lvl_002B');
  await page.press('#search', 'Enter');
  assert.match(await page.locator('#details h2').textContent(), /level Lvl_002B/);
  assert.equal(await page.locator('#details img').count(), 1);

  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
  await context.close();
});
