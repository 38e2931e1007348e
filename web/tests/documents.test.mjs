// The game's documents in the built site (docs/privacy|terms|support.<sk|cz|en>.html): they are
// there in three languages and in the service worker's list, they make no request to another
// site, and they name who receives what from the settings the game itself reads: nothing sent
// with the shipped empty settings, the receivers and the controller with a deployment's, and
// the same from deployment.js when an installed copy's document is opened as a file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { desktopContext, launchBrowser, phoneContext, siteDir, startServer } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const documents = ['privacy', 'terms', 'support'].flatMap((d) => ['sk', 'cz', 'en'].map((c) => `${d}.${c}.html`));
// The style and the script every document shares, beside them.
const shared = ['document.css', 'document.js'];
const deployment = {
  analytics: { token: '0b5d9c3e-7a41-4f2e-9d3c-51a6e0f2b7c8', url: 'https://collect.yandrel.test', receiver: 'Zber s.r.o.' },
  activation: { app_id: '4242', app_access_token: 'secret-app-token', url: 'https://graph.yandrel.test', receiver: 'Graf a.s.' },
  controller: { name: 'Lampáreň s.r.o.', contact: 'sukromie@lampy.test' },
};

let site;
let browser;
before(async () => {
  site = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// What a document shows once its script has run, and every request it made.
async function open(url, context = desktopContext) {
  const page = await (await browser.newContext(context)).newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.hasAttribute('data-settings'));
  const shown = await page.evaluate(() => ({
    settings: document.documentElement.getAttribute('data-settings'),
    lang: document.documentElement.lang,
    visible: [...document.querySelectorAll('[data-when]')].filter((e) => !e.hidden).map((e) => e.dataset.when),
    text: document.body.innerText,
    wide: document.documentElement.scrollWidth > window.innerWidth,
  }));
  await page.context().close();
  return { ...shown, requests };
}

test('the site holds every document, and the service worker caches them', () => {
  assert.deepEqual(readdirSync(path.join(siteDir, 'docs')).sort(), [...documents, ...shared].sort());
  const worker = readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
  for (const name of [...documents, ...shared]) assert.ok(worker.includes(`"docs/${name}"`), name);
});

test('with the shipped settings each document says that nothing is sent, and asks nothing of another site', async () => {
  for (const name of documents) {
    const shown = await open(`${site.url}docs/${name}`, phoneContext);
    assert.equal(shown.settings, 'read', name);
    assert.equal(shown.lang, { sk: 'sk', cz: 'cs', en: 'en' }[name.split('.')[1]], name);
    assert.ok(!shown.wide, `${name} is wider than a phone`);
    for (const url of shown.requests) assert.equal(new URL(url).origin, new URL(site.url).origin, `${name}: ${url}`);
    if (name.startsWith('privacy')) {
      assert.ok(shown.visible.includes('sends-nothing'), name);
      assert.ok(!shown.visible.includes('analytics') && !shown.visible.includes('activation'), name);
    }
    assert.ok(shown.visible.includes('no-controller') && !shown.visible.includes('controller'), name);
  }
});

test("with a deployment's settings the documents name its receivers and its controller, never a token", async () => {
  site.replace('/analytics-settings.json', JSON.stringify(deployment));
  try {
    const shown = await open(`${site.url}docs/privacy.sk.html`);
    for (const part of ['analytics', 'activation', 'controller']) assert.ok(shown.visible.includes(part), part);
    assert.ok(!shown.visible.includes('sends-nothing'));
    for (const text of ['Zber s.r.o.', 'collect.yandrel.test', 'Graf a.s.', 'Lampáreň s.r.o.', 'sukromie@lampy.test']) {
      assert.ok(shown.text.includes(text), text);
    }
    assert.ok(!shown.text.includes('secret-app-token'));
  } finally {
    site.replace('/analytics-settings.json');
  }
});

test('settings that cannot be read give no claim that nothing is sent', async () => {
  site.replace('/analytics-settings.json', '{"analytics": ');
  try {
    const shown = await open(`${site.url}docs/privacy.en.html`);
    assert.equal(shown.settings, 'unknown');
    assert.ok(shown.visible.includes('unknown') && shown.visible.includes('analytics'));
    assert.ok(!shown.visible.includes('sends-nothing'));
  } finally {
    site.replace('/analytics-settings.json');
  }
});

test("an installed copy's document, opened as a file, reads deployment.js written from the settings", async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'yandrel-docs-'));
  try {
    for (const name of [...documents, ...shared]) copyFileSync(path.join(siteDir, 'docs', name), path.join(folder, name));
    const withoutOne = await open(`file://${folder}/privacy.cz.html`);
    assert.ok(withoutOne.visible.includes('sends-nothing'));
    const settings = path.join(folder, 'settings.json');
    writeFileSync(settings, JSON.stringify(deployment));
    execFileSync('cmake', [`-DSETTINGS=${settings}`, `-DDOCS=${folder}`, '-P',
                           path.join(here, '../../tools/deployment-documents.cmake')]);
    assert.ok(!readFileSync(path.join(folder, 'deployment.js'), 'utf8').includes('secret-app-token'));
    const shown = await open(`file://${folder}/privacy.cz.html`);
    assert.ok(shown.visible.includes('analytics') && shown.visible.includes('controller'));
    assert.ok(shown.text.includes('Zber s.r.o.') && shown.text.includes('Lampáreň s.r.o.'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
