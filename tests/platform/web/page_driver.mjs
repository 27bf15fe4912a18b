// Drives the game's page in headless Chromium for the browser tests and the measurements: a
// static server for the built page on 127.0.0.1, Debian's chromium found on PATH (or in
// NUMENHOLD_CHROMIUM), and the replay tool's screens to compare with.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

export const kRows = 25;

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the folder on 127.0.0.1 at a free port. Every file it hands out is recorded, so that
// a measurement can add up what the page loaded.
export async function servePage(folder) {
  const served = [];
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = normalize(join(folder, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(folder))) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      served.push({ path, body });
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    // Kept-alive connections too: after this the browser reaches nothing at this address.
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

// The files the page's service worker keeps for playing offline, as names in the page's folder,
// the worker's own among them: what a first visit fetches in all.
export function keptFiles(folder) {
  const worker = readFileSync(join(folder, 'service-worker.js'), 'utf8');
  const list = /^const kFiles = (\[.*\]);$/m.exec(worker);
  if (!list) {
    throw new Error(`${folder}/service-worker.js lists no files`);
  }
  return ['service-worker.js',
    ...JSON.parse(list[1]).map((file) => (file === './' ? 'index.html' : file))];
}

// The page without its service worker, as a browser that has none runs it: for measuring what
// the page itself loads, which the worker would otherwise answer from its cache on later loads,
// and add its own fetches of every file to on the first.
export async function withoutServiceWorker(page) {
  await page.evaluateOnNewDocument(() => {
    delete Navigator.prototype.serviceWorker;
  });
}

export function findChromium() {
  if (process.env.NUMENHOLD_CHROMIUM) {
    return process.env.NUMENHOLD_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
      const candidate = join(dir, name);
      try {
        if (statSync(candidate).isFile()) {
          return candidate;
        }
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('No chromium on PATH (install Debian\'s chromium, or set NUMENHOLD_CHROMIUM)');
}

// Headless Chromium with a fresh profile that makes no connections of its own.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'numenhold-chromium-'));
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    // Containers often have a small /dev/shm.
    '--disable-dev-shm-usage',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
  });
  browser.on('targetcreated', async (target) => {
    const page = await target.page();
    if (page) {
      watchForErrors(page);
    }
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// What a page threw or logged as an error: a page that fails is seen at the next wait for its
// screen, with the page's own message, instead of as a wait that runs out.
const pageFailures = new WeakMap();

function watchForErrors(page) {
  let fail;
  const failure = new Promise((resolve, reject) => {
    fail = reject;
  });
  failure.catch(() => {});
  // The page's own stack says where it failed; the driver's would only say who listened.
  const failWith = (text) => {
    const error = new Error(text);
    error.stack = text;
    fail(error);
  };
  page.on('pageerror', (error) => failWith(`the page threw: ${error.stack ?? error}`));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      const { url, lineNumber } = message.location();
      failWith(`the page logged an error: ${message.text()}${url ? ` (${url}:${lineNumber})` : ''}`);
    }
  });
  pageFailures.set(page, failure);
}

// The bytes the widget sends for a key (cursor keys in their normal mode, which the game keeps).
const kKeyBytes = {
  Enter: '\r',
  Backspace: '\x7f',
  Escape: '\x1b',
  ArrowLeft: '\x1b[D',
  ArrowUp: '\x1b[A',
  F1: '\x1bOP',
};

export function keyBytes(keys) {
  return keys.map((key) => kKeyBytes[key] ?? key).join('');
}

// The replay tool's blocks for a seed (['--state', S] or ['--ticks', T]) and key bytes:
// { kind, question, row, column, rows } each.
export function replayBlocks(replayTool, seed, bytes) {
  const run = spawnSync(replayTool, seed, { input: Buffer.from(bytes, 'latin1') });
  if (run.status !== 0) {
    throw new Error(`${replayTool} failed: ${run.stderr}`);
  }
  const lines = run.stdout.toString('latin1').split('\n');
  const blocks = [];
  for (let at = 0; at + kRows < lines.length; at += kRows + 1) {
    const header = lines[at].split(' ');
    blocks.push({
      kind: header[1],
      question: header[1] === 'input' ? Number(header[2]) : null,
      row: Number(header.at(-2)),
      column: Number(header.at(-1)),
      rows: lines.slice(at + 1, at + 1 + kRows),
    });
  }
  return blocks;
}

// Waits until the game waits for a key with the widget up to date, then returns what the
// widget shows.
export async function settledScreen(page) {
  const settled = page.waitForFunction(() => window.numenhold && window.numenhold.idle(), {
    timeout: 15000,
    polling: 'raf',
  });
  await Promise.race([settled, pageFailures.get(page) ?? settled]);
  return page.evaluate(() => ({
    questions: window.numenhold.shown.questions,
    ended: window.numenhold.shown.ended,
    rows: window.numenhold.rows(),
    cursor: window.numenhold.cursor(),
  }));
}

// Differences between the widget's screen and a replay block, row by row; empty when equal.
export function screenDifferences(shown, block) {
  const problems = [];
  for (let row = 0; row < kRows; row += 1) {
    if (shown.rows[row] !== block.rows[row]) {
      problems.push(`row ${row + 1}: page ${JSON.stringify(shown.rows[row])}, ` +
        `replay ${JSON.stringify(block.rows[row])}`);
    }
  }
  // In the console's line-full state the replay tool says column 0; the widget's cursor then
  // stands in the last column.
  const column = block.column === 0 ? 80 : block.column;
  if (shown.cursor.row !== block.row || shown.cursor.column !== column) {
    problems.push(`cursor: page ${shown.cursor.row} ${shown.cursor.column}, ` +
      `replay ${block.row} ${block.column}`);
  }
  if (block.kind === 'input' && shown.questions !== block.question) {
    problems.push(`question: page ${shown.questions}, replay ${block.question}`);
  }
  if ((block.kind === 'end') !== shown.ended) {
    problems.push(`ended: page ${shown.ended}, replay ${block.kind}`);
  }
  return problems;
}

