// A player of the game's page, for the browser tests: reads the game's state
// (Module._deflect_page_state), waits on it, and plays by touch through a
// raw DevTools connection (Input.dispatchTouchEvent), as a finger would.
// Every wait is on the page's state, never on a clock.
import assert from 'node:assert/strict';
import * as ZLIB from 'node:zlib';

const kWait = 60_000;

export function Player(page) {
  let cdp = null;
  const session = async () => (cdp ??= await page.context().newCDPSession(page));
  const state = () => page.evaluate(() => (window.deflect && window.deflect.started
    ? JSON.parse(Module.UTF8ToString(Module._deflect_page_state())) : {}));
  const waitFor = async (what, test) => {
    const handle = await page.waitForFunction((source) => {
      if (window.deflect && window.deflect.failed) return { failed: window.deflect.failed };
      if (!window.deflect || !window.deflect.started) return null;
      const s = JSON.parse(Module.UTF8ToString(Module._deflect_page_state()));
      return new Function('s', `return (${source});`)(s) ? s : null;
    }, test, { timeout: kWait, polling: 'raf' }).catch((error) => {
      throw new Error(`waiting for ${what}: ${error.message}`);
    });
    const s = await handle.jsonValue();
    if (s.failed) throw new Error(`the game stopped while waiting for ${what}: ${s.failed}`);
    return s;
  };
  // Two of the page's frames: the game has read what came before.
  const frames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const touch = async (type, x, y) => {
    await (await session()).send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await frames();
  };
  const drag = async ([x0, y0], [x1, y1]) => {
    await touch('touchStart', x0, y0);
    for (let i = 1; i <= 6; ++i) await touch('touchMove', x0 + ((x1 - x0) * i) / 6, y0 + ((y1 - y0) * i) / 6);
    await touch('touchEnd', x1, y1);
  };
  // Fills the board by touch, drags the power slider and lets go; resolves
  // to the state on the result screen.
  const playLevel = async (onPowerSelect = async () => {}) => {
    let s = await waitFor('the Building phase', "s.state === 'Building' && !!s.drag");
    for (let placed = 0; s.state === 'Building'; ++placed) {
      assert.ok(placed < 12, 'the board never filled up');
      await drag(s.drag.from, s.drag.to);
      s = await waitFor('the next panel entry or the power phase', "s.state !== 'Building' || !!s.drag");
    }
    s = await waitFor('the power slider', "s.state === 'PowerSelect' && !!s.slider");
    await onPowerSelect(s);
    const { left, top, width, height } = s.slider;
    const horizontal = width >= height;
    const centre = [left + width / 2, top + height / 2];
    await drag(centre, horizontal ? [centre[0] + width * 0.1, centre[1]] : [centre[0], centre[1] - height * 0.1]);
    return waitFor('the result screen', "s.state === 'Finish' && s.win !== undefined");
  };
  return { state, waitFor, frames, touch, drag, playLevel, session };
}

// Page visibility as a phone's tab switch gives it. Headless Chromium keeps
// every page visible whatever DevTools asks (a minimised window, a frozen
// page, another target activated: tried, no change), so the page's own view
// of it is emulated: document.hidden and visibilityState follow SetHidden,
// which raises visibilitychange as the browser does. Install before loading.
export async function EmulateVisibility(context) {
  await context.addInitScript(() => {
    let hidden = false;
    Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(Document.prototype, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    window.deflectSetHidden = (value) => {
      if (hidden === value) return;
      hidden = value;
      document.dispatchEvent(new Event('visibilitychange'));
    };
  });
}
export const SetHidden = (page, hidden) => page.evaluate((value) => window.deflectSetHidden(value), hidden);

// A PNG screenshot's pixels (8-bit RGB or RGBA, as Chromium writes them):
// { width, height, channels, pixels }.
export function DecodePng(png) {
  const { inflateSync } = ZLIB;
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0), height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'an 8-bit PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, 'an RGB or RGBA PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0, b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return { width, height, channels, pixels };
}
