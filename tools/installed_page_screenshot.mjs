// Takes the picture of the page installed as an app: Debian's chromium, with a window on a
// virtual X display, installs the page served from this machine and opens it in its own window
// (the standalone display its manifest asks for, no browser bar), and a game a few answers in
// is taken as the window shows it, title bar and all.
//
//   scripts/web --build && node tools/installed_page_screenshot.mjs [FOLDER, doc by default]
//     FOLDER/web-page-installed.png
//
// It needs Chromium and a virtual display (scripts/ensure-deps browser screenshots) and the
// browser tests' puppeteer-core (scripts/npm-deps test), but no display of the machine's own:
// the virtual one is the script's.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import puppeteer from 'puppeteer-core';
import { findChromium, settledScreen } from '../tests/platform/web/page_driver.mjs';
import { captureWindow, findWindow, startVirtualDisplay } from './virtual_display.mjs';

const folder = process.argv[2] ?? 'doc';
const kFile = 'web-page-installed.png';
// The window's outer size: the desktop picture's 860 x 620 page and the app's title bar.
const kWindow = { width: 860, height: 656 };
const kAnswers = ['', '', '', '2', '1', '150', '2', '1', '', '1', ''];

const display = await startVirtualDisplay();
const site = await servePage('build-web/page', display.env);
const profile = mkdtempSync(join(tmpdir(), 'numenhold-app-'));
let browser;
try {
  browser = await launchWithWindows(profile, display.env);
  const { manifestId, tab } = await installPage(browser, site.url);
  const app = await launchApp(browser, manifestId, `${site.url}?state=20261224`);
  // The browser's own window goes: the app's is the only one left, as after an install.
  await tab.close();
  await playInto(app);
  // The app's title bar shows the site's address for a moment after the launch.
  await sleep(8000);
  // An installed app's windows are of their own class, crx_ and the app's id.
  const window = await findWindow(display.env, '--classname', '^crx_');
  captureWindow(display.env, window, join(folder, kFile));
} finally {
  await browser?.close();
  rmSync(profile, { recursive: true, force: true });
  site.close();
  display.close();
}

// The page as scripts/web serves it (tools/serve_page.py, the page's policy in a header too),
// at a free port: resolves to its address once it listens.
async function servePage(page, env) {
  const server = spawn('python3', ['tools/serve_page.py', page, '0'], {
    env,
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (bytes) => {
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(bytes));
      if (address) {
        resolve(address[0]);
      }
    });
    server.on('exit', (status) => reject(new Error(`serve_page.py ended with status ${status}`)));
  });
  return { url, close: () => server.kill() };
}

// Chromium with windows, on the virtual display, with a fresh profile that makes no connections
// of its own. The protocol goes through a pipe: Chromium offers its PWA domain on no other way.
// Without --enable-automation, no bar tells that software drives the browser.
async function launchWithWindows(userDataDir, env) {
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--password-store=basic',
    '--disable-dev-shm-usage',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: false,
    pipe: true,
    userDataDir,
    env,
    args,
    ignoreDefaultArgs: ['--enable-automation'],
    defaultViewport: null,
  });
}

// Loads the page in a tab, as a visitor does, until its service worker has taken it (what makes
// it playable offline), asks Chromium whether it can be installed and installs it: resolves to
// the app's manifest id and the tab.
async function installPage(browser, url) {
  const [tab] = await browser.pages();
  await tab.goto(url);
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  const session = await tab.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length > 0) {
    throw new Error(`the page cannot be installed: ${JSON.stringify(installabilityErrors)}`);
  }
  const { appId } = await session.send('Page.getAppId');
  const chromium = await browser.target().createCDPSession();
  await chromium.send('PWA.install', { manifestId: appId, installUrlOrBundleUrl: url });
  // Installed through the protocol, the app opens in a tab until told otherwise; the install
  // dialog's own choice is its own window.
  await chromium.send('PWA.changeAppUserSettings', {
    manifestId: appId,
    displayMode: 'standalone',
  });
  return { manifestId: appId, tab };
}

// Opens the installed app in its own window, of the picture's size, and goes to the address
// (in the app's scope, so in the same window): resolves to the window's page.
async function launchApp(browser, manifestId, url) {
  const chromium = await browser.target().createCDPSession();
  const before = new Set(browser.targets());
  await chromium.send('PWA.launch', { manifestId });
  const target = await browser.waitForTarget((t) => t.type() === 'page' && !before.has(t));
  const app = await target.page();
  await app.goto(url);
  const session = await app.createCDPSession();
  const { windowId } = await session.send('Browser.getWindowForTarget');
  await session.send('Browser.setWindowBounds', {
    windowId,
    bounds: { left: 0, top: 0, ...kWindow },
  });
  // What the page itself sees: its own window, not a tab.
  if (!(await app.evaluate(() => matchMedia('(display-mode: standalone)').matches))) {
    throw new Error('the installed page opened in a browser tab, not in a window of its own');
  }
  return app;
}

// The answers of the desktop picture: a game a few answers in, at its status screen with the
// main menu's question half answered.
async function playInto(app) {
  await settledScreen(app);
  for (const answer of kAnswers) {
    await app.keyboard.type(answer);
    await app.keyboard.press('Enter');
    await settledScreen(app);
  }
  await app.keyboard.type('3');
  await settledScreen(app);
}
