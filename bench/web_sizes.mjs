// Measures the web build: the size of what a player downloads (raw, gzip -9, brotli -q 11),
// what the installable app adds and what the server sends on a first and a second visit, the
// time from page load to the first frame and the frame rate in a level in headless chromium,
// each beside the same figure of the minimal WebGL2 page (bench/floor/web), measured in turn
// with the game in the same run. Prints a table and writes it to BUILD/bench.txt (and the
// figures to BUILD/bench.json for bench/report.mjs).
//   node bench/web_sizes.mjs [BUILD]      (BUILD: the web build folder, default build-web)
import { execFileSync } from 'node:child_process';
import { existsSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const build = path.resolve(process.argv[2] || 'build-web');
process.env.YANDREL_SITE = path.join(build, 'site');
const { startServer, launchBrowser, openPage, phoneContext, desktopContext } = await import('../web/tests/support.mjs');
const { siteHandler } = await import('../web/serve.mjs');
const floorDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'floor', 'web');

const LOADS = 7;
const kb = (bytes) => (bytes / 1024).toFixed(1);

function sizes(file, root = path.join(build, 'site')) {
  const full = path.join(root, file);
  const raw = statSync(full).size;
  const gzip = execFileSync('gzip', ['-9', '-c', full], { maxBuffer: 1 << 28 }).length;
  const brotli = execFileSync('brotli', ['-q', '11', '-c', full], { maxBuffer: 1 << 28 }).length;
  return { file, raw, gzip, brotli };
}

// What a first visit loads (the page's own files), then what installing the app adds: the
// service worker, the manifest and the icons (fetched by the browser when it offers the
// install, and by the worker for its cache).
const pageFiles = ['yandrel.wasm', 'yandrel.data', 'yandrel.js', 'page.js', 'profile.js', 'style.css', 'index.html'];
const appFiles = ['sw.js', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
  'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png'];
// (An older build without some of them measures what it has.)
const present = (file) => existsSync(path.join(build, 'site', file));
const files = pageFiles.filter(present).map((file) => sizes(file));
const app = appFiles.filter(present).map((file) => sizes(file));
const total = files.reduce((sum, f) => ({ raw: sum.raw + f.raw, gzip: sum.gzip + f.gzip, brotli: sum.brotli + f.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });

// The minimal WebGL2 page, on a server of its own.
async function startFloorServer() {
  const handler = siteHandler(floorDir);
  const server = createServer((request, response) => handler(request, response));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((resolve) => server.close(resolve)) };
}

const summary = (times) => {
  const later = times.slice(1).sort((a, b) => a - b);
  return { first: times[0], median: later[Math.floor(later.length / 2)], min: later[0], max: later[later.length - 1] };
};

// First frame: performance.now() when the first frame was drawn, i.e. from the start of the
// navigation. The first load of a fresh browser includes compiling the wasm cold (and for the
// floor page, starting the GPU process). The game and the floor page load in turn, each in a
// browser of its own, so that load on the machine falls on both alike.
async function firstFrames(contextOptions) {
  const server = await startServer();
  const floor = await startFloorServer();
  const browsers = { game: await launchBrowser(), floor: await launchBrowser() };
  const times = { game: [], floor: [] };
  try {
    for (let i = 0; i < LOADS; i++) {
      for (const which of ['game', 'floor']) {
        const context = await browsers[which].newContext(contextOptions);
        const page = await openPage(context);
        if (which === 'game') {
          await page.goto(server.url);
          await page.waitForLine('Yandrel: first frame after', 60000);
          times.game.push(await page.evaluate(() => Module.firstFrameMs));
        } else {
          await page.goto(floor.url);
          await page.waitForLine('floor: first frame after', 60000);
          times.floor.push(await page.evaluate(() => window.floorFirstFrameMs));
        }
        await context.close();
      }
    }
  } finally {
    await browsers.game.close();
    await browsers.floor.close();
    await server.close();
    await floor.close();
  }
  return { game: summary(times.game), floor: summary(times.floor) };
}

