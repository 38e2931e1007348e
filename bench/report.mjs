// The whole-process part of `make bench`: runs the game itself with --stats (headless, in a
// window with SDL's offscreen driver, and under Xvfb when xvfb-run is there), reads the
// Google Benchmark results and the web measurements, and prints one table, which it also
// writes to BUILD/bench.txt so that runs can be compared.
//   node bench/report.mjs [BUILD] [WEB_BUILD]
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] || 'build');
const webBuild = path.resolve(process.argv[3] || 'build-web');
const game = path.join(build, 'yandrel');
const walk = path.join(here, 'scripts', 'walk.yscript');
const RUNS = 7;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (v) => (v === undefined ? 'n/a' : v < 1 ? v.toFixed(3) + ' ms' : v.toFixed(1) + ' ms');
const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(1) + ' MB';

// One run of the game with --stats in a fresh data folder; the figures of its stats line.
function runGame(args, env = {}, wrapper = []) {
  const data = mkdtempSync(path.join(os.tmpdir(), 'yandrel-bench-'));
  try {
    const command = [...wrapper, game, '--stats', '--data-dir', data, '--log-level', 'error', ...args];
    const run = spawnSync(command[0], command.slice(1), { env: { ...process.env, ...env }, encoding: 'utf8' });
    const line = (run.stdout || '').split('\n').find((l) => l.startsWith('stats: '));
    if (run.status !== 0 || !line) throw new Error(`${command.join(' ')} failed: ${run.stderr || run.error}`);
    const num = (re) => {
      const m = line.match(re);
      return m ? Number(m[1]) : undefined;
    };
    return {
      firstScreen: num(/first screen after ([\d.]+) ms/),
      mean: num(/mean ([\d.]+) ms/),
      p95: num(/p95 ([\d.]+) ms/),
      worst: num(/worst ([\d.]+) ms/),
      peak: num(/peak memory ([\d.]+) MB/) * 1024 * 1024,
    };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

function medianOf(runs, key) {
  return median(runs.map((r) => r[key]));
}

const backends = [['headless', ['--headless'], {}, []]];
backends.push(['window, SDL offscreen', [], { SDL_VIDEODRIVER: 'offscreen', DISPLAY: '' }, []]);
if (spawnSync('which', ['xvfb-run']).status === 0) {
  backends.push(['window, Xvfb 1280×720', [], { SDL_VIDEODRIVER: 'x11' }, ['xvfb-run', '-a', '-s', '-screen 0 1280x720x24']]);
}

const rows = [];
const row = (figure, value, reproduce) => rows.push([figure, value, reproduce]);
for (const [name, args, env, wrapper] of backends) {
  const start = [];
  const level = [];
  const story = [];
  for (let i = 0; i < RUNS; i++) {
    start.push(runGame([...args, '--max-frames', '3'], env, wrapper));
    level.push(runGame([...args, '--level', 'Lvl_999A', '--max-frames', '3'], env, wrapper));
    story.push(runGame([...args, '--level', 'Lvl_001A', '--max-frames', '3'], env, wrapper));
  }
  row(`launch → first screen, ${name} (median of ${RUNS})`, ms(medianOf(start, 'firstScreen')), 'yandrel --stats');
  row(`launch → first level frame, ${name}`, ms(medianOf(level, 'firstScreen')), 'yandrel --stats --level Lvl_999A');
  row(`launch → the story's first level, ${name}`, ms(medianOf(story, 'firstScreen')), 'yandrel --stats --level Lvl_001A');
  const frames = [0, 1, 2].map(() => runGame([...args, '--script', walk, '--level', 'Lvl_999A'], env, wrapper));
  const best = frames.sort((a, b) => a.mean - b.mean)[1];
  row(`level frame while walking, ${name}: mean / p95 / worst`, `${ms(best.mean)} / ${ms(best.p95)} / ${ms(best.worst)}`,
    'yandrel --stats --script bench/scripts/walk.yscript');
  row(`peak resident memory, ${name}: start / level`, `${mb(medianOf(start, 'peak'))} / ${mb(medianOf(frames, 'peak'))}`,
    'yandrel --stats');
}

const stripped = path.join(os.tmpdir(), `yandrel-stripped-${process.pid}`);
execFileSync('strip', ['-o', stripped, game]);
row('stripped executable', (statSync(stripped).size / (1024 * 1024)).toFixed(2) + ' MB', 'strip build/yandrel');
rmSync(stripped, { force: true });

// Google Benchmark: every benchmark with its time and the counters it reports.
const benchFile = path.join(build, 'bench.json');
if (existsSync(benchFile)) {
  for (const b of JSON.parse(readFileSync(benchFile, 'utf8')).benchmarks || []) {
    if (b.run_type === 'aggregate') continue;
    const unit = b.time_unit === 'ns' ? 1e-6 : b.time_unit === 'us' ? 1e-3 : b.time_unit === 's' ? 1e3 : 1;
    const extras = Object.entries(b)
      .filter(([k]) => ['allocs_per_frame', 'own_allocs_600_frames', 'peak_rss_kb', 'corners', 'length', 'length_256', 'bytes', 'bytes_peak', 'bytes_kept'].includes(k))
      .map(([k, v]) => `${k} ${Number(v).toFixed(k === 'allocs_per_frame' || k.startsWith('length') ? 2 : 0)}`);
    const value = b.error_occurred ? `skipped: ${b.error_message}` : [ms(b.real_time * unit), ...extras].join(', ');
    row(b.name, value, `yandrel_bench --benchmark_filter='^${b.name}$'`);
  }
}

// The web build's own measurements (bench/web_sizes.mjs).
const webFile = path.join(webBuild, 'bench.json');
if (existsSync(webFile)) {
  const web = JSON.parse(readFileSync(webFile, 'utf8'));
  const kb = (bytes) => (bytes / 1024).toFixed(0) + ' KB';
  row('web download, gzip -9 / brotli -q 11 (all files)', `${kb(web.total.gzip)} / ${kb(web.total.brotli)}`, 'node bench/web_sizes.mjs');
  if (web.transfer) {
    row('web bytes sent, phone: first visit to the first frame / second visit', `${kb(web.transfer.firstFrame)} / ${kb(web.transfer.second)}`,
      'node bench/web_sizes.mjs');
  }
  for (const [name, t] of Object.entries(web.firstFrame)) {
    row(`web page → first frame, ${name}: later loads median (range) / cold`,
      `${ms(t.median)} (${ms(t.min)}–${ms(t.max)}) / ${ms(t.first)}`, 'node bench/web_sizes.mjs');
  }
}

const lines = [`Yandrel performance report, ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC`,
  `${os.cpus()[0]?.model || 'cpu'} × ${os.cpus().length}, ${(os.totalmem() / 2 ** 30).toFixed(0)} GB, load ${os.loadavg()[0].toFixed(1)}`,
  '', '| figure | value | reproduce with |', '|---|---:|---|'];
for (const [figure, value, reproduce] of rows) lines.push(`| ${figure} | ${value} | \`${reproduce}\` |`);
const table = lines.join('\n') + '\n';
process.stdout.write(table);
writeFileSync(path.join(build, 'bench.txt'), table);
