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
//  - The level sources (assets/levels/src) stay behind: only the tools read them.
// Everything else is copied byte for byte. Writes only what changed.
//
//   node web/pack_assets.mjs ASSETS_DIR OUT_DIR [LATE_DIR]
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { spawnSync } from 'node:child_process';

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
    const bytes = readFileSync(path);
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