// Frames a second in a level (the game's test page started with --level, after its first
// frame) and on the floor page: animation frames counted over SECONDS, in turn, ROUNDS times.
const RATE_SECONDS = 3;
const RATE_ROUNDS = 3;
async function frameRates(contextOptions, level) {
  const server = await startServer();
  const floor = await startFloorServer();
  const browser = await launchBrowser();
  const rates = { game: [], floor: [] };
  const count = (seconds) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = () => {
      frames++;
      if (performance.now() - start < seconds * 1000) requestAnimationFrame(tick);
      else resolve(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(tick);
  });
  try {
    for (let i = 0; i < RATE_ROUNDS; i++) {
      for (const which of ['game', 'floor']) {
        const context = await browser.newContext(contextOptions);
        const page = await openPage(context);
        if (which === 'game') {
          await page.goto(`${server.url}test/?level=${level}`);
          await page.waitForLine('Yandrel: first frame after', 60000);
        } else {
          await page.goto(floor.url);
          await page.waitForLine('floor: first frame after', 60000);
        }
        await page.waitForTimeout(500);
        rates[which].push(await page.evaluate(count, RATE_SECONDS));
        await context.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
    await floor.close();
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { level, game: median(rates.game), floor: median(rates.floor), rounds: RATE_ROUNDS, seconds: RATE_SECONDS };
}

// Bytes the server sends: for a first visit until the worker holds the build (the worker's
// install revalidates what the page just loaded, so it adds little), and for the next visit.
async function transfers() {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(phoneContext);
    const page = await openPage(context);
    await page.goto(server.url);
    await page.waitForLine('Yandrel: first frame after', 60000);
    const firstFrame = server.served.bytes;
    // What the page fetched before its first frame, compressed as a server would send it.
    const fetched = [...new Set(server.served.requests)].map((at) => at.replace(/^\//, '') || 'index.html').filter(present);
    const firstFrameGzip = fetched.map((file) => sizes(file).gzip).reduce((a, b) => a + b, 0);
    if (present('sw.js')) await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const installed = server.served.bytes;
    page.forgetLines();
    await page.reload();
    await page.waitForLine('Yandrel: first frame after', 60000);
    await page.waitForTimeout(500);
    return { firstFrame, firstFrameGzip, fetched, installed, second: server.served.bytes - installed };
  } finally {
    await browser.close();
    await server.close();
  }
}

const transfer = await transfers();
const desktopBoth = await firstFrames(desktopContext);
const phoneBoth = await firstFrames(phoneContext);
const desktop = desktopBoth.game;
const phone = phoneBoth.game;
const floorFiles = [sizes('index.html', floorDir)];
const rate = existsSync(path.join(build, 'site-test')) ? await frameRates(phoneContext, 'Lvl_001A') : undefined;

const lines = [];
lines.push(`Yandrel web build (${path.relative(process.cwd(), build) || '.'}), ${new Date().toISOString().slice(0, 10)}`);
lines.push('');
lines.push('| file | raw KB | gzip -9 KB | brotli -q 11 KB |');
lines.push('|---|---:|---:|---:|');
for (const f of files) lines.push(`| ${f.file} | ${kb(f.raw)} | ${kb(f.gzip)} | ${kb(f.brotli)} |`);
lines.push(`| all | ${kb(total.raw)} | ${kb(total.gzip)} | ${kb(total.brotli)} |`);
lines.push('');
lines.push('| installable app (not part of the first load) | raw KB | gzip -9 KB | brotli -q 11 KB |');
lines.push('|---|---:|---:|---:|');
for (const f of app) lines.push(`| ${f.file} | ${kb(f.raw)} | ${kb(f.gzip)} | ${kb(f.brotli)} |`);
lines.push('');
lines.push('| bytes the server sent (uncompressed), phone | KB |');
lines.push('|---|---:|');
lines.push(`| first visit, to the first frame | ${kb(transfer.firstFrame)} |`);
lines.push(`| first visit, until the service worker holds the build | ${kb(transfer.installed)} |`);
lines.push(`| second visit (from the worker's cache) | ${kb(transfer.second)} |`);
lines.push('');
lines.push(`| page load to first frame, headless chromium | first load of a new browser | later loads, median (range) of ${LOADS - 1} |`);
lines.push('|---|---:|---:|');
const ms = (v) => v.toFixed(0) + ' ms';
for (const [name, t] of [['desktop 1024x640', desktop], ['phone 390x844 at 2x', phone],
  ['minimal WebGL2 page, desktop', desktopBoth.floor], ['minimal WebGL2 page, phone', phoneBoth.floor]]) {
  lines.push(`| ${name} | ${ms(t.first)} | ${ms(t.median)} (${ms(t.min)}–${ms(t.max)}) |`);
}
if (rate) {
  lines.push('');
  lines.push(`| frames a second, phone 390x844 at 2x, median of ${rate.rounds} × ${rate.seconds} s | frames a second |`);
  lines.push('|---|---:|');
  lines.push(`| the game on ${rate.level} | ${rate.game.toFixed(1)} |`);
  lines.push(`| minimal WebGL2 page | ${rate.floor.toFixed(1)} |`);
}
const table = lines.join('\n') + '\n';
process.stdout.write(table);
writeFileSync(path.join(build, 'bench.txt'), table);
writeFileSync(path.join(build, 'bench.json'), JSON.stringify({
  files, total, transfer, floorFiles, rate,
  firstFrame: { 'desktop 1024x640': desktop, 'phone 390x844 at 2x': phone },
  floorFirstFrame: { 'desktop 1024x640': desktopBoth.floor, 'phone 390x844 at 2x': phoneBoth.floor },
}, null, 1));
