// What the page costs at rest: the main thread's busy time per second
// (DevTools' TaskDuration) over 5 s while level 2 sits in its Building phase
// untouched, beside a static page with the same viewport, and the game's frames
// in that time. Headless Chromium as a phone, no throttling.
//
//   node bench/web/page_idle.mjs [SITE_DIR]
import { LaunchPhone } from '../../web/phone_browser.mjs';
import { Serve } from '../../web/serve.mjs';
import { Player } from '../../web/tests/page_player.mjs';

const site = process.argv[2] ?? 'build-web';
const server = await Serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;

async function Busy(page, cdp, seconds) {
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  await page.waitForTimeout(seconds * 1000);
  const after = await metric();
  return (1000 * (after.TaskDuration - before.TaskDuration)) / seconds;
}

const results = [];
for (const [name, path] of [['static page', '/manifest.webmanifest'], ['game at rest', '/']]) {
  const { context, close } = await LaunchPhone();
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(`${origin}/manifest.webmanifest`);
    await page.evaluate(() => localStorage.setItem('deflect.Level', 'i:2'));
    await page.goto(`${origin}${path}`);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    let frames = null;
    if (path === '/') {
      const player = Player(page);
      await player.waitFor('level 2 at rest', "s.state === 'Building' && s.resting");
      frames = (await player.state()).frames;
    }
    const busy = await Busy(page, cdp, 5);
    if (frames !== null) frames = (await Player(page).state()).frames - frames;
    results.push(`${name.padEnd(14)} ${busy.toFixed(1).padStart(6)} ms of main-thread work per second${frames === null ? '' : `, ${frames} game frames in 5 s`}`);
  } finally {
    await close();
  }
}
server.close();
console.log(results.join('\n'));
