// The site served as the README says, by the project's server (serve.mjs)
// and by Debian's nginx with the configuration the build writes: every file
// in its precompressed form when the request accepts it (brotli first), as
// it is when not, with its type, and cached for a year when its name carries
// its hash, revalidated otherwise.
//
//   node web/tests/site_serving.mjs SITE_DIR
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { Serve } from '../serve.mjs';
import { StartNginx } from './nginx.mjs';

const site = (process.argv[2] ?? 'build-web').replace(/\/+$/, '');
const Get = (origin, path, headers) => new Promise((done, fail) => {
  request(`${origin}${path}`, { headers }, (response) => {
    const chunks = [];
    response.on('data', (chunk) => chunks.push(chunk));
    response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
  }).once('error', fail).end();
});

const files = readdirSync(site).filter((name) => !/\.(br|gz)$/.test(name));
const find = (pattern) => files.find((name) => pattern.test(name));
const wasm = find(/^deflect\.[0-9a-f]{12}\.wasm$/), data = find(/^deflect\.[0-9a-f]{12}\.data$/), js = find(/^deflect\.[0-9a-f]{12}\.js$/);
assert.ok(wasm && data && js, `the site has its game files under hashed names (${files})`);
for (const name of files) {
  for (const ext of ['.br', '.gz']) assert.ok(readdirSync(site).includes(name + ext), `${name}${ext} is made beside ${name}`);
}
// The manifest: an id, a maskable icon of its own, and screenshots the site holds.
const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
assert.equal(manifest.id, './');
assert.ok(manifest.icons.some((i) => i.purpose === 'maskable') && manifest.icons.every((i) => i.purpose === 'any' || i.purpose === 'maskable'),
  'a maskable icon apart from the others');
for (const entry of [...manifest.icons, ...manifest.screenshots]) assert.ok(files.includes(entry.src), `${entry.src} is in the site`);
assert.ok(manifest.screenshots.length > 0);
const kYear = 'public, max-age=31536000, immutable';
const cases = [
  // path, Accept-Encoding, file, type, encoding, cache
  [`/${wasm}`, 'gzip, deflate, br', wasm, 'application/wasm', 'br', kYear],
  [`/${wasm}`, 'gzip', wasm, 'application/wasm', 'gzip', kYear],
  [`/${wasm}`, 'br;q=0, gzip', wasm, 'application/wasm', 'gzip', kYear],
  [`/${wasm}`, '', wasm, 'application/wasm', undefined, kYear],
  [`/${data}`, 'br', data, 'application/octet-stream', 'br', kYear],
  [`/${js}`, 'br', js, 'text/javascript', 'br', kYear],
  ['/', 'gzip, deflate, br', 'index.html', 'text/html', 'br', 'no-cache'],
  ['/index.html', '', 'index.html', 'text/html', undefined, 'no-cache'],
  ['/sw.js', 'gzip, deflate, br', 'sw.js', 'text/javascript', 'br', 'no-cache'],
  ['/manifest.webmanifest', 'gzip, deflate, br', 'manifest.webmanifest', 'application/manifest+json', 'br', 'no-cache'],
  ['/icon-192.png', 'gzip', 'icon-192.png', 'image/png', 'gzip', 'no-cache'],
];

const nginx = await StartNginx(site, `${site}.nginx.conf`);
const own = await Serve(site, 0);
const failures = [];
try {
  for (const [server, origin] of [['serve.mjs', `http://127.0.0.1:${own.address().port}`], ['nginx', nginx.origin]]) {
    for (const [path, accept, file, type, encoding, cache] of cases) {
      const what = `${server} GET ${path} (Accept-Encoding: ${accept || 'none'})`;
      try {
        const response = await Get(origin, path, accept ? { 'Accept-Encoding': accept } : {});
        assert.equal(response.status, 200, what);
        assert.equal(response.headers['content-type'].split(';')[0], type, `${what}: type`);
        assert.equal(response.headers['content-encoding'], encoding, `${what}: encoding`);
        assert.equal(response.headers['cache-control'], cache, `${what}: cache`);
        if (encoding) assert.match(response.headers.vary ?? '', /Accept-Encoding/i, `${what}: vary`);
        const body = encoding === 'br' ? brotliDecompressSync(response.body)
          : encoding === 'gzip' ? gunzipSync(response.body) : response.body;
        assert.ok(body.equals(readFileSync(join(site, file))), `${what}: the file's bytes`);
      } catch (error) {
        failures.push(error.message);
      }
    }
    // A revalidation of the page is answered without the page.
    const first = await Get(origin, '/', { 'Accept-Encoding': 'br' });
    const again = await Get(origin, '/', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag,
                                            'If-Modified-Since': first.headers['last-modified'] });
    if (again.status !== 304) failures.push(`${server}: a revalidated page is answered ${again.status}, not 304`);
    const missing = await Get(origin, '/no-such-file', {});
    if (missing.status !== 404) failures.push(`${server}: a missing file is answered ${missing.status}`);
  }
} finally {
  own.close();
  await nginx.stop();
}
if (failures.length) {
  console.error(`FAILED:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log(`both servers sent every file compressed when accepted, with its type and cache rule (${cases.length} cases each)`);
