// A small static web server for the built site, over HTTPS when given a certificate, so that
// a phone in the local network can install the game (browsers keep the service worker and
// the install to secure pages: https, or localhost). Only Node.js's own modules.
//   node web/serve.mjs [--cert FILE --key FILE] [--host 0.0.0.0] [--port 8443] [--test DIR] [SITE]
// SITE defaults to build-web/site. Without --cert it serves plain http (plays, no install).
// --test build-web/site-test serves the build's test page at /test/ as well (for developers:
// it takes scripts and every option from its address, so never serve it to players).
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { readFileSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.yscript': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Answers GET and HEAD for files under `root`, revalidated by size and modification time.
export function siteHandler(root) {
  return async (request, response) => {
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://site').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.join(root, path.normalize(relative));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const tag = `"${info.size}-${info.mtimeMs}"`;
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, { ETag: tag, 'Cache-Control': 'no-cache' }).end();
        return;
      }
      const body = request.method === 'HEAD' ? null : await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
        ETag: tag,
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const options = { host: '0.0.0.0', port: null, cert: null, key: null, test: null };
  const rest = [];
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i++) {
    const name = /^--(host|port|cert|key|test)$/.exec(args[i]);
    if (name && i + 1 < args.length) options[name[1]] = args[++i];
    else if (!args[i].startsWith('--')) rest.push(args[i]);
    else {
      console.error(`serve.mjs: unknown option ${args[i]}`);
      process.exit(2);
    }
  }
  if (!!options.cert !== !!options.key) {
    console.error('serve.mjs: --cert and --key go together');
    process.exit(2);
  }
  const root = path.resolve(rest[0] || 'build-web/site');
  const site = siteHandler(root);
  const test = options.test ? siteHandler(path.resolve(options.test)) : null;
  const handler = (request, response) => {
    if (test && request.url.startsWith('/test/')) {
      request.url = request.url.substring('/test'.length);
      return test(request, response);
    }
    return site(request, response);
  };
  const secure = !!options.cert;
  const server = secure
    ? createHttpsServer({ cert: readFileSync(options.cert), key: readFileSync(options.key) }, handler)
    : createHttpServer(handler);
  const port = Number(options.port || (secure ? 8443 : 8000));
  server.listen(port, options.host, () => {
    console.log(`Serving ${root} at ${secure ? 'https' : 'http'}://${options.host}:${server.address().port}/`);
  });
}
