// Whether two builds of the site look the same to a player: each is loaded
// in Debian's Chromium as a phone (390 x 844, device scale 3), and the same
// moments are photographed: level 1 in Building, level 2 in Building with the
// settings panel open, and the result screen after level 2 is won by touch.
// Prints, for each moment, the share of pixels that differ and the mean
// difference (0-255 over RGB), and writes the pictures to OUT_DIR. Use it
// after changing how the browser's copy of the assets is made (fonts,
// images, meshes) or the build's options.
//
//   node bench/web/same_pictures.mjs SITE_A SITE_B [OUT_DIR]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { LaunchPhone } from '../../web/phone_browser.mjs';
import { Serve } from '../../web/serve.mjs';
import { DecodePng, Player } from '../../web/tests/page_player.mjs';

const [siteA, siteB, out = 'build/same-pictures'] = process.argv.slice(2);
if (!siteA || !siteB) {
  console.error('usage: node bench/web/same_pictures.mjs SITE_A SITE_B [OUT_DIR]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

async function Pictures(site) {
  const server = await Serve(site, 0);
  const { context, close } = await LaunchPhone();
  const shots = {};
  try {
    const page = context.pages()[0] ?? await context.newPage();
    const player = Player(page);
    const shoot = async (name) => {
      for (let i = 0; i < 10; ++i) await player.frames();
      shots[name] = await page.screenshot({ scale: 'css' });
    };
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await player.waitFor('level 1', "s.state === 'Building' && s.level === 1 && !!s.drag");
    await shoot('level1-building');
    await player.playLevel();
    await player.touch('touchStart', 195, 700);
    await player.touch('touchEnd', 195, 700);
    await page.reload();
    let s = await player.waitFor('level 2', "s.state === 'Building' && s.level === 2 && !!s.drag && !!s.gear");
    await shoot('level2-building');
    await player.touch('touchStart', ...s.gear);
    await player.touch('touchEnd', ...s.gear);
    await player.waitFor('the settings panel', '!!s.musicSwitch');
    await shoot('level2-settings');
    await player.touch('touchStart', ...s.gear);
    await player.touch('touchEnd', ...s.gear);
    await player.waitFor('the board again', "s.state === 'Building' && !s.musicSwitch");
    s = await player.playLevel();
    await shoot('level2-result');
  } finally {
    await close();
    server.close();
  }
  return shots;
}

const a = await Pictures(siteA), b = await Pictures(siteB);
for (const name of Object.keys(a)) {
  writeFileSync(join(out, `${name}-a.png`), a[name]);
  writeFileSync(join(out, `${name}-b.png`), b[name]);
  const pa = DecodePng(a[name]), pb = DecodePng(b[name]);
  let differ = 0, sum = 0;
  for (let i = 0; i < pa.width * pa.height; ++i) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d += Math.abs(pa.pixels[i * pa.channels + c] - pb.pixels[i * pb.channels + c]);
    if (d) ++differ;
    sum += d / 3;
  }
  const n = pa.width * pa.height;
  console.log(`${name}: ${(100 * differ / n).toFixed(2)}% of pixels differ, mean difference ${(sum / n).toFixed(3)}`);
}
