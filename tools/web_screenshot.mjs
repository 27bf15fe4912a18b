// Takes the README's pictures of the page: a game a few answers in, the status screen and the
// main menu with the on-screen keys, in a desktop window and on a phone (390 x 844) held upright
// and sideways (as a phone shows it, two device pixels to a CSS pixel).
//
//   scripts/web --build && node tools/web_screenshot.mjs [FOLDER, doc by default]
//     FOLDER/web-page.png, FOLDER/web-page-phone.png, FOLDER/web-page-phone-sideways.png
import { join } from 'node:path';
import { launchBrowser, servePage, settledScreen } from '../tests/platform/web/page_driver.mjs';

const folder = process.argv[2] ?? 'doc';
const kPictures = [
  { file: 'web-page.png', viewport: { width: 860, height: 620 } },
  {
    file: 'web-page-phone.png',
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  },
  {
    file: 'web-page-phone-sideways.png',
    viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  },
];

const site = await servePage('build-web/page');
const { browser, close } = await launchBrowser();
try {
  for (const { file, viewport } of kPictures) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(`${site.url}?state=20261224`);
    for (const answer of ['', '', '', '2', '1', '150', '2', '1', '', '1', '']) {
      await page.keyboard.type(answer);
      await page.keyboard.press('Enter');
      await settledScreen(page);
    }
    await page.keyboard.type('3');
    await settledScreen(page);
    await page.screenshot({ path: join(folder, file) });
    await page.close();
  }
} finally {
  await close();
  site.close();
}
