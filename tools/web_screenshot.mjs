// Takes the README's picture of the page: a game a few answers in, the status screen and the
// main menu, with the on-screen keys below.
//
//   scripts/web --build && node tools/web_screenshot.mjs doc/web-page.png
import { launchBrowser, servePage, settledScreen } from '../tests/platform/web/page_driver.mjs';

const output = process.argv[2] ?? 'doc/web-page.png';
const site = await servePage('build-web/page');
const { browser, close } = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 860, height: 620 });
  await page.goto(`${site.url}?state=20261224`);
  for (const answer of ['', '', '', '2', '1', '150', '2', '1', '', '1', '']) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
    await settledScreen(page);
  }
  await page.keyboard.type('3');
  await settledScreen(page);
  await page.screenshot({ path: output });
} finally {
  await close();
  site.close();
}
