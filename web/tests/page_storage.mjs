// The page's storage failing safe, in Debian's Chromium as a phone:
//  - a full storage (every write refused) still plays the stored level, and
//    the page says progress can't be kept;
//  - a storage the browser blocks for the page plays level 1 and says so;
//  - a second tab says "Deflect is open in another tab" and waits, then
//    plays from the level the first one stored once that one is closed;
//  - queued analytics written by an older version and by another tab, one
//    of them damaged, are delivered in one batch without the damaged one,
//    which is counted as dropped;
//  - a won level asks the browser to keep the site's storage (persist).
//
//   node web/tests/page_storage.mjs SITE_DIR
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { LaunchPhone } from '../phone_browser.mjs';
import { Serve } from '../serve.mjs';
import { Player } from './page_player.mjs';

const site = process.argv[2] ?? 'build-web';

// The collector, on another origin (CORS).
const batches = [];
const collector = createServer((request, response) => {
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type',
                 'Access-Control-Allow-Methods': 'POST' };
  if (request.method === 'OPTIONS') return response.writeHead(204, cors).end();
  let body = '';
  request.on('data', (chunk) => { body += chunk; });
  request.on('end', () => {
    let batch = null;
    try { batch = JSON.parse(body); } catch { /* refused below */ }
    // Like the real collector: a batch with any event it cannot read is refused whole.
    const good = batch && Array.isArray(batch.events) && batch.events.every((e) => e && e.id && e.seq > 0 && Array.isArray(e.params));
    if (!good) return response.writeHead(400, cors).end();
    batches.push(batch);
    response.writeHead(200, cors).end('{}');
  });
});
await new Promise((done) => collector.listen(0, '127.0.0.1', done));
const siteCopy = mkdtempSync(join(tmpdir(), 'deflect-site-'));
cpSync(site, siteCopy, { recursive: true });
const index = readFileSync(join(siteCopy, 'index.html'), 'utf8').replace(/name="deflect-analytics-url" content="[^"]*"/,
  `name="deflect-analytics-url" content="http://127.0.0.1:${collector.address().port}/events"`);
writeFileSync(join(siteCopy, 'index.html'), index);
for (const ext of ['.br', '.gz']) rmSync(join(siteCopy, `index.html${ext}`));
const server = await Serve(siteCopy, 0);
const origin = `http://127.0.0.1:${server.address().port}`;

// A queued event as the game writes it.
const Event = (seq, level) => JSON.stringify({
  id: `00000000-0000-4000-8000-${String(seq).padStart(12, '0')}`, install: '11111111-1111-4111-8111-111111111111',
  session: '', seq, time: '2027-01-02T10:00:00.000Z', name: 'level_start',
  params: [{ key: 'level_number', kind: 'int', value: level }],
});

const failures = [];
const Case = async (name, body) => {
  const phone = await LaunchPhone();
  const start = Date.now();
  try {
    await body(phone.context);
    if (process.env.DEFLECT_TEST_VERBOSE) console.log(`${name}: ${Date.now() - start} ms`);
  } catch (error) {
    failures.push(`${name}: ${error.stack ?? error}`);
  } finally {
    await phone.close();
  }
};
// Puts entries into the site's local storage before the game's page first loads.
const Seed = async (context, entries) => {
  const page = context.pages()[0] ?? await context.newPage();
  await page.goto(`${origin}/manifest.webmanifest`);
  await page.evaluate((all) => { for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v); }, entries);
  return page;
};

await Case('a full storage', async (context) => {
  const page = await Seed(context, { 'deflect.Level': 'i:3' });
  await page.addInitScript(() => {
    Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  });
  const player = Player(page);
  await page.goto(`${origin}/`);
  await player.waitFor('level 3 in Building', "s.state === 'Building' && s.level === 3");
  assert.match(await page.evaluate(() => window.deflect.storageProblem), /QuotaExceededError/);
  assert.ok(await page.isVisible('#storage-notice'), 'the page says progress can\'t be kept');
  assert.match(await page.textContent('#storage-notice'), /full: progress can.t be kept/);
});

await Case('a blocked storage', async (context) => {
  const page = context.pages()[0] ?? await context.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); } });
  });
  const player = Player(page);
  await page.goto(`${origin}/`);
  await player.waitFor('level 1 in Building', "s.state === 'Building' && s.level === 1");
  assert.ok(await page.isVisible('#storage-notice'), 'the page says progress can\'t be kept');
  assert.match(await page.textContent('#storage-notice'), /blocks storage for Deflect/);
});

await Case('two tabs, queued analytics, persist', async (context) => {
  const first = await Seed(context, {
    'deflect-analytics.1': Event(1, 1),                       // an older version's key
    'deflect-analytics.0123456789ab.1': Event(2, 1),          // another tab's
    'deflect-analytics.0123456789ab.2': Event(3, 1).slice(0, 40),  // cut short
    'deflect-analytics.state': '3 0',
  });
  await context.addInitScript(() => {
    window.deflectPersistCalls = 0;
    if (navigator.storage) navigator.storage.persist = () => { window.deflectPersistCalls += 1; return Promise.resolve(true); };
  });
  const one = Player(first);
  await first.goto(`${origin}/`);
  await one.waitFor('level 1 in Building', "s.state === 'Building' && s.level === 1");

  // The earlier events go out in one batch, the damaged one dropped and counted.
  const seeded = () => batches.find((b) => b.events.some((e) => e.install === '11111111-1111-4111-8111-111111111111'));
  for (let frame = 0; !seeded(); ++frame) {
    assert.ok(frame < 1200, 'the collector got the queued events');
    await one.frames();
  }
  assert.deepEqual(seeded().events.slice(0, 2).map((e) => e.seq), [1, 2]);
  assert.equal(seeded().dropped, 1, 'the damaged event is counted as dropped');
  assert.ok(!batches.some((b) => b.events.some((e) => e.seq === 3)), 'the damaged event is never sent');

  // A second tab waits while the first plays.
  const second = await context.newPage();
  await second.goto(`${origin}/`);
  await second.waitForFunction(() => window.deflect && window.deflect.waitingForTab);
  assert.equal(await second.textContent('#status'), 'Deflect is open in another tab');

  await first.bringToFront();  // a tab in the background gets few frames
  await one.playLevel();
  assert.equal((await one.state()).storedLevel, 2);
  assert.equal(await first.evaluate(() => window.deflectPersistCalls), 1, 'a win asks to keep the storage, once');
  assert.equal(await second.evaluate(() => window.deflect.started), false, 'the second tab has not started the game');

  // The first tab closes: the second plays on from the first tab's progress.
  await first.close();
  await Player(second).waitFor('level 2 in the second tab', "s.state === 'Building' && s.level === 2");
  const keys = await second.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('deflect-analytics.')));
  assert.ok(keys.every((k) => k === 'deflect-analytics.state' || /^deflect-analytics\.[0-9a-f]{12}\.\d+$/.test(k)), `per-tab keys: ${keys}`);
});

server.close();
collector.close();
rmSync(siteCopy, { recursive: true, force: true });
if (failures.length) {
  console.error(`FAILED:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('the page kept to the stored level on a full storage, said so on a full and a blocked one, waited for the other tab, and sent its queue without the damaged event');
