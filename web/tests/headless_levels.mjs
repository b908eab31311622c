// The browser build's quick check: its deflect.js, run headless in node,
// plays and wins five levels through the real input path.
//
//   node web/tests/headless_levels.mjs GAME_DIR   (build/web/app: deflect.js and its files)
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';

const site = process.argv[2] ?? 'build/web/app';
const run = spawnSync(process.execPath,
  ['--no-experimental-fetch', join(site, 'deflect.js'), '--headless', '--autoplay', '--levels', '5', '--seed', '1'],
  { encoding: 'utf8', timeout: 240_000 });
const output = `${run.stdout}${run.stderr}`;
const wins = output.split('\n').filter((line) => line.startsWith('SendEvent: level_finish') && line.includes('result: win;'));
const errors = output.split('\n').filter((line) => line.startsWith('[Error]'));
const failures = [];
if (run.error) failures.push(`could not run: ${run.error.message}`);
if (run.status !== 0) failures.push(`exit status ${run.status}${run.signal ? ` (signal ${run.signal})` : ''}`);
if (wins.length !== 5) failures.push(`${wins.length} levels won, 5 expected`);
for (let level = 1; level <= 5; ++level)
  if (!wins.some((line) => line.includes(`level_number: ${level};`))) failures.push(`level ${level} was not won`);
if (errors.length) failures.push(`errors in the log:\n  ${errors.join('\n  ')}`);
if (failures.length) {
  console.error(output.split('\n').slice(-40).join('\n'));
  console.error(`FAILED: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('the web build won levels 1 to 5 headless in node');
