// Debian's Chromium as a phone, for the browser test and the page-load
// benchmark: a 390 x 844 CSS-pixel viewport at device scale 3 with touch, a
// fresh profile of its own, headless, no background traffic.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// Chromium from DEFLECT_CHROMIUM, else the first one on PATH.
export function FindChromium() {
  if (process.env.DEFLECT_CHROMIUM) return process.env.DEFLECT_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* next */ }
    }
  }
  throw new Error('No chromium on PATH; install Debian\'s chromium (./dev test does) or set DEFLECT_CHROMIUM.');
}

// Resolves to { context, close }; close() also removes the profile.
export async function LaunchPhone() {
  const profile = mkdtempSync(join(tmpdir(), 'deflect-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: FindChromium(),
    headless: true,
    // WebGL2 on the CPU (no GPU here); no calls home.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
