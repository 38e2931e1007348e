// The page: the game boots in it and draws, the desktop and phone inputs reach the game as the
// right kind of input, the page's visibility is the app's pause, and the two reasons not to
// start (no WebGL2, unreadable storage) are shown instead of a half-started game.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { startServer, launchBrowser, openPage, desktopContext, phoneContext, decodePng, siteDir, testDir } from './support.mjs';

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

async function bootedPage(contextOptions, query = '') {
  const context = await browser.newContext(contextOptions);
  const page = await openPage(context);
  await page.goto(server.url + query);
  await page.waitForLine('World: scene 1 "Language" loaded');
  await page.waitForLine('Yandrel: first frame after');
  await page.locator('#loading').waitFor({ state: 'hidden' });
  return { context, page };
}

test('the game boots in a desktop window with the canvas filling the page', async () => {
  const { context, page } = await bootedPage(desktopContext);
  for (const expected of ['Backend web, web page, desktop device', 'Player data in /persistent', 'Web canvas: ']) {
    assert.ok(page.lines.some((l) => l.includes(expected)), `"${expected}" in\n${page.lines.join('\n')}`);
  }
  assert.equal(await page.evaluate(() => [canvas.width, canvas.height].join('x')), '1024x640');
  await context.close();
});

// A scene of the render fixture pack: camera background, a lit red box in the middle, a green
// interface badge at the bottom left and a line of Slovak and Czech text at the top.
test('WebGL2 draws the scene: background, lit mesh, interface image and text', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  await page.goto(server.url + 'test/?pack=render&content=/packs/render');
  await page.waitForLine('World: scene 0 "Init" loaded');
  await page.locator('#loading').waitFor({ state: 'hidden' });
  const png = decodePng(await page.screenshot());
  const isRed = ([r, g, b]) => r > 120 && r > 2 * g && r > 2 * b;
  const isGreen = ([r, g, b]) => g > 120 && g > 2 * r && g > 1.5 * b;
  // The renderer shades the background from the camera's colour #C9D6E3 (lighter at the top).
  const isBackground = ([r, g, b]) => r > 180 && b > r && b - r < 40;
  assert.ok(isBackground(png.at(1000, 320)), `the camera background at the right edge, got ${png.at(1000, 320)}`);
  assert.ok(isRed(png.at(512, 320)), `the box in the middle, got ${png.at(512, 320)}`);
  // The canvas scales 640x360 to 1024x640 (factor 1.6 by width and 1.78 by height, matched halfway).
  assert.ok(isGreen(png.at(60, 600)), `the badge at the bottom left, got ${png.at(60, 600)}`);
  let dark = 0;
  for (let x = 200; x < 824; x++) for (let y = 16; y < 50; y++) if (png.at(x, y)[0] < 100) dark++;
  assert.ok(dark > 500, `text pixels along the top: ${dark}`);
  assert.ok(!page.lines.some((l) => /\[error\]/.test(l)), page.lines.join('\n'));
  await context.close();
});

test('on a phone the canvas follows the page at the device pixel ratio and taps arrive as touches', async () => {
  const { context, page } = await bootedPage(phoneContext, 'test/?log-level=debug');
  assert.ok(page.lines.some((l) => l.includes('web page, handheld device')), 'a touch-first device is handheld');
  assert.equal(await page.evaluate(() => [canvas.width, canvas.height].join('x')), '780x1688');

  page.forgetLines();
  // Real touches through the browser's input pipeline, each stamped with its own time: the
  // tap counts follow those stamps, not how fast a loaded machine delivers the taps.
  const cdp = await context.newCDPSession(page);
  const start = Date.now() / 1000;
  const tap = async (x, y, at) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }], timestamp: start + at });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [], timestamp: start + at + 0.05 });
  };
  await tap(100, 200, 0);
  await tap(100, 200, 0.15);
  await page.waitForLine('tap count 2');
  await tap(300, 700, 1.0);  // well after the double-tap interval
  await page.waitForLine('ended at (600, 288), tap count 1');
  await page.waitForTimeout(100);
  // CSS (100, 200) at ratio 2 is pixel (200, 400) from the top, so y = 1688 - 400 from the bottom.
  const input = page.lines.filter((l) => l.startsWith('[debug] Input:'));
  assert.deepEqual(input, [
    '[debug] Input: touch 0 began at (200, 1288), tap count 1',
    '[debug] Input: touch 0 ended at (200, 1288), tap count 1',
    '[debug] Input: touch 0 began at (200, 1288), tap count 2',
    '[debug] Input: touch 0 ended at (200, 1288), tap count 2',
    '[debug] Input: touch 0 began at (600, 288), tap count 1',
    '[debug] Input: touch 0 ended at (600, 288), tap count 1',
  ], 'no emulated mouse clicks follow the touches');
  // Sound stays silent until the first gesture, which resumes the game's WebAudio output.
  await page.waitForLine('Yandrel: audio running');
  await context.close();
});

