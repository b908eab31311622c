// The graphics context lost and given back (WEBGL_lose_context), in
// Debian's Chromium as a phone: meanwhile the page says "Restoring the
// picture…" and the game stands still; afterwards every GL resource is made
// again, so the picture (the build panel's previews too) is what it was, the
// level plays on to its win, and WebGL never complains.
//
//   node web/tests/page_context_loss.mjs SITE_DIR
import assert from 'node:assert/strict';
import { LaunchPhone } from '../phone_browser.mjs';
import { Serve } from '../serve.mjs';
import { DecodePng, Player } from './page_player.mjs';

const site = process.argv[2] ?? 'build-web';
const server = await Serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const { context, close } = await LaunchPhone();
const failures = [];
try {
  const page = context.pages()[0] ?? await context.newPage();
  const player = Player(page);
  // Level 2: nothing moves on its own there, so two pictures of it can be compared.
  // (Stored before the page's own scripts run: a visit to another file of the site would leave a favicon request behind.)
  await page.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) localStorage.setItem('deflect.Level', 'i:2'), sessionStorage.setItem('seeded', '1');
  });
  const problems = [];
  page.on('console', (message) => {
    const text = message.text();
    if (/^WebGL: CONTEXT_LOST_WEBGL: loseContext: context lost$/.test(text)) return;  // the loss itself
    if (message.type() === 'error' || /GL_INVALID|WebGL:/.test(text)) problems.push(text);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(`${origin}/`);
  await player.waitFor('level 2 at rest', "s.state === 'Building' && s.level === 2 && s.resting && !!s.drag");
  const picture = async () => DecodePng(await page.screenshot({ scale: 'css' }));
  const before = await picture();

  await page.evaluate(() => {
    window.deflectLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.deflectLoseContext.loseContext();
  });
  await page.waitForSelector('#restoring.shown');
  assert.equal((await page.textContent('#restoring')).trim(), 'Restoring the picture…');
  const lost = await player.state();
  await player.touch('touchStart', 195, 400);
  await player.touch('touchEnd', 195, 400);
  assert.equal((await player.state()).frames, lost.frames, 'no frame runs while the context is lost');

  await page.evaluate(() => window.deflectLoseContext.restoreContext());
  await page.waitForSelector('#restoring', { state: 'hidden' });
  await player.waitFor('frames after the restore', `s.frames > ${lost.frames} && s.resting`);
  const after = await picture();
  // The same picture, previews included: it differs from the one before by a few levels at most.
  assert.equal(after.pixels.length, before.pixels.length);
  let difference = 0, distinct = new Set();
  for (let i = 0; i < after.pixels.length; i += after.channels) {
    for (let c = 0; c < 3; ++c) difference += Math.abs(after.pixels[i + c] - before.pixels[i + c]);
    if (distinct.size < 64) distinct.add(after.pixels.readUIntBE(i, 3));
  }
  const mean = difference / (after.width * after.height * 3);
  assert.ok(distinct.size >= 16, `the picture after the restore is not one flat colour (${distinct.size} colours)`);
  assert.ok(mean < 2, `the picture after the restore is the one before (mean difference ${mean.toFixed(2)} levels)`);

  const s = await player.playLevel();
  assert.equal(s.win, true, 'the level plays on to its win after the restore');
  assert.deepEqual(problems, [], 'WebGL never complains');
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
console.log('the context came back with the same picture, the previews drawn again, and the level played on to its win');
