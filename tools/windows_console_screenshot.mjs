// Takes the picture of the Windows game in its console: the cross build's numenhold.exe in
// Wine's console window, on a virtual X display, a game a few answers in, typed as a player
// types them, taken as the window shows it, title bar and all.
//
//   cmake --preset windows && cmake --build --preset windows &&
//     node tools/windows_console_screenshot.mjs [FOLDER, doc by default]
//       FOLDER/windows-console.png
//
// It needs Wine and a virtual display (scripts/ensure-deps windows screenshots). The game
// plays in a Wine prefix of its own, build-windows/screenshot-prefix/, whose console is set to
// the game's 80 x 25: the tests' prefix keeps Wine's defaults. The game's generator starts from
// the clock, so the numbers differ from one picture to the next.
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { captureWindow, findWindow, startVirtualDisplay } from './virtual_display.mjs';

const folder = process.argv[2] ?? 'doc';
const kFile = 'windows-console.png';
const kGame = 'build-windows/numenhold.exe';
const kPrefix = resolve('build-windows/screenshot-prefix');
// Debian 12's wine64 puts its programs in /usr/lib/wine/ only; the wine package adds them to
// /usr/bin, as cmake/wine_run.sh finds them too.
const kWine = wineProgram('wine', 'wine64');
const kWineserver = wineProgram('wineserver', 'wineserver64');
// The desktop picture's answers, which reach the status screen and its menu whatever the seed.
const kAnswers = ['', '', '', '2', '1', '150', '2', '1', '', '1', ''];

makePrefix();
const game = installIntoPrefix(unpackedFolderName());
// Wine's programs of the steps before, which had no display, are gone before the game starts:
// Wine would take their desktop, without windows, for the console too.
execFileSync(kWineserver, ['--wait'], { env: { ...process.env, ...wineEnvironment() } });
const display = await startVirtualDisplay();
const wine = { ...display.env, ...wineEnvironment() };
try {
  spawn(kWine, ['wineconsole', game], { env: wine, stdio: 'ignore' });
  const window = await findWindow(wine, '--name', 'numenhold\\.exe$');
  // The console shows its window before the game has drawn its title.
  await sleep(3000);
  xdotool(wine, 'windowactivate', '--sync', window);
  for (const answer of kAnswers) {
    typeKeys(wine, answer);
    xdotool(wine, 'key', 'Return');
    await sleep(700);
  }
  typeKeys(wine, '3');
  await sleep(1000);
  captureWindow(wine, window, join(folder, kFile));
} finally {
  // Ends the game and Wine's own processes, of this prefix only.
  spawn(kWineserver, ['-k'], { env: wine, stdio: 'ignore' });
  display.close();
}

// The folder the Windows zip unpacks to, numenhold-VERSION-win64, with the version the game
// itself says.
function unpackedFolderName() {
  const said = execFileSync('cmake/wine_run.sh', [kPrefix, kGame, '--version'], {
    encoding: 'utf8',
  });
  return `${said.trim().replace(' ', '-')}-win64`;
}

// Made by cmake/wine_run.sh as the tests' prefix is, without a display; then every console
// window of the prefix opens at 80 x 25 with no more lines kept than it shows, as the game sizes
// the console itself.
function makePrefix() {
  const size = '0x00190050'; // 25 rows in the high word, 80 columns in the low one
  for (const value of ['ScreenBufferSize', 'WindowSize']) {
    execFileSync('cmake/wine_run.sh', [kPrefix, 'reg', 'add', 'HKCU\\Console', '/v', value,
      '/t', 'REG_DWORD', '/d', size, '/f'], { stdio: 'ignore' });
  }
}

// The game where a player would unpack the zip, C:\numenhold-VERSION-win64\, so that the
// console's title is what it is on Windows: resolves to the game's Windows path.
function installIntoPrefix(name) {
  const inPrefix = join(kPrefix, 'drive_c', name);
  mkdirSync(inPrefix, { recursive: true });
  copyFileSync(kGame, join(inPrefix, 'numenhold.exe'));
  return `C:\\${name}\\numenhold.exe`;
}

function wineProgram(name, debianName) {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    if (existsSync(join(dir, name))) {
      return join(dir, name);
    }
  }
  return `/usr/lib/wine/${debianName}`;
}

function wineEnvironment() {
  return { WINEPREFIX: kPrefix, WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=' };
}

function xdotool(env, ...command) {
  execFileSync('xdotool', command, { env });
}

// An answer's keys, a moment apart as a player types them.
function typeKeys(env, answer) {
  if (answer) {
    xdotool(env, 'type', '--delay', '100', answer);
  }
}
