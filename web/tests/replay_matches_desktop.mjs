// Replays roll the same way on both builds: the desktop game wins levels
// headless and prints each win's replay code; every code is then replayed by
// the desktop game and by the browser build's deflect.js in node, and both
// must print the same "Replay of level ..." line (result and ball path).
//
//   node web/tests/replay_matches_desktop.mjs GAME_DIR DESKTOP_GAME   (GAME_DIR: build/web/app)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const site = process.argv[2] ?? 'build/web/app';
const desktop = process.argv[3] ?? 'build/release/app/deflect';
const levels = 12;

function run(command, args) {
  const result = spawnSync(command, args, { encoding: 'utf8', timeout: 240_000 });
  return { status: result.status, error: result.error, output: `${result.stdout}${result.stderr}` };
}
const replayLine = (output) => output.split('\n').find((line) => line.startsWith('Replay of level ')) ?? '';

const data = mkdtempSync(join(tmpdir(), 'deflect-replays-'));
const failures = [];
try {
  const played = run(desktop, ['--headless', '--autoplay', '--levels', String(levels), '--seed', '1', '--data-dir', data]);
  if (played.status !== 0) failures.push(`the desktop game did not win its levels (status ${played.status})`);
  const codes = [...new Set(played.output.split('\n').filter((line) => line.startsWith('Replay code: '))
    .map((line) => line.slice('Replay code: '.length).trim()))];
  if (codes.length === 0) failures.push('no replay code was printed');
  for (const code of codes) {
    const own = run(desktop, ['--headless', '--replay', code]);
    const web = run(process.execPath, ['--no-experimental-fetch', join(site, 'deflect.js'), '--headless', '--replay', code]);
    const ownLine = replayLine(own.output), webLine = replayLine(web.output);
    if (own.status !== 0 || !ownLine.includes(': won;')) failures.push(`${code}: the desktop replay did not win (${ownLine})`);
    if (web.status !== 0 || webLine !== ownLine) failures.push(`${code}: desktop "${ownLine}", browser "${webLine}"`);
  }
  if (!failures.length) console.log(`${codes.length} replay codes rolled the same way on the desktop and the browser build`);
} finally {
  rmSync(data, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`FAILED:\n  ${failures.join('\n  ')}`);
  process.exit(1);
}
