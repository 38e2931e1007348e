// The page half of opening a web address (engine/platform/web/yandrel_web.js), run in Node
// with a stand-in window: the address reaches window.open as a string value, only http and
// https addresses are opened, and nothing the address says is ever run as script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const source = readFileSync(
  path.join(path.dirname(fileURLToPath(import.meta.url)), '../../engine/platform/web/yandrel_web.js'), 'utf8');

// The library's functions as Emscripten would merge them, with pointers that are the texts.
function library(window, console) {
  let merged;
  new Function('mergeInto', 'LibraryManager', 'UTF8ToString', 'window', 'console', 'Module', source)(
    (target, functions) => { merged = functions; }, { library: {} }, (text) => text, window, console, {});
  return merged;
}

function page(href = 'https://play.yandrel.test/game/index.html?lang=sk') {
  const opened = [];
  const warnings = [];
  const window = { open: (...args) => { opened.push(args); return null; }, location: { href } };
  const lib = library(window, { warn: (text) => warnings.push(text), log() {}, error() {} });
  return { open: (url) => lib.yandrel_page_open_url(url), opened, warnings };
}

test('an http or https address is opened in a new window, passed as one string value', () => {
  for (const url of ['https://yandrel.example/privacy', 'http://yandrel.example/a?b=1&c=$(id)']) {
    const p = page();
    assert.equal(p.open(url), 1);
    assert.equal(p.opened.length, 1);
    const [address, target, features] = p.opened[0];
    assert.equal(typeof address, 'string');
    assert.equal(address, new URL(url).href);
    assert.equal(target, '_blank');
    assert.equal(features, 'noopener');
  }
});

test('other schemes and text that is no address are refused with one warning', () => {
  for (const url of ['javascript:globalThis.pwned=1', 'JAVASCRIPT:globalThis.pwned=1', 'file:///etc/passwd',
                     'data:text/html,<script>globalThis.pwned=1</script>', '");globalThis.pwned=1;("', '']) {
    const p = page();
    assert.equal(p.open(url), 0, url);
    assert.deepEqual(p.opened, [], url);
    assert.equal(p.warnings.length, 1, url);
  }
  assert.equal(globalThis.pwned, undefined);
});

// The game's own documents are named relative to the page, which holds them in docs/.
test('a relative address opens beside the page and never leaves its site', () => {
  const p = page();
  assert.equal(p.open('docs/privacy.sk.html'), 1);
  assert.deepEqual(p.opened, [['https://play.yandrel.test/game/docs/privacy.sk.html', '_blank', 'noopener']]);
  for (const url of ['//evil.test/docs/privacy.sk.html', '/\\evil.test/x.html', '\\\\evil.test\\x.html',
                     '../../../docs/x.html?', 'docs/x.html#"onload', ' docs/x.html', 'docs/a b.html']) {
    const q = page();
    q.open(url);
    for (const [address] of q.opened) assert.equal(new URL(address).origin, 'https://play.yandrel.test', url);
  }
  const local = page('http://127.0.0.1:8080/index.html');
  assert.equal(local.open('docs/terms.en.html'), 1);
  assert.equal(local.opened[0][0], 'http://127.0.0.1:8080/docs/terms.en.html');
  // A page opened from a file has no site to resolve against: nothing opens.
  const file = page('file:///home/player/index.html');
  assert.equal(file.open('docs/terms.en.html'), 0);
  assert.deepEqual(file.opened, []);
});

test('quotes and script in an address stay inside the string', () => {
  const p = page();
  assert.equal(p.open('https://yandrel.example/");globalThis.pwned=1;("'), 1);
  assert.equal(globalThis.pwned, undefined);
  assert.equal(p.opened[0][0], 'https://yandrel.example/%22);globalThis.pwned=1;(%22');
});

// The URL opener is the game's one way to the page's window: no other function of the library
// hands the window an address (or a name to call) that it has not checked.
test('no other function of the library opens what the game gives it', () => {
  const calls = [];
  const window = new Proxy({}, {
    get: (target, key) => (...args) => { calls.push([String(key), ...args]); return null; },
  });
  const silent = { warn() {}, log() {}, error() {} };
  const lib = library(window, silent);
  for (const [name, fn] of Object.entries(lib)) {
    if (typeof fn !== 'function' || name === 'yandrel_page_open_url') continue;
    try {
      fn('open', 'javascript:globalThis.pwned=1');
    } catch {
      // Functions that need the rest of the runtime (FS, the page) stop here, which is fine.
    }
  }
  assert.deepEqual(calls.filter(([key]) => key === 'open'), []);
  assert.equal(globalThis.pwned, undefined);
});
