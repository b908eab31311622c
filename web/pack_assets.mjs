// The browser build's copy of the shipped assets, made before they are packed
// into deflect.data: what a phone downloads on its first visit.
//  - Sounds at 48 kHz are resampled to 24 kHz (a windowed-sinc low-pass at
//    11 kHz, then every other sample): a phone's speaker plays little above
//    11 kHz anyway. Then every sound is encoded as Ogg Vorbis by sox (about a
//    tenth of the bytes of PCM, which no compressor shrinks) under its own
//    name: the game's sound loader tells the two apart by their bytes. sox
//    runs with -R, so the same sound always gives the same bytes (and the
//    content-hashed data file keeps its name when nothing changed).
//  - The music (audio/music_*) is not needed for the first frame: with
//    LATE_DIR, each piece is written there instead, and its place in OUT_DIR
//    holds a one-line stand-in (engine/audio/late_sound.h) that the game
//    plays as silence until the page has fetched the piece and handed it in.
//  - Fonts keep only the characters the game can show (printable ASCII,
//    Latin-1, the common punctuation, see kFontCharacters) and their kerning,
//    without hinting, which the glyph rasteriser does not use (pyftsubset,
//    Debian's fonttools; the same font gives the same bytes).
//  - PNG images keep their pixels and rows (filters) as they are, but in
//    stored deflate blocks: the site's brotli copy of the packed data then
//    compresses all the images together, about a third smaller than each
//    image's own deflate stream (which no later compressor shrinks).
//  - The level sources (assets/levels/src) stay behind: only the tools read them.
// Everything else is copied byte for byte. Writes only what changed.
//
//   node web/pack_assets.mjs ASSETS_DIR OUT_DIR [LATE_DIR]
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { spawnSync } from 'node:child_process';
import { deflateSync, inflateSync } from 'node:zlib';

const [assets, out, late] = process.argv.slice(2);
if (!assets || !out) {
  console.error('usage: node web/pack_assets.mjs ASSETS_DIR OUT_DIR [LATE_DIR]');
  process.exit(2);
}
const kLeftOut = ['levels/src'];
const kLate = /^audio\/music_[^/]*\.wav$/;
const kTaps = 63;
// Vorbis quality (sox -C; -1 to 10): 1 is about 40 kbit/s for our 24 kHz mono sounds.
const kVorbisQuality = 1;
// The characters a browser copy of a font keeps: printable ASCII, Latin-1,
// general punctuation (dashes, quotes, ellipsis), euro, trade mark, minus and
// the replacement character.
const kFontCharacters = 'U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2212,U+FFFD';

// The low-pass for halving the rate: cutoff at 0.46 of the new Nyquist rate, Blackman window, unit gain.
const kernel = (() => {
  const cutoff = 0.23, mid = (kTaps - 1) / 2, taps = [];
  for (let n = 0; n < kTaps; ++n) {
    const x = n - mid;
    const sinc = x === 0 ? 2 * cutoff : Math.sin(2 * Math.PI * cutoff * x) / (Math.PI * x);
    const window = 0.42 - 0.5 * Math.cos((2 * Math.PI * n) / (kTaps - 1)) + 0.08 * Math.cos((4 * Math.PI * n) / (kTaps - 1));
    taps.push(sinc * window);
  }
  const sum = taps.reduce((a, b) => a + b, 0);
  return taps.map((t) => t / sum);
})();

// A 16-bit PCM WAV at 48 kHz at half the rate, or null for any other file.
function HalveRate(bytes) {
  if (bytes.length < 44 || bytes.toString('ascii', 0, 4) !== 'RIFF' || bytes.toString('ascii', 8, 12) !== 'WAVE') return null;
  let format = null, data = null;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('ascii', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') format = bytes.subarray(at + 8, at + 8 + size);
    if (id === 'data') data = bytes.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  if (!format || !data || format.readUInt16LE(0) !== 1 || format.readUInt16LE(14) !== 16 || format.readUInt32LE(4) !== 48000) return null;
  const channels = format.readUInt16LE(2), frames = Math.floor(data.length / (2 * channels));
  const outFrames = Math.ceil(frames / 2), samples = Buffer.alloc(outFrames * channels * 2);
  for (let c = 0; c < channels; ++c) {
    for (let i = 0; i < outFrames; ++i) {
      let sum = 0;
      for (let k = 0; k < kTaps; ++k) {
        const j = 2 * i + k - (kTaps - 1) / 2;
        if (j >= 0 && j < frames) sum += kernel[k] * data.readInt16LE((j * channels + c) * 2);
      }
      samples.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(sum))), (i * channels + c) * 2);
    }
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0, 'ascii');
  header.writeUInt32LE(36 + samples.length, 4);
  header.write('WAVEfmt ', 8, 'ascii');
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(channels, 22);
  header.writeUInt32LE(24000, 24);
  header.writeUInt32LE(24000 * channels * 2, 28);
  header.writeUInt16LE(channels * 2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36, 'ascii');
  header.writeUInt32LE(samples.length, 40);
  return Buffer.concat([header, samples]);
}

// A PCM WAV file's length in seconds.
function WavSeconds(bytes) {
  let rate = 0, frameBytes = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('ascii', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') { rate = bytes.readUInt32LE(at + 12); frameBytes = bytes.readUInt16LE(at + 20); }
    if (id === 'data' && rate && frameBytes) return Math.floor(size / frameBytes) / rate;
    at += 8 + size + (size & 1);
  }
  console.error('pack_assets: a music file is not a PCM WAV file');
  process.exit(1);
}

