// The keyboard alone in the page, with the browser's own key events: from the first screen
// (Enter on the language, Tab to the consent's accept, Enter on New game and on the comics'
// buttons) to the first level, where E puts the focus on a character and Enter walks up to
// her and opens the talk. The keys the game plays with are kept from the page (Tab does not
// leave the canvas, the arrows and Space do not scroll).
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

test('the keys alone go from the first screen to the first talk', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await openPage(context);
  await page.goto(server.url + 'test/?trace-events&seed=1&pack=story-fixture&content=/packs/story-fixture');
  await page.waitForLine('Yandrel: first frame after', 60000);
  await page.locator('#loading').waitFor({ state: 'hidden' });
  // Each key waits for what it leads to; a key a window has not yet been seen for is refused,
  // so every press comes a moment after its screen shows.
  const press = async (key, then, timeout = 60000) => {
    await page.waitForTimeout(400);
    await page.keyboard.press(key);
    if (then) await page.waitForLine(then, timeout);
  };
  await press('Enter', 'World: scene 2 "Gdpr" loaded');
  await press('Tab', 'OnKeyboardFocusMoved "loc_gdpr_terms"');
  await press('Tab', 'OnKeyboardFocusMoved "loc_gdpr_decline"');
  await press('Tab', 'OnKeyboardFocusMoved "loc_gdpr_accept"');
  await press('Enter', 'World: scene 3 "MainMenu" loaded');
  await press('Enter', 'TrackEvents.OnScreenStarted "com_001"');
  for (let i = 0; i < 3; i++) await press('Enter');
  await page.waitForLine('TrackEvents.OnScreenStarted "Lvl_001A"', 60000);
  await press('KeyE', 'OnKeyboardFocusMoved "loc_dec_000_allowed_part_1"');
  await press('KeyE', 'OnKeyboardFocusMoved "loc_character_zora"');
  await press('Enter', 'OnDialogueStarted "loc_dialogue_zora"', 120000);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
  assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), page.lines.join('\n'));
  await context.close();
});
