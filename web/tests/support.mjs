// Shared by the browser tests and the web measurements: a static server for the built site
// on 127.0.0.1 (a free port), Debian's chromium through playwright-core, and helpers that
// wait for the game's console lines.
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { inflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { siteHandler, types } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = path.resolve(process.env.YANDREL_SITE || path.join(here, '../../build-web/site'));
// The test entry page of the same build (with the play-throughs and the test content packs),
// built beside the site and served at /test/, and the scripts that only the browser tests use,
// served at /test/fixtures/. A test opens `${server.url}test/?script=...`; the site itself is
// the page a player gets.
export const testDir = path.join(siteDir, '../site-test');
const fixturesDir = path.join(here, 'fixtures');

// Like a plain static server (python3 -m http.server): files are revalidated by their
// modification time (304 when unchanged), so that a browser's HTTP cache works as it would
// (web/serve.mjs, the server the README gives for a phone). `server.served` has the paths
// asked for (`requests`) and the bytes of the bodies sent (`bytes`); `server.replace(path, body,
// headers)` serves other bytes (with more headers) at a path of the site (a new
// build), `server.replace(path)` undoes it. `server.packs(verdict)` decides each request of a
// content pack (/packs/...): verdict(path) gives 'refuse' (the connection cut: 503), a number
// of milliseconds to wait before serving it (a slow connection), or a promise to wait for;
// `server.packs()` serves them at once again.
export async function startServer() {
  const replaced = new Map();
  const served = { requests: [], bytes: 0 };
  let packVerdict = null;
  const handlers = [['/test/fixtures/', siteHandler(fixturesDir)], ['/test/', siteHandler(testDir)], ['/', siteHandler(siteDir)]];
  const server = createServer(async (request, response) => {
    const at = new URL(request.url, 'http://127.0.0.1').pathname;
    served.requests.push(at);
    if (packVerdict && at.startsWith('/packs/')) {
      const verdict = packVerdict(at);
      if (verdict === 'refuse') {
        response.writeHead(503, { 'Cache-Control': 'no-store' });
        response.end();
        return;
      }
      await (typeof verdict === 'number' ? new Promise((resolve) => setTimeout(resolve, verdict)) : verdict);
    }
    const end = response.end.bind(response);
    response.end = (body, ...rest) => {
      if (body && response.statusCode === 200) served.bytes += body.length;
      return end(body, ...rest);
    };
    if (replaced.has(at)) {
      const { body, headers } = replaced.get(at);
      response.writeHead(200, {
        'Content-Type': types[path.extname(at)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
        ...headers,
      });
      response.end(body);
      return;
    }
    const [prefix, handler] = handlers.find(([prefix]) => at.startsWith(prefix));
    request.url = request.url.substring(prefix.length - 1);
    return handler(request, response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    replace: (at, body, headers = {}) =>
      (body === undefined ? replaced.delete(at) : replaced.set(at, { body: Buffer.from(body), headers })),
    packs: (verdict = null) => { packVerdict = verdict; },
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
}

export const desktopContext = { viewport: { width: 1024, height: 640 }, deviceScaleFactor: 1 };
export const phoneContext = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// A page whose console lines are collected (`lines`, and with the console level of each,
// `messages`: { type: 'error' | 'warning' | 'info' | 'debug' | 'log' ..., text });
// `waitForLine` resolves with the first line (so far or to come) that contains the text, or
// rejects after the timeout with what was seen.
export async function openPage(context) {
  const page = await context.newPage();
  const lines = [];
  const messages = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    messages.push({ type: message.type(), text });
    for (const waiter of waiters.slice()) {
      if (text.includes(waiter.text)) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.resolve(text);
      }
    }
  });
  page.on('pageerror', (error) => lines.push('pageerror: ' + error.message));
  page.lines = lines;
  page.messages = messages;
  page.waitForLine = (text, timeout = 30000) => {
    const seen = lines.find((line) => line.includes(text));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(waiter), 1);
        reject(new Error(`no console line with "${text}" within ${timeout} ms; seen:\n  ${lines.join('\n  ')}`));
      }, timeout);
      const waiter = { text, resolve: (line) => { clearTimeout(timer); resolve(line); } };
      waiters.push(waiter);
    });
  };
  page.forgetLines = () => {
    lines.splice(0, lines.length);
    messages.splice(0, messages.length);
  };
  return page;
}

// Pixels of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are): { width, height, at(x, y) }.
export function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('only RGB and RGBA PNGs');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}
