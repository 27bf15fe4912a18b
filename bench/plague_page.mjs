// Runs the plague benchmarks in headless Chromium, as the page runs the game: the hunt for slow
// plague turns and the plague times, built for a browser into build-web/bench-page/, loaded by a
// page served on 127.0.0.1 and run on its main thread with the arguments given here. What they
// print comes out here as they print it, and their exit status is this script's.
//
//   scripts/web --build && node bench/plague_page.mjs hunt --states 3000 --seed 1 --slowest 10
//   node bench/plague_page.mjs times 5
//   node bench/plague_page.mjs --folder other/bench-page hunt ...
//
// The programs time their turns with the standard clock, which in a browser is performance.now.
// The page is served cross-origin isolated, where Chromium gives that clock in steps of 5 µs
// instead of 100 µs; the code runs no differently.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { launchBrowser } from '../tests/platform/web/page_driver.mjs';

const kPrograms = {
  hunt: 'numenhold-plague-hunt',
  times: 'numenhold-plague-times',
};

const kPage = '<!doctype html><meta charset="utf-8"><title>Numenhold plague benchmarks</title>';

function usage() {
  console.error('usage: node bench/plague_page.mjs [--folder build-web/bench-page] ' +
    'hunt|times [their arguments]');
  process.exit(2);
}

function commandLine(words) {
  let folder = 'build-web/bench-page';
  if (words[0] === '--folder') {
    folder = words[1];
    words = words.slice(2);
  }
  const program = kPrograms[words[0]];
  if (!folder || !program) {
    usage();
  }
  return { folder, program, args: words.slice(1) };
}

// The empty page at the top and the program's script and WebAssembly beside it, and nothing
// else: the headers that make the page cross-origin isolated, and the types that let Chromium
// compile the WebAssembly while it arrives, as it does the game's.
async function serveBenchmark(folder, program) {
  const besidePage = (name, type) => ({ type, body: readFileSync(join(folder, name)) });
  const files = {
    '/': { type: 'text/html; charset=utf-8', body: kPage },
    [`/${program}.js`]: besidePage(`${program}.js`, 'text/javascript'),
    [`/${program}.wasm`]: besidePage(`${program}.wasm`, 'application/wasm'),
  };
  const server = createServer((request, response) => {
    const file = files[new URL(request.url, 'http://127.0.0.1').pathname];
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': file.type,
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-store',
    });
    response.end(file.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

// Starts the program in the page and resolves with its exit status. The page is told only to
// start it: the program then runs to its end in one go, as long as it takes, and reports each
// line and its end through the functions exposed to the page.
async function runInPage(page, url, program, args) {
  let exited;
  const ended = new Promise((resolve, reject) => {
    exited = resolve;
    page.on('pageerror', (error) => reject(new Error(`the page threw: ${error.stack ?? error}`)));
  });
  await page.exposeFunction('benchmarkExit', (status) => exited(status));
  await page.exposeFunction('benchmarkPrint', (line) => process.stdout.write(`${line}\n`));
  await page.exposeFunction('benchmarkPrintError', (line) => process.stderr.write(`${line}\n`));
  await page.goto(url);
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  if (!isolated) {
    process.stderr.write('the page is not cross-origin isolated: its clock has steps of 100 µs\n');
  }
  await page.evaluate((script, programArgs) => {
    import(script)
      .then(({ default: createProgram }) => createProgram({
        arguments: programArgs,
        print: window.benchmarkPrint,
        printErr: window.benchmarkPrintError,
        onExit: window.benchmarkExit,
      }))
      .catch((error) => {
        window.benchmarkPrintError(`${error.stack ?? error}`);
        window.benchmarkExit(1);
      });
  }, `./${program}.js`, args);
  return ended;
}

const { folder, program, args } = commandLine(process.argv.slice(2));
const site = await serveBenchmark(folder, program);
const { browser, close } = await launchBrowser();
try {
  const page = await browser.newPage();
  process.stderr.write(`${program} ${args.join(' ')} in ${await browser.version()}\n`);
  process.exitCode = await runInPage(page, site.url, program, args);
} finally {
  await close();
  site.close();
}