// A WAV file's bytes as Ogg Vorbis (sox reads the WAV from its input).
function Vorbis(wav, path) {
  const run = spawnSync('sox', ['-R', '-t', 'wav', '-', '-t', 'ogg', '-C', String(kVorbisQuality), '-'],
                        { input: wav, maxBuffer: 64 << 20 });
  if (run.error || run.status !== 0) {
    console.error(`pack_assets: sox could not encode ${path} as Ogg Vorbis: ${run.error ? run.error.message : run.stderr}`);
    console.error('pack_assets: ./dev web installs sox; install it (apt-get install sox) and build again');
    process.exit(1);
  }
  return run.stdout;
}

// A PNG file with the same header, chunks and image rows, its image data in
// one IDAT chunk of stored deflate blocks.
const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function Crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function StoredPng(bytes, rel) {
  const kSignature = '89504e470d0a1a0a';
  if (bytes.length < 8 || bytes.toString('hex', 0, 8) !== kSignature) {
    console.error(`pack_assets: ${rel} is not a PNG file`);
    process.exit(1);
  }
  const chunks = [], image = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const size = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + size);
    at += 12 + size;
    if (type !== 'IDAT') chunks.push({ type, data });
    else if (image.push(data) === 1) chunks.push({ type });
  }
  const stored = deflateSync(inflateSync(Buffer.concat(image)), { level: 0 });
  const parts = [bytes.subarray(0, 8)];
  for (const { type, data = stored } of chunks) {
    const head = Buffer.alloc(8), tail = Buffer.alloc(4);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    tail.writeUInt32BE(Crc32(Buffer.concat([head.subarray(4), data])), 0);
    parts.push(head, data, tail);
  }
  return Buffer.concat(parts);
}

// A TrueType font cut to kFontCharacters, written to `target`.
function SubsetFont(path, target, rel) {
  const run = spawnSync('pyftsubset', [path, `--unicodes=${kFontCharacters}`, '--layout-features=kern', '--no-hinting',
                                       `--output-file=${target}`], { encoding: 'utf8' });
  if (run.error || run.status !== 0) {
    console.error(`pack_assets: pyftsubset could not cut ${rel}: ${run.error ? run.error.message : run.stderr}`);
    console.error('pack_assets: ./dev web installs fonttools; install it (apt-get install fonttools) and build again');
    process.exit(1);
  }
}

// A copy older than its source or than this script is made again.
const kScriptTime = statSync(fileURLToPath(import.meta.url)).mtimeMs;
const wanted = new Set();
const Walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name), rel = relative(assets, path);
    if (kLeftOut.includes(rel)) continue;
    if (statSync(path).isDirectory()) {
      Walk(path);
      continue;
    }
    const target = join(out, rel), later = late && kLate.test(rel) ? join(late, rel) : null;
    wanted.add(target);
    if (later) wanted.add(later);
    const fresh = (file) => existsSync(file) && statSync(file).mtimeMs >= Math.max(statSync(path).mtimeMs, kScriptTime);
    if (fresh(target) && (!later || fresh(later))) continue;
    mkdirSync(join(target, '..'), { recursive: true });
    if (name.endsWith('.ttf')) {
      SubsetFont(path, target, rel);
      continue;
    }
    const bytes = readFileSync(path);
    if (name.endsWith('.png')) {
      writeFileSync(target, StoredPng(bytes, rel));
      continue;
    }
    if (!name.endsWith('.wav')) {
      writeFileSync(target, bytes);
      continue;
    }
    const wav = HalveRate(bytes) || bytes, ogg = Vorbis(wav, rel);
    if (!later) {
      writeFileSync(target, ogg);
      continue;
    }
    mkdirSync(join(later, '..'), { recursive: true });
    writeFileSync(later, ogg);
    writeFileSync(target, `deflect-late-sound ${WavSeconds(wav)}\n`);
  }
};
// Every character of the shipped text (level names, the interface's labels and
// messages in scenes, prefabs and settings) must be one the cut font keeps.
function CheckFontCovers(dir) {
  const kept = kFontCharacters.split(',').map((range) => range.slice(2).split('-').map((hex) => parseInt(hex, 16)));
  const covered = (c) => c < 0x20 || kept.some(([low, high = low]) => c >= low && c <= high);
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      CheckFontCovers(path);
      continue;
    }
    if (!/\.(scene|prefab|asset|json|sprite|location|material)$/.test(name)) continue;
    for (const c of readFileSync(path, 'utf8')) {
      if (covered(c.codePointAt(0))) continue;
      console.error(`pack_assets: ${relative(out, path)} has '${c}' (U+${c.codePointAt(0).toString(16).toUpperCase()}), ` +
                    'which the browser\'s font leaves out: add it to kFontCharacters in web/pack_assets.mjs');
      process.exit(1);
    }
  }
}

mkdirSync(out, { recursive: true });
if (late) mkdirSync(late, { recursive: true });
Walk(assets);
// Files no longer shipped leave the copy.
const Prune = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      Prune(path);
      if (readdirSync(path).length === 0) rmSync(path, { recursive: true });
    } else if (!wanted.has(path)) {
      rmSync(path);
    }
  }
};
Prune(out);
if (late) Prune(late);
CheckFontCovers(out);
