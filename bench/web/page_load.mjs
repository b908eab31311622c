// Page-load benchmark of the browser build, beside a bare emscripten WebGL2
// program built in the same run (build/web/app/bare.html), as a slow phone
// sees them: headless Chromium as a 390 x 844 phone at device scale 3, a
// fresh profile for every load (cold cache), DevTools' "Fast 3G" network
// (562.5 ms round trip, 1.44 Mb/s down, 675 kb/s up) and 4x CPU throttling.
// Each page is served by the project's server (serve.mjs) and by Debian's
// nginx with the shipped rules (both sending the precompressed files).
//
// It prints, per page and server, the median of RUNS loads: bytes on the
// wire by the first frame (the bodies of what the page had asked for by
// then, as the browser counts them) and for the whole first visit (every
// response body the server sent for the load: the music fetched after the
// first frame and the service worker's copies included), the time from navigation
// to the first drawn frame, and for the game to the Building phase. Then the
// game's rolling frame rate under the same CPU throttling (level 1 played by
// touch, frames counted while the ball rolls, with the scene scale it ended
// on, how many of those frames drew the scene's and the interface's canvas,
// and the CPU time all of the browser's processes took per frame, the
// software GPU's threads included: a figure the machine's load does not
// change much) in turns with the bare page's at the same resolution, RUNS
// times each (at least 5), and their medians.
//
//   node bench/web/page_load.mjs [SITE_DIR] [BARE_DIR] [RUNS]
// (RUNS 0: the frame rates alone)
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { LaunchPhone } from '../../web/phone_browser.mjs';
import { Serve } from '../../web/serve.mjs';
import { NginxRules } from '../../web/site_rules.mjs';
import { StartNginx } from '../../web/tests/nginx.mjs';
import { Player } from '../../web/tests/page_player.mjs';

const [site = 'build-web', bareBuild = 'build/web/app', runs = '5'] = process.argv.slice(2);
const kFast3g = { offline: false, latency: 562.5, downloadThroughput: (1.6 * 1024 * 1024 / 8) * 0.9,
                  uploadThroughput: (750 * 1024 / 8) * 0.9 };
const kCpuSlowdown = 4;

// The bare program as a site of its own, precompressed like the game's.
const bare = mkdtempSync(join(tmpdir(), 'deflect-bare-'));
for (const name of readdirSync(bareBuild).filter((n) => /^bare(\.html|_webgl2\.(js|wasm))$/.test(n))) {
  copyFileSync(join(bareBuild, name), join(bare, name));
}
for (const name of readdirSync(bare)) {
  const bytes = readFileSync(join(bare, name));
  writeFileSync(join(bare, `${name}.br`), brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  writeFileSync(join(bare, `${name}.gz`), gzipSync(bytes, { level: 9 }));
}
writeFileSync(`${bare}.nginx.conf`, NginxRules());

// CPU milliseconds used so far by this process's children (the browser and
// every process it started), from /proc.
function BrowserCpuMs() {
  const parents = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone */ }
  }
  let total = 0;
  for (const [pid, used] of ticks) {
    let p = pid;
    while (p && p !== process.pid) p = parents.get(p);
    if (p === process.pid) total += used;
  }
  return (1000 * total) / kTicksPerSecond;
}
const kTicksPerSecond = 100;

async function Throttled(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kFast3g);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kCpuSlowdown });
  return cdp;
}

async function Load({ origin, sent }, path, game) {
  const { context, close } = await LaunchPhone();
  const before = sent();
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await Throttled(context, page);
    await page.goto(`${origin}/${path}`, { timeout: 180_000 });
    await page.waitForFunction(() => window.deflect && window.deflect.firstFrameAt > 0, null, { timeout: 180_000, polling: 100 });
    const firstFrame = await page.evaluate(() => window.deflect.firstFrameAt);
    // What the page had fetched by its first frame, as the browser counts it
    // (the server's count runs ahead of a throttled browser).
    const wireAtFirstFrame = await page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource').filter((e) => e.startTime < deflect.firstFrameAt))
      .reduce((total, e) => total + e.encodedBodySize, 0));
    let building = null;
    if (game) {
      await page.waitForFunction(() => window.deflect.started &&
        JSON.parse(Module.UTF8ToString(Module._deflect_page_state())).state === 'Building', null, { timeout: 180_000, polling: 100 });
      building = await page.evaluate(() => performance.now());
      // The service worker's copies for offline play belong to the first visit too.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 180_000, polling: 100 });
    }
    if (game) {
      // The music the page fetches after the first frame belongs to the first visit as well.
      await page.waitForFunction(() => deflect.lateSounds.arrived + deflect.lateSounds.failed === deflect.files.late.length,
                                 null, { timeout: 180_000, polling: 100 });
    }
    return { firstFrame, building, wire: sent() - before, wireAtFirstFrame };
  } finally {
    await close();
  }
}

