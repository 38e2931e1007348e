// The page as an installed app: the loading screen speaks the language of the saved profile
// (and claims a saved game only when there is one), the service worker lets the game start
// offline and takes a new build when the site serves one, and the profile outlives both,
// since it lives in IndexedDB and not in the worker's cache. The manifest names our icons.
// Once the worker has fetched the content packs in the background, every level plays
// without the connection.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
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

// A context whose pages note every state of the loading screen: [lang, tagline, status].
async function recordingContext() {
  const context = await browser.newContext(desktopContext);
  await context.addInitScript(() => {
    window.loadingScreens = [];
    document.addEventListener('DOMContentLoaded', () => {
      const loading = document.getElementById('loading');
      // Before the profile is read the words are hidden (class "unread"), so they do not count.
      const note = () => loading.classList.contains('unread') || window.loadingScreens.push([
        document.documentElement.lang, loading.querySelector('.tagline').textContent,
        document.getElementById('status').textContent]);
      note();
      new MutationObserver(note).observe(loading, { subtree: true, childList: true, characterData: true, attributes: true });
    });
  });
  return context;
}

async function run(page, query, ending = 'yandrel: exit code') {
  page.forgetLines();
  await page.goto(server.url + query);
  return page.waitForLine(ending, 120000);
}

// Each run's loading screens, once the game had started; then the profile is in storage.
async function runScript(page, name) {
  assert.equal(await run(page, `test/?script=fixtures/${name}`), 'yandrel: exit code 0', page.lines.join('\n'));
  await page.waitForFunction(() => !Module.storageSyncing);
  return page.evaluate(() => window.loadingScreens);
}

const statuses = (screens) => [...new Set(screens.map(([, , status]) => status.replace(/\d+/, 'N')))];

test('the loading screen has no words on a first visit and speaks Czech once the profile has Czech', async () => {
  const context = await recordingContext();
  const page = await openPage(context);

  // First visit: the title, the bar and its percentage, and nothing that claims a saved game.
  const first = await runScript(page, 'save-profile.yscript');
  assert.deepEqual([...new Set(first.map(([lang, tagline]) => lang + '|' + tagline))], ['en|']);
  assert.deepEqual(statuses(first).filter((s) => s !== 'N%' && s !== ''), [], JSON.stringify(first));

  // Czech and accepted decisions, but no saved level: no saved game to speak of.
  const czech = await runScript(page, 'save-game.yscript');
  assert.deepEqual([...new Set(czech.map(([lang, tagline]) => lang + '|' + tagline))],
    ['cs|příběh, který se odvíjí rozhodnutí za rozhodnutím']);
  assert.ok(statuses(czech).includes('Stahuje se hra… N %'), JSON.stringify(czech));
  assert.ok(statuses(czech).includes('Hra se spouští…'), JSON.stringify(czech));
  assert.ok(!czech.some(([, , status]) => /uložen/.test(status)), JSON.stringify(czech));

  // Now with a saved level: the saved game is named.
  const saved = await runScript(page, 'check-profile.yscript');
  assert.ok(statuses(saved).includes('Načítá se tvoje uložená hra…'), JSON.stringify(saved));
  assert.ok(statuses(saved).includes('Hotovo'), JSON.stringify(saved));
  await context.close();
});

test('a profile in storage that is no profile leaves the loading screen without words', async () => {
  const context = await recordingContext();
  const page = await openPage(context);
  await runScript(page, 'save-profile.yscript');
  // The stored file replaced by other bytes, where and as the game's storage keeps it.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persistent');
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/persistent/profile.DATA');
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new Uint8Array(entry.contents.subarray(0, 200));
        store.put(entry, '/persistent/profile.DATA').onsuccess = () => { open.result.close(); resolve(); };
      };
    };
    open.onerror = reject;
  }));
  page.forgetLines();
  await page.goto(server.url);
  await page.waitForLine('Yandrel: first frame after');
  const screens = await page.evaluate(() => window.loadingScreens);
  assert.deepEqual(statuses(screens).filter((s) => s !== 'N%' && s !== ''), [], JSON.stringify(screens));
  assert.ok(page.lines.some((l) => l.includes('profile.DATA is damaged')), page.lines.join('\n'));
  assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), page.lines.join('\n'));
  await context.close();
});

// The profile of save-profile.yscript has a language, so the language screen passes on at once.
async function startsWithTheSavedProfile(page) {
  await page.waitForLine('World: scene 2 "Gdpr" loaded');
  assert.ok(!page.lines.some((l) => l.includes('profile.DATA was not found')), page.lines.join('\n'));
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'cs');
}

// The build's cache (the content packs' cache, which outlasts builds, left out).
const workerReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return (await caches.keys()).filter((key) => key !== 'yandrel-packs').join(' ');
});

test('after the first visit the game starts offline, with the saved profile', async () => {
  const context = await recordingContext();
  const page = await openPage(context);
  await runScript(page, 'save-profile.yscript');
  assert.match(await workerReady(page), /^yandrel-[0-9a-f]{16}$/);

  await context.setOffline(true);
  await run(page, '', 'Yandrel: first frame after');
  await startsWithTheSavedProfile(page);
  await context.close();
});

