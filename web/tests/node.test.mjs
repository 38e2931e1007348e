// The browser tests run on the Node.js that Debian 12 ships (18) as well as on newer ones, so
// that the README's commands pass on a fresh machine: every package the tests lock must accept it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DEBIAN_12_NODE_MAJOR = 18;
const web = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');

// The lowest major version a ">=N" range admits; NaN for any other form of range.
const leastMajor = (range) => Number(/^>=\s*(\d+)(\.\d+)*\s*$/.exec(range)?.[1]);

test("every locked package and the tests themselves accept Debian 12's Node.js", () => {
  const lock = JSON.parse(readFileSync(path.join(web, 'package-lock.json'), 'utf8'));
  const tooNew = Object.entries(lock.packages)
    .filter(([, entry]) => entry.engines?.node)
    .filter(([, entry]) => !(leastMajor(entry.engines.node) <= DEBIAN_12_NODE_MAJOR))
    .map(([name, entry]) => `${name || 'web/package.json'} needs node ${entry.engines.node}`);
  assert.deepEqual(tooNew, []);
});
