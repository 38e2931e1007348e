// Measures the web build: the size of what a player downloads (raw, gzip -9, brotli -q 11),
// what the installable app adds and what the server sends on a first and a second visit, and
// the time from page load to the first frame in headless chromium. Prints a table and
// writes it to BUILD/bench.txt.
//   node bench/web_sizes.mjs [BUILD]      (BUILD: the web build folder, default build-web)
import { execFileSync } from 'node:child_process';
import { existsSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const build = path.resolve(process.argv[2] || 'build-web');
process.env.YANDREL_SITE = path.join(build, 'site');
const { startServer, launchBrowser, openPage, phoneContext, desktopContext } = await import('../web/tests/support.mjs');

const LOADS = 7;
const kb = (bytes) => (bytes / 1024).toFixed(1);

function sizes(file) {
  const full = path.join(build, 'site', file);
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
const files = pageFiles.filter(present).map(sizes);
const app = appFiles.filter(present).map(sizes);
const total = files.reduce((sum, f) => ({ raw: sum.raw + f.raw, gzip: sum.gzip + f.gzip, brotli: sum.brotli + f.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });

// First frame: performance.now() when the first frame was presented, i.e. from the start of
// the navigation. The first load of a fresh browser includes compiling the wasm cold.
async function firstFrames(contextOptions) {
  const server = await startServer();
  const browser = await launchBrowser();
  const times = [];
  try {
    for (let i = 0; i < LOADS; i++) {
      const context = await browser.newContext(contextOptions);
      const page = await openPage(context);
      await page.goto(server.url);
      await page.waitForLine('Yandrel: first frame after', 60000);
      times.push(await page.evaluate(() => Module.firstFrameMs));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const later = times.slice(1).sort((a, b) => a - b);
  return { first: times[0], median: later[Math.floor(later.length / 2)], min: later[0], max: later[later.length - 1] };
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
    if (present('sw.js')) await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const installed = server.served.bytes;
    page.forgetLines();
    await page.reload();
    await page.waitForLine('Yandrel: first frame after', 60000);
    await page.waitForTimeout(500);
    return { firstFrame, installed, second: server.served.bytes - installed };
  } finally {
    await browser.close();
    await server.close();
  }
}

const transfer = await transfers();
const desktop = await firstFrames(desktopContext);
const phone = await firstFrames(phoneContext);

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
for (const [name, t] of [['desktop 1024x640', desktop], ['phone 390x844 at 2x', phone]]) {
  lines.push(`| ${name} | ${ms(t.first)} | ${ms(t.median)} (${ms(t.min)}–${ms(t.max)}) |`);
}
const table = lines.join('\n') + '\n';
process.stdout.write(table);
writeFileSync(path.join(build, 'bench.txt'), table);
