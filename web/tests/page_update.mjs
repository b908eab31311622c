// Deploys reach the player behind Debian's nginx with the shipped rules: a
// page loaded from version 1 runs version 2 after one reload once it is
// deployed; a page left open hears of version 3 when it is shown again
// ("New version — tap to update"), and a tap runs it. Old caches go.
//
//   node web/tests/page_update.mjs SITE_DIR GAME_DIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, symlinkSync, renameSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { LaunchPhone } from '../phone_browser.mjs';
import { StartNginx } from './nginx.mjs';
import { EmulateVisibility, Player, SetHidden } from './page_player.mjs';

const site = resolve((process.argv[2] ?? 'build-web').replace(/\/+$/, ''));
const game = resolve(process.argv[3] ?? 'build/web/app');
const makeSite = join(dirname(fileURLToPath(import.meta.url)), '..', 'make_site.mjs');
const work = mkdtempSync(join(tmpdir(), 'deflect-deploy-'));

// Version N of the site: the same game with its code changed by a comment.
const Version = (n) => {
  const gameCopy = join(work, `game-${n}`);
  cpSync(game, gameCopy, { recursive: true, filter: (path) => !/\/(CMakeFiles|compressed)(\/|$)/.test(path) || path.endsWith('compressed') });
  appendFileSync(join(gameCopy, 'deflect.js'), `\n// deploy ${n}\n`);
  execFileSync(process.execPath, [makeSite, gameCopy, join(work, `site-${n}`)], { stdio: 'ignore' });
  return join(work, `site-${n}`);
};
const versionOf = (dir) => JSON.parse(readFileSync(join(dir, 'index.html'), 'utf8')
  .match(/var files = (\{.*\});/)[1]).version;
// Deploys atomically, as hosts do: the served folder is a link, swapped.
const live = join(work, 'live');
const Deploy = (dir) => {
  symlinkSync(dir, `${live}.next`);
  renameSync(`${live}.next`, live);
};

Deploy(site);
const nginx = await StartNginx(live, `${site}.nginx.conf`);
const { context, close } = await LaunchPhone();
const failures = [];
try {
  await EmulateVisibility(context);
  const page = context.pages()[0] ?? await context.newPage();
  const player = Player(page);
  const running = () => page.evaluate(() => window.deflect.files.version);
  await page.goto(`${nginx.origin}/`);
  await player.waitFor('version 1 in Building', "s.state === 'Building'");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  assert.equal(await running(), versionOf(site));

  // One reload after a deploy runs the new version.
  const two = Version(2);
  Deploy(two);
  await page.reload();
  await player.waitFor('version 2 in Building', "s.state === 'Building'");
  assert.equal(await running(), versionOf(two), 'the reload after the deploy runs version 2');
  await page.waitForFunction((v) => caches.keys().then((keys) => keys.join() === `deflect-${v}`), versionOf(two));

  // A page left open: shown again after a deploy, it offers the new version.
  const three = Version(3);
  Deploy(three);
  await SetHidden(page, true);   // the player switches away...
  await SetHidden(page, false);  // ...and back: the page asks for a new worker
  await page.waitForSelector('#update-notice.shown', { timeout: 60_000 });
  assert.equal(await page.textContent('#update-notice'), 'New version — tap to update');
  await Promise.all([page.waitForNavigation(), page.tap('#update-notice')]);
  await player.waitFor('version 3 in Building', "s.state === 'Building'");
  assert.equal(await running(), versionOf(three), 'the tap runs version 3');
  await page.waitForFunction((v) => caches.keys().then((keys) => keys.join() === `deflect-${v}`), versionOf(three));
} catch (error) {
  failures.push(error);
} finally {
  await close();
  await nginx.stop();
  rmSync(work, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`FAILED: ${failures.map((e) => e.stack ?? e).join('\n')}`);
  process.exit(1);
}
console.log('behind nginx a deploy ran after one reload, an open page offered the next one when shown again, and old caches went');
