// Measures the page in headless Chromium: what it loads (as served and compressed), how long
// from opening it to the drawn title screen, and how soon a typed key's echo is drawn.
//
//   scripts/web --build && node bench/web_page.mjs [--page build-web/page] [--loads 10]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import {
  keptFiles,
  launchBrowser,
  servePage,
  settledScreen,
  withoutServiceWorker,
} from '../tests/platform/web/page_driver.mjs';

const { values: options } = parseArgs({
  options: {
    page: { type: 'string', default: 'build-web/page' },
    loads: { type: 'string', default: '10' },
    keys: { type: 'string', default: '40' },
  },
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

const site = await servePage(options.page);
const { browser, close } = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  // Every load as a first visit's: from the server, not from the worker's cache.
  await withoutServiceWorker(page);

  const titleTimes = [];
  for (let load = 0; load < Number(options.loads); load += 1) {
    site.served.length = 0;
    await page.goto(`${site.url}?state=${load}`);
    await page.waitForFunction(() => window.numenhold?.shown.titleDrawnAt !== null, { timeout: 10000 });
    titleTimes.push(await page.evaluate(() => window.numenhold.shown.titleDrawnAt));
  }

  // What one load fetched, each file compressed on its own as a static host would send it.
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const { body } of site.served) {
    raw += body.length;
    gzip += gzipSync(body, { level: 9 }).length;
    brotli += brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
    }).length;
  }

  // The echo: from the key's event to the widget's drawing of it, in time and in frames.
  await settledScreen(page);
  await page.evaluate(() => {
    const probe = { frames: 0, pressedAt: null, pressedFrame: 0, echoes: [] };
    const countFrames = () => {
      probe.frames += 1;
      requestAnimationFrame(countFrames);
    };
    requestAnimationFrame(countFrames);
    // Only a digit is echoed; the Escape that clears the answer between lots also draws, but
    // that drawing is no echo and must not be counted as one.
    document.addEventListener('keydown', (event) => {
      if (!/^[0-9]$/.test(event.key)) {
        return;
      }
      probe.pressedAt = performance.now();
      probe.pressedFrame = probe.frames;
    }, true);
    window.numenhold.term.onRender(() => {
      if (probe.pressedAt !== null) {
        probe.echoes.push({
          milliseconds: performance.now() - probe.pressedAt,
          frames: probe.frames - probe.pressedFrame,
        });
        probe.pressedAt = null;
      }
    });
    window.echoProbe = probe;
  });
  for (let key = 0; key < Number(options.keys); key += 1) {
    await page.keyboard.type(String(key % 10));
    await page.waitForFunction((count) => window.echoProbe.echoes.length === count, {}, key + 1);
    if (key % 10 === 9) {
      await page.keyboard.press('Escape');
      await settledScreen(page);
    }
  }
  const echoes = await page.evaluate(() => window.echoProbe.echoes);
  const frameTime = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (now) => {
      times.push(now);
      if (times.length < 61) {
        requestAnimationFrame(tick);
      } else {
        resolve((times[60] - times[0]) / 60);
      }
    };
    requestAnimationFrame(tick);
  }));

  console.log(`files loaded: ${site.served.map((file) => file.path).join(' ')}`);
  console.log(`page size: ${kib(raw)}, gzip ${kib(gzip)}, brotli ${kib(brotli)}`);
  // A first visit fetches as well whatever the page does not load but the service worker keeps.
  const kept = keptFiles(options.page).map((name) => readFileSync(join(options.page, name)));
  const keptRaw = kept.reduce((sum, body) => sum + body.length, 0);
  const keptGzip = kept.reduce((sum, body) => sum + gzipSync(body, { level: 9 }).length, 0);
  console.log(`kept for offline play (${kept.length} files): ${kib(keptRaw)}, ` +
    `gzip ${kib(keptGzip)}`);
  console.log(`to the drawn title screen: median ${median(titleTimes).toFixed(0)} ms, ` +
    `slowest ${Math.max(...titleTimes).toFixed(0)} ms over ${titleTimes.length} loads`);
  const milliseconds = echoes.map((echo) => echo.milliseconds);
  console.log(`key to drawn echo: median ${median(milliseconds).toFixed(1)} ms, slowest ` +
    `${Math.max(...milliseconds).toFixed(1)} ms over ${echoes.length} keys; frame ` +
    `${frameTime.toFixed(1)} ms; frames begun before the echo was drawn: at most ` +
    `${Math.max(...echoes.map((echo) => echo.frames))}`);
} finally {
  await close();
  site.close();
}
