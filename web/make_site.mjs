// Assembles the browser build's site: the page and its files from web/page,
// the game's deflect.js, deflect.wasm and deflect.data, the app icons, and a
// service worker that keeps every one of them for offline play.
//
//   node web/make_site.mjs GAME_DIR SITE_DIR
//
// The service worker's cache is named after a hash of every file it keeps,
// so a new build replaces the old cache and an unchanged one keeps it.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const [gameDir, siteDir] = process.argv.slice(2);
if (!gameDir || !siteDir) {
  console.error('usage: node web/make_site.mjs GAME_DIR SITE_DIR');
  process.exit(2);
}
const pageDir = join(dirname(fileURLToPath(import.meta.url)), 'page');

rmSync(siteDir, { recursive: true, force: true });
mkdirSync(siteDir, { recursive: true });
const kept = [];
const keep = (name, bytes) => {
  writeFileSync(join(siteDir, name), bytes);
  kept.push(name);
};
for (const name of ['deflect.js', 'deflect.wasm', 'deflect.data']) {
  copyFileSync(join(gameDir, name), join(siteDir, name));
  kept.push(name);
}
// The analytics collector the page posts to: DEFLECT_ANALYTICS_URL when the
// site is made (an http or https address), else none.
const collector = process.env.DEFLECT_ANALYTICS_URL ?? '';
if (collector && !/^https?:\/\/[^\s"<>]+$/.test(collector)) {
  console.error(`DEFLECT_ANALYTICS_URL is not an http or https address: ${collector}`);
  process.exit(2);
}
for (const name of readdirSync(pageDir)) {
  if (name === 'sw.js') continue;
  let bytes = readFileSync(join(pageDir, name));
  if (name === 'index.html') bytes = Buffer.from(bytes.toString('utf8').replace('__DEFLECT_ANALYTICS_URL__', collector));
  keep(name, bytes);
}
for (const size of [192, 512]) keep(`icon-${size}.png`, Icon(size));

const hash = createHash('sha256');
for (const name of [...kept].sort()) hash.update(name).update(readFileSync(join(siteDir, name)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(pageDir, 'sw.js'), 'utf8')
  .replace('__DEFLECT_VERSION__', version)
  .replace('__DEFLECT_FILES__', JSON.stringify(['./', ...kept.filter((n) => n !== 'index.html').sort()]));
writeFileSync(join(siteDir, 'sw.js'), worker);
console.log(`site ${siteDir}: ${kept.length + 1} files, cache deflect-${version}`);

// The app icon: a ball rolling at a reflector on the board's green, drawn
// into an RGBA PNG of size x size.
function Icon(size) {
  const px = Buffer.alloc(size * size * 4);
  const put = (x, y, [r, g, b]) => {
    const i = (y * size + x) * 4;
    px[i] = r; px[i + 1] = g; px[i + 2] = b; px[i + 3] = 255;
  };
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const u = x / size, v = y / size;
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
