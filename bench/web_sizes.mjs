// Measures the web build: the size of what a player downloads (raw, gzip -9, brotli -q 11)
// and the time from page load to the first frame in headless chromium. Prints a table and
// writes it to BUILD/bench.txt (and the figures to BUILD/bench.json for bench/report.mjs).
//   node bench/web_sizes.mjs [BUILD]      (BUILD: the web build folder, default build-web)
import { execFileSync } from 'node:child_process';
import { statSync, writeFileSync } from 'node:fs';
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

const files = ['yandrel.wasm', 'yandrel.data', 'yandrel.js', 'page.js', 'style.css', 'index.html'].map(sizes);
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
lines.push(`| page load to first frame, headless chromium | first load of a new browser | later loads, median (range) of ${LOADS - 1} |`);
lines.push('|---|---:|---:|');
const ms = (v) => v.toFixed(0) + ' ms';
for (const [name, t] of [['desktop 1024x640', desktop], ['phone 390x844 at 2x', phone]]) {
  lines.push(`| ${name} | ${ms(t.first)} | ${ms(t.median)} (${ms(t.min)}–${ms(t.max)}) |`);
}
const table = lines.join('\n') + '\n';
process.stdout.write(table);
writeFileSync(path.join(build, 'bench.txt'), table);
writeFileSync(path.join(build, 'bench.json'), JSON.stringify({ files, total, firstFrame: { 'desktop 1024x640': desktop, 'phone 390x844 at 2x': phone } }, null, 1));
