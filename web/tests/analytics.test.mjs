// The analytics in the page: with the settings file beside the page pointing at a local
// server, accepting the consent sends the session start with fetch, in the batch form the
// native client sends, after the CORS preflight that the server answers; withdrawing it
// sends nothing more and leaves neither the queue nor the cookie id in the browser's storage.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { startServer, launchBrowser, openPage, desktopContext } from './support.mjs';

const token = '0b5d9c3e-7a41-4f2e-9d3c-51a6e0f2b7c8';

let site;
let browser;
let analytics;
const received = [];
let preflights = 0;

before(async () => {
  const cors = {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Methods': 'POST',
    'Access-Control-Allow-Headers': 'Content-Type',
  };
  analytics = createServer((request, response) => {
    if (request.method === 'OPTIONS') {
      preflights++;
      response.writeHead(204, cors).end();
      return;
    }
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      received.push({ method: request.method, url: request.url, type: request.headers['content-type'], body });
      response.writeHead(200, { ...cors, 'Content-Length': 0 }).end();
    });
  });
  await new Promise((resolve) => analytics.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${analytics.address().port}`;
  site = await startServer();
  site.replace('/analytics-settings.json', JSON.stringify({ analytics: { token, url } }));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
  await new Promise((resolve) => analytics?.close(resolve));
});

async function waitFor(check, timeout) {
  const end = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > end) return false;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return true;
}

test('accepting the consent sends the session start as a batch with fetch', async () => {
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  await page.goto(`${site.url}test/?script=fixtures/analytics-consent.yscript&seed=1`);
  assert.match(await page.waitForLine('yandrel: exit code', 240000), /exit code 0/);
  assert.ok(await waitFor(() => received.length > 0, 30000), 'no batch reached the server');
  await new Promise((resolve) => setTimeout(resolve, 500));  // a second one would show now

  assert.equal(received.length, 1, JSON.stringify(received));
  const [batch] = received;
  assert.equal(batch.method, 'POST');
  assert.equal(batch.url, `/track/v2/projects/${token}/batch`);
  assert.equal(batch.type, 'application/json');
  assert.ok(preflights >= 1);
  const { commands } = JSON.parse(batch.body);
  assert.equal(commands.length, 1);
  const [command] = commands;
  assert.deepEqual(Object.keys(command), ['name', 'data']);
  assert.equal(command.name, 'customers/events');
  assert.deepEqual(Object.keys(command.data), ['customer_ids', 'event_type', 'timestamp', 'properties']);
  assert.match(command.data.customer_ids.cookie, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  assert.equal(command.data.event_type, 'session_start');
  assert.equal(typeof command.data.timestamp, 'number');
  assert.ok(Math.abs(command.data.timestamp - Date.now() / 1000) < 600);
  assert.deepEqual(Object.keys(command.data.properties), ['app_version']);
  assert.ok(!page.lines.some((line) => line.includes(token)), 'the token reached the console');
  await context.close();
});

// The files IDBFS keeps for the data folder, as their paths.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persistent');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
      keys.onerror = () => reject(keys.error);
    };
  }));
}

test('after the consent is withdrawn nothing more is sent and the storage keeps no queue or id', async () => {
  received.length = 0;
  const context = await browser.newContext(desktopContext);
  const page = await openPage(context);
  await page.goto(`${site.url}test/?script=fixtures/analytics-withdraw.yscript&seed=1`);
  assert.match(await page.waitForLine('yandrel: exit code', 240000), /exit code 0/, page.lines.join('\n'));
  await new Promise((resolve) => setTimeout(resolve, 1000));  // anything late would show now

  const batches = received.filter((r) => r.url.startsWith('/track/'));
  const events = batches.flatMap((b) => JSON.parse(b.body).commands.map((c) => c.data.event_type));
  assert.deepEqual(events, ['session_start'], 'only what went before the withdrawal');
  const files = await storedFiles(page);
  assert.ok(files.some((f) => f.endsWith('/profile.DATA')), JSON.stringify(files));
  assert.ok(!files.some((f) => f.includes('analytics-queue') || f.endsWith('/analytics-id')), JSON.stringify(files));

  // The next start in this browser asks for the consent again.
  await page.goto(`${site.url}test/?script=fixtures/analytics-asked-again.yscript&seed=1`);
  assert.match(await page.waitForLine('yandrel: exit code', 240000), /exit code 0/);
  assert.ok(!received.slice(batches.length).some((r) => r.url.startsWith('/track/')));
  await context.close();
});
