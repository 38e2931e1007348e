// The README's way to a phone: its openssl command makes a certificate that is valid for the
// address it names, and web/serve.mjs serves the site over HTTPS with it, each file with the
// type a browser demands (a service worker must come as JavaScript, or it is refused).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { get } from 'node:https';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteDir } from './support.mjs';

const web = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');

// The README's openssl command, as written there (continued lines joined).
function opensslCommand() {
  const readme = readFileSync(path.join(web, '../README.md'), 'utf8');
  const lines = readme.split('\n');
  const start = lines.findIndex((line) => line.startsWith('openssl req'));
  assert.ok(start >= 0, 'the README has an openssl command');
  let command = '';
  for (let i = start; ; i++) {
    command += lines[i].replace(/\\$/, ' ');
    if (!lines[i].endsWith('\\')) return command;
  }
}

const fetchOver = (url, ca) => new Promise((resolve, reject) => {
  get(url, { ca }, (response) => {
    const chunks = [];
    response.on('data', (chunk) => chunks.push(chunk));
    response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body: Buffer.concat(chunks) }));
  }).on('error', reject);
});

test("the README's certificate and web/serve.mjs serve the site over HTTPS with the right types", async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'yandrel-https-'));
  let server;
  try {
    mkdirSync(path.join(folder, 'build-web'));
    execFileSync('sh', ['-c', opensslCommand()], { cwd: folder, env: { ...process.env, ADDRESS: '127.0.0.1' }, stdio: 'pipe' });
    const cert = path.join(folder, 'build-web/yandrel-cert.pem');
    server = spawn(process.execPath, [path.join(web, 'serve.mjs'), '--cert', cert, '--key',
      path.join(folder, 'build-web/yandrel-key.pem'), '--host', '127.0.0.1', '--port', '0', siteDir]);
    const address = await new Promise((resolve, reject) => {
      server.stdout.on('data', (data) => {
        const found = /(https:\/\/\S+\/)/.exec(String(data));
        if (found) resolve(found[1]);
      });
      server.on('exit', (code) => reject(new Error('serve.mjs ended with ' + code)));
    });
    // The certificate itself is the authority: the connection holds only if it names the address.
    const ca = readFileSync(cert);
    const expected = {
      '': 'text/html', 'sw.js': 'text/javascript', 'page.js': 'text/javascript', 'yandrel.wasm': 'application/wasm',
      'manifest.webmanifest': 'application/manifest+json', 'icons/icon-192.png': 'image/png',
    };
    for (const [file, type] of Object.entries(expected)) {
      const response = await fetchOver(address + file, ca);
      assert.equal(response.status, 200, file);
      assert.equal(response.type.split(';')[0], type, file);
    }
    assert.equal((await fetchOver(address + '%2e%2e/%2e%2e/etc/passwd', ca)).status, 404);
  } finally {
    server?.kill();
    rmSync(folder, { recursive: true, force: true });
  }
});
