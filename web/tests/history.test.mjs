// The page's history while a level is on screen: one entry of the game's own, whose back (a
// phone's back gesture, history.back()) reaches the game as the back key. The paused menu
// opens and the page stays; the entry is pushed again, so the next back closes the menu.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, phoneContext } from './support.mjs';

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

test('the back gesture in a level opens the paused menu and the page stays', async () => {
  const context = await browser.newContext(phoneContext);
  const page = await openPage(context);
  await page.goto(server.url + 'test/?level=Lvl_999A&trace-events');
  await page.waitForLine('World: scene 6 "Ingame" loaded');
  await page.waitForFunction(() => history.state && history.state.yandrelBackEntry === true);
  const address = page.url();
  const length = await page.evaluate(() => history.length);

  page.forgetLines();
  await page.evaluate(() => history.back());
  await page.waitForLine('[event] OnWindowPopupShow');
  await page.waitForFunction(() => history.state && history.state.yandrelBackEntry === true);
  assert.equal(page.url(), address, 'the page stays');
  assert.equal(await page.evaluate(() => history.length), length, 'one entry, pushed again');

  page.forgetLines();
  await page.evaluate(() => history.back());
  await page.waitForLine('[event] OnWindowPopupHide');
  assert.equal(page.url(), address);
  await context.close();
});