test('once the background fetch has finished, the installed app plays every level without the connection', async () => {
  const context = await recordingContext();
  const page = await openPage(context);
  await runScript(page, 'save-profile.yscript');
  await workerReady(page);
  const start = path.join(siteDir, '../start-content');
  const packFiles = new Set(Object.values(JSON.parse(readFileSync(path.join(start, 'packs.json'), 'utf8')).packs)
    .map((entry) => server.url + entry.file));
  const kept = await page.evaluate(async (wanted) => {
    for (let i = 0; i < 1200; i++) {
      const cache = await caches.open('yandrel-packs');
      const urls = new Set((await cache.keys()).map((request) => request.url));
      if (wanted.every((url) => urls.has(url))) return wanted.length;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return 'not every pack is kept';
  }, [...packFiles]);
  assert.equal(kept, packFiles.size);

  // Every pack refused from now on: what a level needs comes from the worker's cache.
  server.packs(() => 'refuse');
  const levels = JSON.parse(readFileSync(path.join(start, 'Resources/LevelList.json'), 'utf8')).Levels
    .map((entry) => /Lvl_[0-9]{3}[A-Z]?/.exec(entry.Level)[0]);
  assert.ok(levels.length >= 4, levels.join(' '));
  for (const level of levels) {
    assert.equal(await run(page, `test/?script=fixtures/level-here.yscript&level=${level}`), 'yandrel: exit code 0',
      level + ':\n' + page.lines.join('\n'));
    assert.ok(!page.lines.some((l) => l.includes('could not be fetched')), level + ':\n' + page.lines.join('\n'));
  }
  server.packs();
  await context.close();
});

test('a new build on the site is taken on a later load, and the saved profile stays', async () => {
  const context = await recordingContext();
  const page = await openPage(context);
  await runScript(page, 'save-profile.yscript');
  const oldCache = await workerReady(page);

  // The next build: another page and a worker that names it.
  const worker = readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
  const page2 = readFileSync(path.join(siteDir, 'index.html'), 'utf8')
    .replace('<title>Yandrel</title>', '<title>Yandrel</title><meta name="build" content="next">');
  const nextWorker = (indexHash) => worker
    .replace(/"version": "[0-9a-f]+"/, '"version": "0123456789abcdef"')
    .replace(/"index.html": "[0-9a-f]+"/, `"index.html": "${indexHash}"`);

  // Half copied onto the server: the worker is new, the page is not the one it names. The
  // browser refuses that build and the old one keeps serving.
  server.replace('/sw.js', nextWorker(createHash('sha256').update(page2).digest('hex')));
  const refused = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const installing = registration.installing;
    if (!installing) return 'no new worker';
    await new Promise((resolve) => installing.addEventListener('statechange', () => {
      if (installing.state === 'redundant' || installing.state === 'activated') resolve();
    }));
    return installing.state + ' ' + (await caches.keys()).filter((key) => key !== 'yandrel-packs').join(' ');
  });
  assert.equal(refused, 'redundant ' + oldCache);

  // The whole build there: the next load looks for it, and the load after that runs it.
  server.replace('/index.html', page2);
  await run(page, '', 'Yandrel: first frame after');
  assert.equal(await page.evaluate(async () => {
    const builds = async () => (await caches.keys()).filter((key) => key !== 'yandrel-packs').join(' ');
    for (let i = 0; i < 600 && (await builds()) !== 'yandrel-0123456789abcdef'; i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return builds();
  }), 'yandrel-0123456789abcdef', 'only the new build is kept');
  await run(page, '', 'Yandrel: first frame after');
  assert.equal(await page.locator('meta[name=build]').getAttribute('content'), 'next');
  await startsWithTheSavedProfile(page);

  // The new build plays offline too.
  await context.setOffline(true);
  await run(page, '', 'Yandrel: first frame after');
  assert.equal(await page.locator('meta[name=build]').getAttribute('content'), 'next');
  server.replace('/sw.js');
  server.replace('/index.html');
  await context.close();
});

test('the manifest parses, installs full screen in our colours, and its icons are PNGs of their sizes', () => {
  const html = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  const link = /<link rel="manifest" href="([^"]+)">/.exec(html);
  assert.ok(link, 'the page links its manifest');
  const manifest = JSON.parse(readFileSync(path.join(siteDir, link[1]), 'utf8'));
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.start_url, './');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const purposes = new Set();
  for (const icon of manifest.icons) {
    const png = readFileSync(path.join(siteDir, icon.src));
    assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    purposes.add(icon.purpose);
  }
  assert.ok(manifest.icons.some((icon) => icon.sizes === '192x192') && manifest.icons.some((icon) => icon.sizes === '512x512'));
  assert.deepEqual([...purposes].sort(), ['any', 'maskable']);
  const touchIcon = /<link rel="apple-touch-icon" href="([^"]+)">/.exec(html);
  assert.ok(touchIcon && readFileSync(path.join(siteDir, touchIcon[1])).length > 0);
});