// The bare page's frames per second under the same throttling: the most that
// this browser's software WebGL gives a full-size canvas that is only cleared.
async function BareRate(origin, slowdown = kCpuSlowdown) {
  const { context, close } = await LaunchPhone();
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(`${origin}/bare.html`);
    await page.waitForFunction(() => window.deflect.firstFrameAt > 0 && Module.frames > 10, null, { timeout: 60_000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    const cpu = BrowserCpuMs();
    const { fps, frames } = await page.evaluate(() => new Promise((done) => {
      const frames = Module.frames, at = performance.now();
      setTimeout(() => done({ fps: (1000 * (Module.frames - frames)) / (performance.now() - at), frames: Module.frames - frames }), 4000);
    }));
    return { fps, cpuPerFrame: (BrowserCpuMs() - cpu) / Math.max(frames, 1) };
  } finally {
    await close();
  }
}

// Level 1 by touch under CPU throttling; frames per second while the ball rolls.
async function RollingRate(origin, slowdown = kCpuSlowdown) {
  const { context, close } = await LaunchPhone();
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(`${origin}/`);
    const player = Player(page);
    await player.waitFor('the Building phase', "s.state === 'Building'");
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    // Watch the game's phase from inside the page, so that the watching costs little.
    await page.evaluate(() => {
      window.deflectRolling = null;
      const watch = () => {
        const s = JSON.parse(Module.UTF8ToString(Module._deflect_page_state()));
        const now = performance.now();
        const r = window.deflectRolling;
        if (s.state === 'Game' && !r) {
          window.deflectRolling = { frames: s.frames, at: now, sceneFrames: s.sceneFrames, interfaceFrames: s.interfaceFrames };
        }
        if (s.state === 'Finish' && r && !r.done) {
          Object.assign(r, { done: true, fps: (1000 * (s.frames - r.frames)) / (now - r.at), seconds: (now - r.at) / 1000,
                             scale: s.sceneScale, msaa: s.sceneMultisampled, sceneDrawn: s.sceneFrames - r.sceneFrames,
                             interfaceDrawn: s.interfaceFrames - r.interfaceFrames, frames: s.frames - r.frames });
        }
        if (!window.deflectRolling || !window.deflectRolling.done) setTimeout(watch, 100);
      };
      watch();
    });
    // The browser's CPU over the roll, as near its start and end as a poll sees them.
    const playing = player.playLevel();
    let cpu = null;
    for (let r = null; !r || !r.done; await new Promise((wake) => setTimeout(wake, 25))) {
      r = await page.evaluate(() => window.deflectRolling);
      if (r && !cpu) cpu = { ms: BrowserCpuMs(), at: performance.now() };
      if (r && r.done) cpu = { perSecond: (BrowserCpuMs() - cpu.ms) / ((performance.now() - cpu.at) / 1000) };
    }
    await playing;
    const rolling = await page.evaluate(() => window.deflectRolling);
    return { ...rolling, cpuPerFrame: cpu.perSecond / rolling.fps };
  } finally {
    await close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
const ms = (n) => `${(n / 1000).toFixed(2)} s`;
// Each server with the bytes of response bodies it has sent so far.
async function Own(dir) {
  let sent = 0;
  const server = await Serve(dir, 0, (request, response) => {
    const write = response.write.bind(response);
    response.write = (chunk, ...rest) => {
      sent += chunk.length;
      return write(chunk, ...rest);
    };
  });
  return { server, origin: `http://127.0.0.1:${server.address().port}`, sent: () => sent, stop: async () => server.close() };
}
async function Nginx(dir) {
  const nginx = await StartNginx(dir, `${resolve(dir).replace(/\/+$/, '')}.nginx.conf`);
  // The access log's body bytes (the field after the status).
  const sent = () => readFileSync(nginx.log(), 'utf8').split('\n')
    .reduce((total, line) => total + Number(line.match(/" \d{3} (\d+) /)?.[1] ?? 0), 0);
  return { origin: nginx.origin, sent, stop: nginx.stop };
}
const ownGame = await Own(site), ownBare = await Own(bare);
const nginxGame = await Nginx(site), nginxBare = await Nginx(bare);
const servers = [['serve.mjs', ownGame, ownBare], ['nginx', nginxGame, nginxBare]];
const rows = [];
try {
  for (const [server, gameOrigin, bareOrigin] of servers) {
    const game = [], yardstick = [];
    for (let i = 0; i < Number(runs); ++i) {
      game.push(await Load(gameOrigin, '', true));
      yardstick.push(await Load(bareOrigin, 'bare.html', false));
    }
    for (const [name, loads] of Number(runs) === 0 ? [] : [['game', game], ['bare WebGL2', yardstick]]) {
      rows.push({ server, name, wire: median(loads.map((l) => l.wire)), wireAtFirstFrame: median(loads.map((l) => l.wireAtFirstFrame)),
                  firstFrame: median(loads.map((l) => l.firstFrame)),
                  building: loads[0].building === null ? null : median(loads.map((l) => l.building)),
                  all: loads.map((l) => (l.firstFrame / 1000).toFixed(1)).join(' ') });
    }
  }
  if (rows.length) console.log(`\nmedian of ${runs} cold loads, Fast 3G + ${kCpuSlowdown}x CPU, 390x844 at device scale 3`);
  if (rows.length) console.log(`${'server'.padEnd(10)} ${'page'.padEnd(12)} ${'by 1st frame'.padStart(12)} ${'whole visit'.padStart(12)} ${'first frame'.padStart(12)} ${'Building'.padStart(10)}   (first frames)`);
  for (const r of rows) {
    console.log(`${r.server.padEnd(10)} ${r.name.padEnd(12)} ${kb(r.wireAtFirstFrame).padStart(12)} ${kb(r.wire).padStart(12)} ${ms(r.firstFrame).padStart(12)} ${(r.building === null ? '-' : ms(r.building)).padStart(10)}   (${r.all})`);
  }
  // The rolling frame rate, beside the bare page's, in turns: the median of RUNS each (3 when RUNS is 0).
  const rollingRuns = Math.max(Number(runs), 5), game = [], yardstick = [];
  for (let i = 0; i < rollingRuns; ++i) {
    const rolling = await RollingRate(ownGame.origin);
    game.push(rolling);
    yardstick.push(await BareRate(ownBare.origin));
    console.log(`rolling (level 1, ${kCpuSlowdown}x CPU): ${rolling.fps.toFixed(1)} frames per second over ${rolling.seconds.toFixed(1)} s,` +
                ` scene scale ${rolling.scale} ${rolling.msaa ? 'with' : 'without'} multisampling at the end,` +
                ` ${rolling.sceneDrawn} scene and ${rolling.interfaceDrawn} interface redraws in ${rolling.frames} frames,` +
                ` browser CPU ${rolling.cpuPerFrame.toFixed(1)} ms a frame;` +
                ` bare WebGL2 page ${yardstick[i].fps.toFixed(1)} frames per second, ${yardstick[i].cpuPerFrame.toFixed(1)} ms a frame`);
  }
  console.log(`rolling, median of ${rollingRuns}: game ${median(game.map((r) => r.fps)).toFixed(1)} fps` +
              ` (${median(game.map((r) => r.cpuPerFrame)).toFixed(1)} ms of browser CPU a frame),` +
              ` bare WebGL2 page ${median(yardstick.map((r) => r.fps)).toFixed(1)} fps` +
              ` (${median(yardstick.map((r) => r.cpuPerFrame)).toFixed(1)} ms a frame) (${kCpuSlowdown}x CPU)`);
} finally {
  for (const server of [ownGame, ownBare, nginxGame, nginxBare]) await server.stop();
  rmSync(bare, { recursive: true, force: true });
  rmSync(`${bare}.nginx.conf`, { force: true });
}