test('a mouse click on the desktop is a mouse press and release; ?device=handheld overrides the kind', async () => {
  const { context, page } = await bootedPage(desktopContext, 'test/?log-level=debug');
  page.forgetLines();
  await page.mouse.click(10, 630);
  await page.waitForLine('mouse button 0 up');
  assert.deepEqual(page.lines.filter((l) => l.startsWith('[debug] Input:')),
    ['[debug] Input: mouse button 0 down at (10, 10)', '[debug] Input: mouse button 0 up at (10, 10)']);
  await context.close();

  const forced = await bootedPage(desktopContext, '?device=handheld');
  assert.ok(forced.page.lines.some((l) => l.includes('web page, handheld device')));
  await forced.context.close();
});

// A link to the shipped page cannot drive a player's game on their own storage: scripts,
// starts, traces and content belong to the test page, which the site does not hold.
test('the shipped page takes only the device from its parameters and holds no test page or scripts', async () => {
  const requested = [];
  const context = await browser.newContext(desktopContext);
  context.on('request', (r) => requested.push(new URL(r.url()).pathname));
  const page = await openPage(context);
  await page.goto(server.url + '?new-game&script=playthroughs/start_new_game.yscript&trace-events' +
    '&content=/packs/render&pack=render&device=tablet&device=handheld');
  await page.waitForLine('World: scene 1 "Language" loaded');
  assert.ok(page.lines.some((l) => l.includes('web page, handheld device')), page.lines.join('\n'));
  for (const name of ['new-game', 'script', 'trace-events', 'content', 'pack', 'device']) {
    assert.ok(page.lines.includes(`yandrel: page parameter "${name}" ignored`), name + ' in\n' + page.lines.join('\n'));
  }
  // The story's content packs (packs/<hash>.pack) are the site's own; the test packs are not.
  const contentPack = /^\/?packs\/[0-9a-f]+\.pack$/;
  assert.deepEqual(requested.filter((p) => /playthroughs|packs|test/.test(p) && !contentPack.test(p)), []);
  assert.ok(!page.lines.some((l) => l.startsWith('[event]')), page.lines.join('\n'));
  await context.close();

  const files = (function walk(folder) {
    return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
      (entry.isDirectory() ? walk(path.join(folder, entry.name)) : [path.relative(siteDir, path.join(folder, entry.name))]));
  })(siteDir);
  assert.ok(files.includes('index.html') && files.includes('sw.js'), files.join(' '));
  assert.deepEqual(files.filter((name) => /playthroughs|yscript|test|packs/.test(name) && !contentPack.test(name)), []);
  assert.match(readFileSync(path.join(testDir, 'index.html'), 'utf8'),
    /<base href="..\/">[^]*<script src="test\/test-page.js"><\/script>\s*<script src="page.js">/);
});

// Both presses of a double tap on the test level's floor reach the page before the game's
// next frame (dispatched in one task), as they do at a low frame rate: the game still sees two
// presses, timed by the events' own time stamps, and the character runs.
for (const [kind, contextOptions] of [['mouse', desktopContext], ['touch', phoneContext]]) {
  test(`a ${kind} double tap that arrives within one frame still makes the character run`, async () => {
    const { context, page } = await bootedPage(contextOptions, 'test/?level=Lvl_999A&trace-events');
    await page.waitForLine('Starting on level Lvl_999A');
    await page.waitForTimeout(300);
    await page.evaluate((kind) => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      const at = { clientX: box.left + box.width * 0.6, clientY: box.top + box.height * 0.55 };
      const send = (event) => canvas.dispatchEvent(event);
      const flags = { bubbles: true, cancelable: true };
      for (let i = 0; i < 2; i++) {
        if (kind === 'mouse') {
          send(new MouseEvent('mousedown', { ...at, ...flags, button: 0, view: window }));
          send(new MouseEvent('mouseup', { ...at, ...flags, button: 0, view: window }));
        } else {
          const touch = new Touch({ identifier: 0, target: canvas, ...at });
          send(new TouchEvent('touchstart', { ...flags, touches: [touch], changedTouches: [touch] }));
          send(new TouchEvent('touchend', { ...flags, touches: [], changedTouches: [touch] }));
        }
      }
    }, kind);
    await page.waitForLine('[event] TrackEvents.OnSprintUsed', 10000);
    await context.close();
  });
}

