// The whole-process part of `make bench`: runs the game itself with --stats (headless, in a
// window with SDL's offscreen driver, and under Xvfb when xvfb-run is there), each run started
// by bench-launch, which passes the moment before exec (YANDREL_LAUNCH_TIME) and times the
// exit; the floors in turn with the game, in the same run (an empty C++ program, a minimal
// SDL2 + GL ES 3 program, and from bench/web_sizes.mjs a minimal WebGL2 page); the game on a
// story ten times the frozen story of the rule tests (tools/story/grow_story.py on
// BUILD/story-fixture, tests/data/story-fixture), whose levels stay the same as the shipped story
// changes, so that runs compare. Then it reads the Google
// Benchmark results and the web measurements, and prints the tables, which it also writes to
// BUILD/bench.txt so that runs can be compared.
//   node bench/report.mjs [BUILD] [WEB_BUILD]
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] || 'build');
const webBuild = path.resolve(process.argv[3] || 'build-web');
const game = path.join(build, 'yandrel');
const launcher = path.join(build, 'bench', 'bench-launch');
const emptyProgram = path.join(build, 'bench', 'bench-empty');
const glFloor = path.join(build, 'bench', 'bench-gl-floor');
const walk = path.join(here, 'scripts', 'walk.yscript');
const storyContent = path.join(build, 'story-fixture');
const grownContent = path.join(build, 'grown-story');
const RUNS = Number(process.env.BENCH_RUNS || 7);
const WALKS = 3;
const FLOOR_FRAMES = 600;  // about as many as the walk script's

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (v) => (v === undefined ? 'n/a' : v < 1 ? v.toFixed(3) + ' ms' : v.toFixed(1) + ' ms');
const mb = (bytes) => (bytes === undefined ? 'n/a' : (bytes / (1024 * 1024)).toFixed(1) + ' MB');
const kb = (bytes) => (bytes === undefined ? 'n/a' : (bytes / 1024).toFixed(0) + ' KB');

