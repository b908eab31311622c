// Page-load benchmark of the browser build, beside a bare emscripten WebGL2
// program built in the same run (build/web/app/bare.html): what the first
// load fetches (raw, gzip -9 and brotli 11 of each file), and the time from
// navigation to the first drawn frame in headless Chromium (median of runs,
// a fresh profile each, so nothing is cached).
//
//   node bench/web/page_load.mjs [SITE_DIR] [BARE_DIR] [RUNS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { LaunchPhone } from '../../web/phone_browser.mjs';
import { Serve } from '../../web/serve.mjs';

const [site = 'build-web', bare = 'build/web/app', runs = '5'] = process.argv.slice(2);

async function Load(dir, path, waitGame) {
  const server = await Serve(dir, 0);
  const { context, close } = await LaunchPhone();
  const fetched = new Set();
  context.on('request', (request) => {
    // The page's own loads; the service worker's copy for offline play comes after the first frame.
    if (!request.serviceWorker()) fetched.add(new URL(request.url()).pathname);
  });
  const page = context.pages()[0] ?? await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/${path}`);
  await page.waitForFunction(() => window.deflect && window.deflect.firstFrameAt > 0, null, { timeout: 60000, polling: 'raf' });
  const firstFrame = await page.evaluate(() => window.deflect.firstFrameAt);
  let building = null;
  if (waitGame) {
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._deflect_page_state())).state === 'Building',
      null, { timeout: 60000, polling: 'raf' });
    building = await page.evaluate(() => performance.now());
  }
  await close();
  server.close();
  return { firstFrame, building, files: [...fetched].filter((p) => !p.endsWith('favicon.ico')) };
}

function Sizes(dir, files) {
  const rows = files.map((path) => {
    const bytes = readFileSync(join(dir, path === '/' ? 'index.html' : path.slice(1)));
    return {
      file: path, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length,
    };
  });
  const total = rows.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }), { raw: 0, gzip: 0, brotli: 0 });
  return { rows, total };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
const game = [], yardstick = [];
for (let i = 0; i < Number(runs); ++i) {
  game.push(await Load(site, '', true));
  yardstick.push(await Load(bare, 'bare.html', false));
}
for (const [name, dir, loads] of [['game page', site, game], ['bare WebGL2', bare, yardstick]]) {
  const { rows, total } = Sizes(dir, loads[0].files);
  console.log(`\n${name}: first load fetches ${rows.length} files`);
  for (const r of rows) console.log(`  ${r.file.padEnd(24)} raw ${kb(r.raw).padStart(11)}  gzip ${kb(r.gzip).padStart(10)}  brotli ${kb(r.brotli).padStart(10)}`);
  console.log(`  ${'total'.padEnd(24)} raw ${kb(total.raw).padStart(11)}  gzip ${kb(total.gzip).padStart(10)}  brotli ${kb(total.brotli).padStart(10)}`);
  console.log(`  navigation to first drawn frame: median ${median(loads.map((l) => l.firstFrame)).toFixed(0)} ms over ${loads.length} runs` +
              ` (${loads.map((l) => l.firstFrame.toFixed(0)).join(', ')})`);
  if (loads[0].building !== null)
    console.log(`  navigation to the Building phase: median ${median(loads.map((l) => l.building)).toFixed(0)} ms`);
}
