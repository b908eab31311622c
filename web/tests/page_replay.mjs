// The page plays replay codes: Debian's Chromium, driven by playwright-core,
// opens the page at ?replay=CODE for a code the desktop game printed after a
// win and must log the same "Replay of level ..." line as the desktop replay;
// the field at index.html#replay takes a code to the same place; a damaged
// code stops the page with the game's own refusal shown. Every wait is on the
// page's state or its console, never on a clock.
//
//   node web/tests/page_replay.mjs SITE_DIR DESKTOP_GAME
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { Serve } from '../serve.mjs';

const site = process.argv[2] ?? 'build-web';
const desktop = process.argv[3] ?? 'build/release/app/deflect';
const kWait = 60_000;

function run(args) {
  const result = spawnSync(desktop, args, { encoding: 'utf8', timeout: 120_000 });
  return `${result.stdout}${result.stderr}`;
}
const data = mkdtempSync(join(tmpdir(), 'deflect-page-replay-'));
const played = run(['--headless', '--autoplay', '--levels', '1', '--seed', '1', '--data-dir', data]);
rmSync(data, { recursive: true, force: true });
const code = (played.split('\n').find((line) => line.startsWith('Replay code: ')) ?? '').slice('Replay code: '.length).trim();
if (!code) {
  console.error('FAILED: the desktop game printed no replay code');
  process.exit(1);
}
const expected = run(['--headless', '--replay', code]).split('\n').find((line) => line.startsWith('Replay of level ')) ?? '';
const damaged = code.slice(0, -1) + (code.endsWith('A') ? 'B' : 'A');

const server = await Serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'deflect-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.DEFLECT_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
});
const failures = [];
try {
  const page = context.pages()[0] ?? await context.newPage();
  // Resolves with the first console line starting with `prefix` from now on.
  const nextLine = (prefix) => new Promise((resolve) => {
    const listen = (message) => {
      if (!message.text().startsWith(prefix)) return;
      page.off('console', listen);
      resolve(message.text());
    };
    page.on('console', listen);
  });

  let line = nextLine('Replay of level ');
  await page.goto(`${origin}/index.html?replay=${code}`);
  const fromAddress = await Promise.race([line, page.waitForTimeout(kWait).then(() => 'no replay line')]);
  if (fromAddress !== expected) failures.push(`?replay=: the page logged "${fromAddress}", the desktop "${expected}"`);

  line = nextLine('Replay of level ');
  await page.goto(`${origin}/index.html#replay`);
  await page.locator('#replay input').fill(code.toLowerCase());
  await page.locator('#replay button').click();
  const fromField = await Promise.race([line, page.waitForTimeout(kWait).then(() => 'no replay line')]);
  if (fromField !== expected) failures.push(`the field: the page logged "${fromField}", the desktop "${expected}"`);

  await page.goto(`${origin}/index.html?replay=${damaged}`);
  await page.waitForFunction(() => window.deflect && window.deflect.failed, null, { timeout: kWait });
  const shown = await page.locator('#status').textContent();
  if (!shown.includes(`The replay code '${damaged}' is damaged`)) failures.push(`a damaged code shows "${shown}"`);
} catch (error) {
  failures.push(String(error));
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  server.close();
}
if (failures.length) {
  console.error(`FAILED:\n  ${failures.join('\n  ')}`);
  process.exit(1);
}
console.log(`the page replayed ${code} as the desktop does (${expected}) and refused a damaged code`);
