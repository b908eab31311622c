// The page at rest: once the game has settled in level 2's Building phase the
// page stops asking for frames (the game's frame count stands still while
// the page's own animation frames go on), and input, a resize, the page being
// shown again, or the page's wake call start the frames again, each followed
// by a new rest.
//
//   node web/tests/page_rest.mjs SITE_DIR
import assert from 'node:assert/strict';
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
  const canvas = await page.evaluate(() => document.getElementById('canvas').width);
  assert.equal(canvas, 400 * 2, 'the resize reached the canvas (2 pixels to the CSS pixel on a phone)');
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
console.log('the page rested once settled and woke for a touch, a resize, being shown again and its wake call');