// One run under bench-launch (in a fresh data folder for the game): the figures of the
// program's stats line and the launcher's exit time and peak memory.
function run(program, args, env = {}, wrapper = []) {
  const data = mkdtempSync(path.join(os.tmpdir(), 'yandrel-bench-'));
  try {
    const own = program === game ? ['--stats', '--data-dir', data, '--log-level', 'error'] : [];
    const command = [...wrapper, launcher, program, ...own, ...args];
    const result = spawnSync(command[0], command.slice(1), { env: { ...process.env, ...env }, encoding: 'utf8' });
    const line = (result.stdout || '').split('\n').find((l) => l.startsWith('stats: ')) || '';
    const launched = (result.stderr || '').split('\n').find((l) => l.startsWith('launch: ')) || '';
    if (result.status !== 0 || !launched || (program !== emptyProgram && !line)) {
      throw new Error(`${command.join(' ')} failed: ${result.stderr || result.error}`);
    }
    const num = (text, re) => {
      const m = text.match(re);
      return m ? Number(m[1]) : undefined;
    };
    if (line && !line.includes('timed from exec') && program === game) throw new Error(`not timed from exec: ${line}`);
    return {
      firstScreen: num(line, /first screen after ([\d.]+) ms/),
      mean: num(line, /mean ([\d.]+) ms/),
      p95: num(line, /p95 ([\d.]+) ms/),
      worst: num(line, /worst ([\d.]+) ms/),
      exit: num(launched, /exit after ([\d.]+) ms/),
      peak: num(launched, /peak memory ([\d.]+) MB/) * 1024 * 1024,
    };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

const medianOf = (runs, key) => median(runs.map((r) => r[key]));

// The story ten times over, written afresh each run.
execFileSync('python3', [path.join(here, '..', 'tools', 'story', 'grow_story.py'), '--content', storyContent,
  '--out', grownContent, '--times', '10'], { stdio: ['ignore', 'ignore', 'inherit'] });

const backends = [['headless', ['--headless'], {}, []]];
backends.push(['window, SDL offscreen', [], { SDL_VIDEODRIVER: 'offscreen', DISPLAY: '' }, []]);
if (spawnSync('which', ['xvfb-run']).status === 0) {
  backends.push(['window, Xvfb 1280×720', [], { SDL_VIDEODRIVER: 'x11' }, ['xvfb-run', '-a', '-s', '-screen 0 1280x720x24']]);
}
const hasFloor = existsSync(glFloor);

const rest = [];
const row = (figure, value, reproduce) => rest.push([figure, value, reproduce]);
const measured = {};
for (const [name, args, env, wrapper] of backends) {
  const m = { start: [], level: [], story: [], floor: [], empty: [], fixtureStart: [], grownStart: [], grownStory: [] };
  const headless = name === 'headless';
  // In turn, so that the load of a shared machine falls on the game and its floors alike.
  for (let i = 0; i < RUNS; i++) {
    if (headless) m.empty.push(run(emptyProgram, []));
    if (!headless && hasFloor) m.floor.push(run(glFloor, ['--frames', '3'], env, wrapper));
    m.start.push(run(game, [...args, '--max-frames', '3'], env, wrapper));
    m.level.push(run(game, [...args, '--level', 'Lvl_999A', '--max-frames', '3'], env, wrapper));
    m.story.push(run(game, [...args, '--content', storyContent, '--level', 'Lvl_001A', '--max-frames', '3'], env, wrapper));
    if (headless) {
      m.fixtureStart.push(run(game, [...args, '--content', storyContent, '--max-frames', '3'], env, wrapper));
      m.grownStart.push(run(game, [...args, '--content', grownContent, '--max-frames', '3'], env, wrapper));
      m.grownStory.push(run(game, [...args, '--content', grownContent, '--level', 'Lvl_001A', '--max-frames', '3'], env, wrapper));
    }
  }
  m.walks = [];
  m.floorWalks = [];
  for (let i = 0; i < WALKS; i++) {
    if (!headless && hasFloor) m.floorWalks.push(run(glFloor, ['--frames', String(FLOOR_FRAMES)], env, wrapper));
    m.walks.push(run(game, [...args, '--script', walk, '--level', 'Lvl_999A'], env, wrapper));
  }
  measured[name] = m;
  row(`launch → first screen, ${name} (median of ${RUNS})`, ms(medianOf(m.start, 'firstScreen')), 'yandrel --stats');
  row(`launch → first level frame, ${name}`, ms(medianOf(m.level, 'firstScreen')), 'yandrel --stats --level Lvl_999A');
  row(`launch → the story's first level, ${name}`, ms(medianOf(m.story, 'firstScreen')), 'yandrel --stats --level Lvl_001A');
  const best = [...m.walks].sort((a, b) => a.mean - b.mean)[Math.floor(WALKS / 2)];
  row(`level frame while walking, ${name}: mean / p95 / worst`, `${ms(best.mean)} / ${ms(best.p95)} / ${ms(best.worst)}`,
    'yandrel --stats --script bench/scripts/walk.yscript');
  row(`peak resident memory, ${name}: start / level`, `${mb(medianOf(m.start, 'peak'))} / ${mb(medianOf(m.walks, 'peak'))}`,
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
const web = existsSync(webFile) ? JSON.parse(readFileSync(webFile, 'utf8')) : undefined;
if (web) {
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

// The figures the goals are set for, each beside its floor, measured in this run.
const desktopName = backends[backends.length - 1][0];
const desktop = measured[desktopName];
const headless = measured.headless;
const ratio = (a, b) => (a === undefined || b === undefined || !b ? 'n/a' : (a / b).toFixed(2));
const verdict = (ok) => (ok === undefined ? '' : ok ? 'met' : 'not met');
const goals = [];
const goal = (figure, value, floor, r, target, ok, reproduce) => goals.push([figure, value, floor, r, target, verdict(ok), reproduce]);
if (web) {
  const firstGzip = web.transfer?.firstFrameGzip;
  const floorGzip = web.floorFiles?.reduce((sum, f) => sum + f.gzip, 0);
  goal('web download before the first frame (gzip -9)', kb(firstGzip), kb(floorGzip), ratio(firstGzip, floorGzip), '≤ 700 KB',
    firstGzip === undefined ? undefined : firstGzip <= 700 * 1024, 'node bench/web_sizes.mjs');
  const phone = web.firstFrame['phone 390x844 at 2x'];
  const floorPhone = web.floorFirstFrame?.['phone 390x844 at 2x'];
  goal('web first frame, phone 390x844@2x: later visit / first visit', `${ms(phone.median)} / ${ms(phone.first)}`,
    floorPhone ? `${ms(floorPhone.median)} / ${ms(floorPhone.first)}` : 'n/a',
    floorPhone ? `${ratio(phone.median, floorPhone.median)} / ${ratio(phone.first, floorPhone.first)}` : 'n/a',
    '≤ 250 / ≤ 600 ms', phone.median <= 250 && phone.first <= 600, 'node bench/web_sizes.mjs');
  if (web.rate) {
    goal(`web frame rate in a level (${web.rate.level}), 390x844@2x`, `${web.rate.game.toFixed(1)} a second`,
      `${web.rate.floor.toFixed(1)} a second`, ratio(web.rate.game, web.rate.floor), '≥ 0.6 of the floor',
      web.rate.game >= 0.6 * web.rate.floor, 'node bench/web_sizes.mjs');
  }
}
if (desktop && desktopName !== 'headless') {
  const walkMean = medianOf(desktop.walks, 'mean');
  const floorMean = hasFloor ? medianOf(desktop.floorWalks, 'mean') : undefined;
  goal(`desktop walking frame, 1280x720, ${desktopName}: mean`, ms(walkMean), ms(floorMean), ratio(walkMean, floorMean), '≤ 6 ms',
    walkMean <= 6, 'yandrel --stats --script bench/scripts/walk.yscript --level Lvl_999A; bench-gl-floor --frames 600');
  const first = medianOf(desktop.start, 'firstScreen');
  const floorFirst = hasFloor ? medianOf(desktop.floor, 'firstScreen') : undefined;
  goal(`desktop first screen, ${desktopName}`, ms(first), ms(floorFirst), ratio(first, floorFirst), '≤ 1.2 × the floor',
    floorFirst === undefined ? undefined : first <= 1.2 * floorFirst, 'bench-launch yandrel --stats --max-frames 3; bench-launch bench-gl-floor --frames 3');
}
const exit = medianOf(headless.start, 'exit');
const emptyExit = medianOf(headless.empty, 'exit');
goal('headless start → exit at the first screen, whole process', ms(exit), ms(emptyExit), ratio(exit, emptyExit),
  '≤ 10 ms and ≤ 2.5 × the floor', exit <= 10 && exit <= 2.5 * emptyExit, 'bench-launch yandrel --headless --stats --max-frames 3; bench-launch bench-empty');
const startPeak = medianOf(headless.start, 'peak');
const storyPeak = medianOf(headless.story, 'peak');
goal('headless peak memory, start / on a story level (Lvl_001A)', `${mb(startPeak)} / ${mb(storyPeak)}`,
  `${mb(medianOf(headless.empty, 'peak'))} (empty program)`, '', '≤ 16 / ≤ 24 MB',
  startPeak <= 16 * 2 ** 20 && storyPeak <= 24 * 2 ** 20, 'bench-launch yandrel --headless --stats [--level Lvl_001A] --max-frames 3');
if (desktop && desktopName !== 'headless') {
  const walkPeak = medianOf(desktop.walks, 'peak');
  const floorPeak = hasFloor ? medianOf(desktop.floorWalks, 'peak') : undefined;
  goal(`desktop peak memory while walking, ${desktopName}`, mb(walkPeak), mb(floorPeak), ratio(walkPeak, floorPeak), '≤ 115 MB',
    walkPeak <= 115 * 2 ** 20, 'bench-launch yandrel --stats --script bench/scripts/walk.yscript --level Lvl_999A; bench-gl-floor --frames 600');
}

// The story ten times over against the frozen story, headless, in the same rounds.
// The web start pack of a content folder as the web build makes it (web/content_packs.py):
// gzip -9 of its files in one stream, as the page preloads them in one data file.
function startPackGzip(root) {
  const work = mkdtempSync(path.join(os.tmpdir(), 'yandrel-bench-packs-'));
  try {
    execFileSync('python3', [path.join(here, '..', 'web', 'content_packs.py'), root, path.join(work, 'start'),
      path.join(work, 'packs')], { stdio: ['ignore', 'ignore', 'inherit'] });
    const files = [];
    const walkDir = (dir) => {
      for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) walkDir(full);
        else files.push(readFileSync(full));
      }
    };
    walkDir(path.join(work, 'start'));
    return gzipSync(Buffer.concat(files), { level: 9 }).length;
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
const growth = [];
const grow = (figure, shipped, grown, format, reproduce) => {
  const r = grown / shipped;
  growth.push([figure, format(shipped), format(grown), r.toFixed(2), r <= 1.1 ? 'yes' : 'no', reproduce]);
};
grow('launch → first screen, headless', medianOf(headless.fixtureStart, 'firstScreen'), medianOf(headless.grownStart, 'firstScreen'), ms,
  'yandrel --headless --stats --max-frames 3 --content build/story-fixture|build/grown-story');
grow('start → exit at the first screen, headless', medianOf(headless.fixtureStart, 'exit'), medianOf(headless.grownStart, 'exit'), ms,
  'the same, timed by bench-launch');
grow('launch → the story\'s first level, headless', medianOf(headless.story, 'firstScreen'), medianOf(headless.grownStory, 'firstScreen'), ms,
  'the same with --level Lvl_001A');
grow('peak memory at start, headless', medianOf(headless.fixtureStart, 'peak'), medianOf(headless.grownStart, 'peak'), mb,
  'the first row\'s commands');
grow('peak memory on the story\'s first level, headless', storyPeak, medianOf(headless.grownStory, 'peak'), mb, 'the same with --level Lvl_001A');
grow('web start pack (gzip -9 of its files, as the page preloads them)', startPackGzip(storyContent), startPackGzip(grownContent), kb,
  'web/content_packs.py build/story-fixture|build/grown-story START PACKS; gzip -9 of START');

const machine = `${os.cpus()[0]?.model || 'cpu'} × ${os.cpus().length}, ${(os.totalmem() / 2 ** 30).toFixed(0)} GB, load ${os.loadavg()[0].toFixed(1)}`;
const lines = [`Yandrel performance report, ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC`, machine, '',
  `Against the floors, in the same run (medians of ${RUNS}, walks of ${WALKS}, taken in turn):`, '',
  '| figure | game | floor | ratio | goal | | reproduce with |', '|---|---:|---:|---:|---|---|---|'];
for (const [figure, value, floor, r, target, ok, reproduce] of goals) {
  lines.push(`| ${figure} | ${value} | ${floor} | ${r} | ${target} | ${ok} | \`${reproduce}\` |`);
}
lines.push('', 'A story ten times the frozen story of the rule tests (tools/story/grow_story.py on build/story-fixture into build/grown-story), headless:', '',
  '| figure | frozen story | ten times | ratio | within 10 % | reproduce with |', '|---|---:|---:|---:|---|---|');
for (const [figure, shipped, grown, r, ok, reproduce] of growth) lines.push(`| ${figure} | ${shipped} | ${grown} | ${r} | ${ok} | \`${reproduce}\` |`);
lines.push('', 'Everything else:', '', '| figure | value | reproduce with |', '|---|---:|---|');
for (const [figure, value, reproduce] of rest) lines.push(`| ${figure} | ${value} | \`${reproduce}\` |`);
const table = lines.join('\n') + '\n';
process.stdout.write(table);
writeFileSync(path.join(build, 'bench.txt'), table);
