// The browser test: Debian's Chromium, driven by playwright-core, as a phone
// (390 x 844 CSS pixels, device scale 3, touch). It loads the page, plays
// level 1 by touch (each panel entry dragged to its cell, the power slider
// dragged and let go), sees the win screen, copies its replay code with
// the share button, reloads and finds level 2,
// reloads offline (the service worker serves the page), and finds no error
// in the console. Its analytics go by fetch to a collector of the test's
// own; its sound runs once the player has touched the page. Every wait is
// on the page's state, never on a clock.
//
//   node web/tests/page_test.mjs SITE_DIR
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { LaunchPhone } from '../phone_browser.mjs';
import { Serve } from '../serve.mjs';
import { Player } from './page_player.mjs';

const site = process.argv[2] ?? 'build-web';

// The analytics collector: another origin, so the page's posts are CORS requests.
const received = [];
const collector = createServer((request, response) => {
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type',
                 'Access-Control-Allow-Methods': 'POST', 'Access-Control-Expose-Headers': 'Retry-After' };
  if (request.method === 'OPTIONS') return response.writeHead(204, cors).end();
  let body = '';
  request.on('data', (chunk) => { body += chunk; });
  request.on('end', () => {
    try {
      received.push(...JSON.parse(body).events);
      response.writeHead(200, cors).end('{}');
    } catch {
      response.writeHead(400, cors).end();
    }
  });
});
await new Promise((done) => collector.listen(0, '127.0.0.1', done));
const collectorUrl = `http://127.0.0.1:${collector.address().port}/events`;

// The site as made with that collector: a copy with its address in the page's meta.
const siteCopy = mkdtempSync(join(tmpdir(), 'deflect-site-'));
cpSync(site, siteCopy, { recursive: true });
const index = readFileSync(join(siteCopy, 'index.html'), 'utf8');
const setting = /name="deflect-analytics-url" content="[^"]*"/;
assert.match(index, setting, 'the page has its collector setting');
writeFileSync(join(siteCopy, 'index.html'), index.replace(setting, `name="deflect-analytics-url" content="${collectorUrl}"`));
for (const ext of ['.br', '.gz']) rmSync(join(siteCopy, `index.html${ext}`));  // the edited page goes out as it is
const server = await Serve(siteCopy, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const { context, close } = await LaunchPhone();
const failures = [];
try {
  const page = context.pages()[0] ?? await context.newPage();
  const problems = [];
  // Errors, and the warnings WebGL gives for a call it refused.
  // Offline, the browser also reports the analytics post it could not send
  // (the game keeps the events and says so in a warning); that line alone is
  // expected then. (Emulated offline pages still read navigator.onLine as
  // true, so the post is tried.)
  let offline = false;
  page.on('console', (message) => {
    const text = message.text();
    if (offline && text === 'Failed to load resource: net::ERR_INTERNET_DISCONNECTED') return;
    if (message.type() === 'error' || /GL_INVALID|WebGL:/.test(text)) problems.push(text);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  if (process.env.DEFLECT_TEST_VERBOSE) page.on('console', (message) => console.log(`console ${message.type()}: ${message.text()}`));
  const { state, waitFor, frames, touch, playLevel } = Player(page);

  const delivered = (name, level) => received.some((e) => e.name === name &&
    e.params.some((p) => p.key === 'level_number' && p.value === level));

  // First visit: level 1 by touch.
  await page.goto(`${origin}/`);
  let s = await waitFor('the Building phase of level 1', "s.state === 'Building' && s.level === 1 && !!s.drag");
  const audioBefore = await page.evaluate(() => Module.deflectAudioState());
  // The manifest's screenshot comes from here (DEFLECT_UPDATE_SCREENSHOTS=1 writes it into web/page).
  if (process.env.DEFLECT_UPDATE_SCREENSHOTS) await page.screenshot({ path: 'web/page/screenshot-building.png', scale: 'css' });
  // The interface fills the page at the device pixel ratio (at most 2 on a phone); the scene's
  // canvas under it at the scene's scale of that, which the browser scales up.
  const canvases = await page.evaluate(() => {
    const size = (id) => [document.getElementById(id).width, document.getElementById(id).height];
    return { ui: size('interface'), scene: size('canvas'), scale: JSON.parse(Module.UTF8ToString(Module._deflect_page_state())).sceneScale };
  });
  assert.deepEqual(canvases.ui, [390 * 2, 844 * 2], 'the interface\'s canvas fills the page at 2 pixels to the CSS pixel');
  assert.deepEqual(canvases.scene, [Math.round(780 * canvases.scale), Math.round(1688 * canvases.scale)],
                   `the scene's canvas is the screen at the scene's scale (${canvases.scale})`);
  s = await playLevel(async () => {
    assert.notEqual(audioBefore, 'none', 'the game opened its OpenAL context');
    assert.equal(await page.evaluate(() => Module.deflectAudioState()), 'running', 'the sound runs after the first touch');
  });
  assert.equal(s.win, true, 'level 1 played by touch ends on the win screen');
  assert.equal(s.storedLevel, 2, 'the win is stored');
  // SHARE puts the win's replay code on the page's clipboard and says so only
  // once the browser took it: refused first (the page may not write), then allowed.
  s = await waitFor('the share button', '!!s.share');
  const permissions = await page.context().newCDPSession(page);
  await permissions.send('Browser.setPermission', { origin, permission: { name: 'clipboard-write' }, setting: 'denied' });
  await touch('touchStart', ...s.share);
  await touch('touchEnd', ...s.share);
  s = await waitFor('the share button saying the copy was refused', "s.shareLabel !== 'SHARE'");
  assert.equal(s.shareLabel, 'Cannot copy', 'a refused copy is not reported as made');
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  await touch('touchStart', ...s.share);
  await touch('touchEnd', ...s.share);
  s = await waitFor('the share button saying so', "s.shareLabel === 'Copied'");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), s.replayCode, 'the clipboard holds the replay code');
  for (let frame = 0; !(delivered('level_start', 1) && delivered('level_finish', 1)); ++frame) {
    assert.ok(frame < 3600, `the collector got level 1's start and finish (it got ${received.map((e) => e.name)})`);
    await frames();
  }

  // A reload keeps the progress.
  await page.reload();
  await waitFor('level 2 after a reload', "s.state === 'Building' && s.level === 2");

  // Offline, the service worker serves the whole game. (Level 2's start is
  // delivered first, so that no request is under way when the network goes.)
  for (let frame = 0; !delivered('level_start', 2); ++frame) {
    assert.ok(frame < 3600, 'the collector got level 2\'s start');
    await frames();
  }
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor('the service worker in control', 'navigator.serviceWorker.controller !== null');
  await context.setOffline(true);
  offline = true;
  await page.reload();
  await waitFor('level 2 offline', "s.state === 'Building' && s.level === 2");
  await context.setOffline(false);
  offline = false;

  assert.deepEqual(problems, [], 'the console shows no error');
} catch (error) {
  failures.push(error);
} finally {
  await close();
  server.close();
  collector.close();
  rmSync(siteCopy, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`FAILED: ${failures.map((e) => e.stack ?? e).join('\n')}`);
  process.exit(1);
}
console.log('the page played level 1 by touch, copied its replay code, delivered its analytics by fetch, kept level 2 over a reload and played offline');
