// The page mirrors the game for screen readers: what the game says is in a live region of the
// document, and every button a tap could press is a real, labelled button there. A screen
// reader's view (the accessibility tree, through ARIA queries and its snapshot) finds the
// dialogue's speaker and text and the decision window's buttons, and pressing one of those
// through the document (keyboard focus and Enter) presses the game's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchBrowser, openPage, desktopContext } from './support.mjs';

// The test page plays the frozen story of the rule tests: its texts laid over content's, by id.
const here = path.dirname(fileURLToPath(import.meta.url));
const read = (file) => JSON.parse(readFileSync(path.join(here, '../..', file), 'utf8'));
const shipped = read('content/Resources/loca.json');
const fixture = read('tests/data/story-fixture/Resources/loca.json');
const slovak = (id) => {
  for (const texts of [fixture, shipped]) {
    for (const sheet of ['static_loca', 'dynamic_loca']) {
      if (texts[sheet] && texts[sheet][id]) return texts[sheet][id].SK;
    }
  }
  throw new Error('no text ' + id);
};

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

test('the dialogue is said in the live region and its next button is pressed through the document', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  await page.goto(`${server.url}test/?script=fixtures/spoken-dialogue.yscript&level=Lvl_999A&trace-events&keep-running`);
  const speaker = slovak('loc_character_tester');
  const first = slovak('loc_dialogue_tester');
  await page.waitForLine(`[speak] sk ${speaker}: ${first}`);

  const said = page.getByRole('status');
  await said.waitFor({ state: 'attached' });
  assert.match(await said.ariaSnapshot(), new RegExp(`${speaker}: ${first.slice(0, 20)}`));
  const next = page.getByRole('button', { name: slovak('loc_button_next') });
  await next.waitFor({ state: 'attached' });
  const tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, new RegExp(`button "${slovak('loc_button_next')}"`), tree);

  page.forgetLines();
  await next.focus();
  await page.keyboard.press('Enter');
  const second = slovak('loc_dialogue_tester_page_2');
  await page.waitForLine(`[speak] sk Mara: ${second}`);
  await page.waitForFunction((text) => document.getElementById('yandrel-said').textContent.includes(text),
    `Mara: ${second}`);
  await context.close();
});

test('the decision window\'s buttons are in the document with their labels, and decline is pressed there', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  await page.goto(`${server.url}test/?script=fixtures/spoken-decision.yscript&level=Lvl_001A&trace-events&keep-running&pack=story-fixture&content=/packs/story-fixture`);
  await page.waitForLine('[event] OnDecisionStarted node(dec_000)');
  const title = slovak('loc_dec_000_allowed_part_1');
  await page.waitForLine(`[speak] sk ${title}`);

  const accept = page.getByRole('button', { name: slovak('loc_button_accept') });
  const decline = page.getByRole('button', { name: slovak('loc_button_decline') });
  await accept.waitFor({ state: 'attached' });
  await decline.waitFor({ state: 'attached' });
  const tree = await page.locator('#yandrel-controls').ariaSnapshot();
  assert.match(tree, new RegExp(`button "${slovak('loc_button_accept')}"`), tree);
  assert.match(tree, new RegExp(`button "${slovak('loc_button_decline')}"`), tree);
  // The level's own buttons lie under the window: a tap could not press them, nor can the page.
  assert.doesNotMatch(tree, /Pause/, tree);
  assert.match(await page.getByRole('status').ariaSnapshot(), new RegExp(title));

  page.forgetLines();
  await decline.focus();
  await page.keyboard.press('Enter');
  await page.waitForLine('[event] TrackEvents.OnDecisionRejected "dec_000"');
  await page.waitForLine('[event] OnWindowPopupHide');
  await context.close();
});