// A server that compresses the wasm announces the compressed length; the page still loads it.
test('a wasm the server sends compressed loads and the game starts', async () => {
  const wasm = readFileSync(path.join(siteDir, 'yandrel.wasm'));
  server.replace('/yandrel.wasm', gzipSync(wasm), { 'Content-Encoding': 'gzip' });
  try {
    const { context } = await bootedPage(desktopContext);
    await context.close();
  } finally {
    server.replace('/yandrel.wasm');
  }
});

// The game reports an app activation when it starts and again when it resumes from a pause,
// so an activation service beside the page sees the pause reach the game, not only the page.
test('hiding and showing the page pauses and resumes the game', async () => {
  const activations = [];
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'POST', 'Access-Control-Allow-Headers': 'Content-Type' };
  const service = createServer((request, response) => {
    if (request.method !== 'OPTIONS') activations.push(request.url);
    request.resume();
    request.on('end', () => response.writeHead(request.method === 'OPTIONS' ? 204 : 200, { ...cors, 'Content-Length': 0 }).end());
  });
  await new Promise((resolve) => service.listen(0, '127.0.0.1', resolve));
  const activation = { app_id: '1234', app_access_token: 'token', url: `http://127.0.0.1:${service.address().port}` };
  server.replace('/analytics-settings.json', JSON.stringify({ analytics: { token: '', url: '' }, activation }));
  const activated = async (count) => {
    for (const end = Date.now() + 15000; activations.length < count && Date.now() < end;) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(activations.length, count, `activations: ${activations.join(' ')}`);
  };
  try {
    const { context, page } = await bootedPage(desktopContext);
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await activated(1);  // the start's
    assert.equal(activations[0], '/1234/activities');
    await setHidden(true);
    await page.waitForLine('Web: page hidden; app paused');
    await setHidden(false);
    await activated(2);  // the resume's
    await context.close();
  } finally {
    server.replace('/analytics-settings.json');
    await new Promise((resolve) => { service.closeAllConnections?.(); service.close(resolve); });
  }
});

test('without WebGL2 the page says so and does not load the game', async () => {
  const context = await browser.newContext(desktopContext);
  await context.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  const page = await openPage(context);
  const requested = [];
  page.on('request', (r) => requested.push(new URL(r.url()).pathname));
  await page.goto(server.url);
  await page.locator('#notice').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#notice-title').textContent(), 'WebGL2 is missing');
  assert.ok(!requested.includes('/yandrel.js') && !requested.includes('/yandrel.wasm'), requested.join(' '));
  await context.close();
});

test('when the browser storage cannot be read the page says so and the game does not start', async () => {
  const context = await browser.newContext(desktopContext);
  await context.addInitScript(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('storage is switched off', 'SecurityError');
    };
  });
  const page = await openPage(context);
  await page.goto(server.url);
  await page.locator('#notice').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#notice-title').textContent(), 'Saved game unavailable');
  assert.match(await page.locator('#notice-text').textContent(), /storage is switched off.*nothing was overwritten/);
  await page.waitForTimeout(300);
  assert.ok(!page.lines.some((l) => l.includes('World: scene 0')), 'no scene was loaded: ' + page.lines.join('\n'));
  await context.close();
});

// The console shows each log line at the game's level; an error is a real error, so a clean
// start (a first visit: no profile yet, which is a warning) shows none.
test('log lines reach the console at their own level, and a clean start logs no error', async () => {
  const typeOfLevel = { '[error]': 'error', '[warning]': 'warning', '[info]': 'info', '[debug]': 'debug' };
  const mismatched = (messages) => messages.filter((m) => {
    const level = /^\[[a-z]+\]/.exec(m.text);
    return level && typeOfLevel[level[0]] !== m.type;
  });
  const { context, page } = await bootedPage(desktopContext, 'test/?log-level=debug');
  await page.mouse.click(10, 630);
  await page.waitForLine('mouse button 0 up');
  const seen = new Set(page.messages.map((m) => m.type));
  for (const type of ['warning', 'info', 'debug']) assert.ok(seen.has(type), `a ${type} line in\n${page.lines.join('\n')}`);
  assert.deepEqual(page.messages.filter((m) => m.type === 'error'), []);
  assert.deepEqual(mismatched(page.messages), []);
  await context.close();

  const broken = await openPage(await browser.newContext(desktopContext));
  await broken.goto(server.url + 'test/?content=/nowhere');
  await broken.waitForLine('yandrel: exit code 1');
  assert.ok(broken.messages.some((m) => m.type === 'error' && m.text.startsWith('[error] SceneLoader')),
    broken.lines.join('\n'));
  assert.deepEqual(mismatched(broken.messages), []);
  await broken.context().close();
});
