// The page at rest: once the game has settled in level 2's Building phase the
// page stops asking for frames (the game's frame count stands still while
// the page's own animation frames go on), and input, a resize, the page being
// shown again, or the page's wake call start the frames again, each followed
// by a new rest.
// The music on the same page: fetched after the first frame and handed to
// the game, it plays through the rest, looped by Web Audio itself (no seam:
// the buffer holds exactly the piece's samples), holds while the page is
// hidden, and follows the MUSIC switch in the settings panel. Web Audio's
// side is read from emscripten's OpenAL state on the page.
//
//   node web/tests/page_rest.mjs SITE_DIR   (from the repository: it reads assets/audio)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { LaunchPhone } from '../phone_browser.mjs';
import { Serve } from '../serve.mjs';
import { EmulateVisibility, Player, SetHidden } from './page_player.mjs';

const site = process.argv[2] ?? 'build-web';
const server = await Serve(site, 0);
const { context, close } = await LaunchPhone();
const failures = [];
try {
  await EmulateVisibility(context);
  const page = context.pages()[0] ?? await context.newPage();
  const player = Player(page);
  // Level 2: level 1's tutorial hand moves on its own for as long as it is shown.
  const origin = `http://127.0.0.1:${server.address().port}`;
  await page.goto(`${origin}/manifest.webmanifest`);
  await page.evaluate(() => localStorage.setItem('deflect.Level', 'i:2'));
  await page.goto(`${origin}/`);
  let s = await player.waitFor('the game at rest in Building', "s.state === 'Building' && s.resting");

  const stillResting = async (what) => {
    const before = await player.state();
    for (let i = 0; i < 20; ++i) await player.frames();
    const after = await player.state();
    assert.ok(after.resting, `${what}: the game rests`);
    assert.equal(after.frames, before.frames, `${what}: no game frame runs while the page rests`);
    return after;
  };
  s = await stillResting('after loading');

  const wakes = [
    ['a touch', async () => { await player.touch('touchStart', 195, 60); await player.touch('touchEnd', 195, 60); }],
    ['a resize', () => page.setViewportSize({ width: 400, height: 844 })],
    ['the page shown again', async () => { await SetHidden(page, true); await SetHidden(page, false); }],
    ['the page\'s wake call', () => page.evaluate(() => Module.deflectWake())],
  ];
  for (const [what, wake] of wakes) {
    const frames = s.frames;
    await wake();
    await player.waitFor(`frames after ${what}`, `s.frames > ${frames}`);
    await player.waitFor(`a rest after ${what}`, 's.resting');
    s = await stillResting(`after ${what}`);
  }
  const canvas = await page.evaluate(() => document.getElementById('interface').width);
  assert.equal(canvas, 400 * 2, 'the resize reached the interface\'s canvas (2 pixels to the CSS pixel on a phone)');

  // The music. The touch above let the page's sound start.
  const late = await page.waitForFunction(() => {
    const l = deflect.lateSounds;
    return l.arrived + l.failed === deflect.files.late.length && l;
  }, null, { timeout: 60_000 }).then((h) => h.jsonValue());
  assert.deepEqual(late, { arrived: 3, failed: 0 }, 'the three pieces of music arrived after the first frame');
  s = await player.waitFor('a piece of music playing', '!!s.music');
  const music = () => page.evaluate(() => {
    const context = Object.values(AL.contexts).find((c) => c && c.audioCtx);
    const looping = Object.values(context.sources).filter((src) => src.looping && src.state === 0x1012 /* AL_PLAYING */);
    const buffer = looping.length ? looping[0].bufQueue[0] : null;
    return { playing: looping.length, frames: buffer && buffer.audioBuf ? buffer.audioBuf.length : 0,
             rate: buffer ? buffer.frequency : 0, nativeLoop: looping.length ? looping[0].audioQueue.every((node) => node.loop) : false,
             audio: context.audioCtx.state, time: context.audioCtx.currentTime };
  });
  let m = await music();
  assert.equal(m.playing, 1, 'one looping source plays the music');
  assert.ok(m.nativeLoop, 'Web Audio loops the buffer itself (no gap between the rounds)');
  assert.equal(m.frames, PieceFrames(s.music), `${s.music}: every sample of the piece and no more, so its ends meet`);
  assert.equal(m.rate, 24000);
  assert.ok(s.resting, 'the music does not keep the game awake');
  await waitForAudioTime(m.time, 'the music plays on while the game rests');

  await SetHidden(page, true);
  m = await music();
  assert.equal(m.audio, 'suspended', 'a hidden page holds the music');
  for (let i = 0; i < 10; ++i) await player.frames();
  assert.equal((await music()).time, m.time, 'the music stands still while the page is hidden');
  await SetHidden(page, false);
  await waitForAudioTime(m.time, 'the music goes on when the page is shown');
  assert.equal((await music()).playing, 1, 'the same piece goes on');

  s = await player.waitFor('the settings gear', '!!s.gear');
  await player.touch('touchStart', ...s.gear);
  await player.touch('touchEnd', ...s.gear);
  s = await player.waitFor('the music switch', '!!s.musicSwitch');
  const flip = async () => {
    await player.touch('touchStart', ...s.musicSwitch);
    await player.touch('touchEnd', ...s.musicSwitch);
  };
  await flip();
  s = await player.waitFor('the music off', 's.music === null');
  assert.equal((await music()).playing, 0, 'MUSIC off stops the music');
  assert.equal(await page.evaluate(() => localStorage.getItem('deflect.IsMusic')), 'i:0', 'the switch is stored');
  await flip();
  s = await player.waitFor('the music on again', '!!s.music');
  assert.equal((await music()).playing, 1, 'MUSIC on plays it again');

  async function waitForAudioTime(after, what) {
    await page.waitForFunction((t) => {
      const context = Object.values(AL.contexts).find((c) => c && c.audioCtx);
      return context.audioCtx.state === 'running' && context.audioCtx.currentTime > t;
    }, after, { timeout: 10_000 }).catch(() => { throw new Error(what); });
  }
} catch (error) {
  failures.push(error);
} finally {
  await close();
  server.close();
}
if (failures.length) {
  console.error(`FAILED: ${failures.map((e) => e.stack ?? e).join('\n')}`);
  process.exit(1);
}
console.log('the page rested once settled and woke for a touch, a resize, being shown again and its wake call; ' +
            'the music came after the first frame, looped whole, held while hidden and followed its switch');

// The frames of a piece of music in the browser's copy: the repository's WAV
// (16-bit PCM), at half the rate when it is 48 kHz (web/pack_assets.mjs).
function PieceFrames(path) {
  const bytes = readFileSync(path);
  let rate = 0, frameBytes = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('ascii', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') { rate = bytes.readUInt32LE(at + 12); frameBytes = bytes.readUInt16LE(at + 20); }
    if (id === 'data') { const frames = Math.floor(size / frameBytes); return rate === 48000 ? Math.ceil(frames / 2) : frames; }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path}: no samples`);
}
