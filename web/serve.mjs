// Serves the browser build's site on 127.0.0.1 only (./dev web-serve, and the
// browser tests), by the rules of site_rules.mjs: precompressed copies when
// accepted, the right types, long-lived caching for content-hashed files and
// revalidation for the rest. Files come from the site folder alone: a path
// that leaves it, or names a folder, gets 404.
//
//   node web/serve.mjs SITE_DIR [PORT]      (PORT 0 picks a free one)
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { AcceptedEncodings, CacheControl, kEncodings, kTypes } from './site_rules.mjs';

function Stat(file) {
  try {
    const info = statSync(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Starts the server; resolves to it once it listens. `onRequest(request,
// response)`, when given, hears of every request (the benchmark counts what
// is sent).
export function Serve(siteDir, port = 0, onRequest = null) {
  const root = resolve(siteDir);
  const server = createServer((request, response) => {
    if (onRequest) onRequest(request, response);
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    const info = file.startsWith(root + sep) ? Stat(file) : null;
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (!info) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const accepted = AcceptedEncodings(request.headers['accept-encoding']);
    let body = file, size = info.size, encoding = null;
    for (const [name, ext] of kEncodings) {
      const copy = accepted.has(name) ? Stat(file + ext) : null;
      if (copy) {
        body = file + ext, size = copy.size, encoding = name;
        break;
      }
    }
    const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Cache-Control': CacheControl(path), 'Last-Modified': modified.toUTCString(), ETag: etag, Vary: 'Accept-Encoding',
    };
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    const match = request.headers['if-none-match'];
    if (match ? match === etag : (!Number.isNaN(since) && modified.getTime() <= since)) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Type'] = kTypes[extname(file)] ?? 'application/octet-stream';
    headers['Content-Length'] = size;
    if (encoding) headers['Content-Encoding'] = encoding;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else createReadStream(body).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [siteDir = 'build-web', port = '8080'] = process.argv.slice(2);
  const server = await Serve(siteDir, Number(port));
  console.log(`Deflect is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
