// Assembles the browser build's site: the page and its files from web/page,
// the game's module, code and packed assets under content-hashed names
// (deflect.<hash>.js, .wasm, .data, and .ogg for the music the page fetches
// once the game runs), the app icons, and a service worker
// that keeps every one of them for offline play. Every file gets a brotli
// (.br) and a gzip (.gz) copy beside it, which the servers send to browsers
// that accept them; the nginx rules of site_rules.mjs are written beside the
// site folder (SITE_DIR.nginx.conf).
//
//   node web/make_site.mjs GAME_DIR SITE_DIR
//
// The service worker's cache is named after a hash of every file it keeps,
// so a new build replaces the old cache and an unchanged one keeps it.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, deflateSync, gzipSync } from 'node:zlib';
import { NginxRules } from './site_rules.mjs';

const [gameDir, siteDir] = process.argv.slice(2);
if (!gameDir || !siteDir) {
  console.error('usage: node web/make_site.mjs GAME_DIR SITE_DIR');
  process.exit(2);
}
const pageDir = join(dirname(fileURLToPath(import.meta.url)), 'page');
const Sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

rmSync(siteDir, { recursive: true, force: true });
mkdirSync(siteDir, { recursive: true });
const kept = [];
const keep = (name, bytes) => {
  writeFileSync(join(siteDir, name), bytes);
  kept.push(name);
};
// The game's files, named for their bytes: a new build is a new name, so no
// cache anywhere can hand out an old one.
const bundle = {};
for (const [kind, plain] of [['js', 'deflect.js'], ['wasm', 'deflect.wasm'], ['data', 'deflect.data']]) {
  const bytes = readFileSync(join(gameDir, plain));
  const name = `deflect.${Sha(bytes).slice(0, 12)}.${kind}`;
  keep(name, bytes);
  bundle[kind] = { name, plain, size: bytes.length };
}
// The sounds the page fetches once the game runs (GAME_DIR/late: the music),
// named for their bytes too; bundle.late lists each one's project path.
bundle.late = [];
const lateDir = join(gameDir, 'late');
const Files = (dir) => readdirSync(dir, { withFileTypes: true })
  .flatMap((e) => (e.isDirectory() ? Files(join(dir, e.name)).map((f) => `${e.name}/${f}`) : [e.name])).sort();
for (const rel of existsSync(lateDir) ? Files(lateDir) : []) {
  const bytes = readFileSync(join(lateDir, rel));
  const name = `deflect.${Sha(bytes).slice(0, 12)}.ogg`;
  keep(name, bytes);
  bundle.late.push({ path: `assets/${rel}`, name, size: bytes.length });
}
// The analytics collector the page posts to: DEFLECT_ANALYTICS_URL when the
// site is made (an http or https address), else none.
const collector = process.env.DEFLECT_ANALYTICS_URL ?? '';
if (collector && !/^https?:\/\/[^\s"<>]+$/.test(collector)) {
  console.error(`DEFLECT_ANALYTICS_URL is not an http or https address: ${collector}`);
  process.exit(2);
}
for (const [name, size, maskable] of [['icon-192.png', 192, false], ['icon-512.png', 512, false], ['icon-maskable-512.png', 512, true]])
  keep(name, Icon(size, maskable));
const pages = readdirSync(pageDir).filter((name) => name !== 'sw.js' && name !== 'index.html');
for (const name of pages) keep(name, readFileSync(join(pageDir, name)));

// The version: every file but the page, and the page's own text (it names the others).
const pageText = readFileSync(join(pageDir, 'index.html'), 'utf8').replace('__DEFLECT_ANALYTICS_URL__', collector);
const hash = createHash('sha256').update(pageText);
for (const name of [...kept].sort()) hash.update(name).update(readFileSync(join(siteDir, name)));
const version = hash.digest('hex').slice(0, 16);
bundle.version = version;
keep('index.html', Buffer.from(pageText.replace('__DEFLECT_BUNDLE__', JSON.stringify(bundle))));
// The manifest's screenshots are for a browser's install prompt, not for
// play: the worker leaves them to the network (a first visit saves their bytes).
const kNotOffline = /^screenshot-.*\.png$/;
const worker = readFileSync(join(pageDir, 'sw.js'), 'utf8')
  .replace('__DEFLECT_VERSION__', version)
  .replace('__DEFLECT_FILES__', JSON.stringify(['./', ...kept.filter((n) => n !== 'index.html' && !kNotOffline.test(n)).sort()]));
keep('sw.js', Buffer.from(worker));

// Precompressed copies, at the strongest settings (made once per content:
// the game's big files are kept compressed in GAME_DIR/compressed).
const cacheDir = join(gameDir, 'compressed');
mkdirSync(cacheDir, { recursive: true });
let wire = 0;
for (const name of kept) {
  const bytes = readFileSync(join(siteDir, name));
  const sha = Sha(bytes);
  for (const [ext, make] of [['.br', Brotli], ['.gz', (b) => gzipSync(b, { level: 9 })]]) {
    const cached = join(cacheDir, sha + ext);
    if (!existsSync(cached)) writeFileSync(cached, make(bytes));
    copyFileSync(cached, join(siteDir, name + ext));
  }
  if (name === 'index.html' || /^deflect\./.test(name)) wire += readFileSync(join(siteDir, name + '.br')).length;
}
writeFileSync(`${siteDir.replace(/\/+$/, '')}.nginx.conf`, NginxRules());
console.log(`site ${siteDir}: ${kept.length} files, cache deflect-${version}, ${(wire / 1024).toFixed(1)} KiB of page and game with brotli`);

function Brotli(bytes) {
  return brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    [constants.BROTLI_PARAM_LGWIN]: 24 } });
}

// The app icon: a ball rolling at a reflector on the board's green, drawn
// into an RGBA PNG of size x size. The maskable one keeps the picture inside
// the middle 60% (a launcher may cut everything outside a circle of 80%).
function Icon(size, maskable) {
  const px = Buffer.alloc(size * size * 4);
  const put = (x, y, [r, g, b]) => {
    const i = (y * size + x) * 4;
    px[i] = r; px[i + 1] = g; px[i + 2] = b; px[i + 3] = 255;
  };
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const scale = maskable ? 1 / 0.6 : 1;
      const u = (x / size - 0.5) * scale + 0.5, v = (y / size - 0.5) * scale + 0.5;
      let colour = [38, 50, 72];                                   // night sky
      if (v > 0.18 && v < 0.82 && u > 0.18 && u < 0.82) colour = [92, 170, 96]; // board
      if (Math.abs(u - v) < 0.06 && u > 0.5 && u < 0.78) colour = [240, 196, 64];   // reflector
      const dx = u - 0.33, dy = v - 0.62;
      if (dx * dx + dy * dy < 0.085 * 0.085) colour = [236, 240, 244];             // ball
      put(x, y, colour);
    }
  }
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) px.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(Crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; header[9] = 6; // 8-bit RGBA
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

function Crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}
