// A virtual X display for the pictures that need real windows (the page installed as an app, the
// game in Wine's console): Debian's Xvfb on a display number it picks itself, with openbox as
// the window manager, so that windows are placed, focused and framed as on a desktop. A window
// is taken as it shows on the display, frame and all, and made a small PNG.
import { execFileSync, spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

export async function startVirtualDisplay({ width = 1280, height = 800 } = {}) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`,
    '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  const number = await new Promise((resolve, reject) => {
    let said = '';
    server.stdio[3].on('data', (bytes) => {
      said += bytes;
      if (said.includes('\n')) {
        resolve(said.trim());
      }
    });
    server.on('error', (error) => {
      reject(new Error(`Xvfb: ${error.message} (scripts/ensure-deps screenshots)`));
    });
    server.on('exit', (status) => reject(new Error(`Xvfb ended with status ${status}`)));
  });
  const env = { ...process.env, DISPLAY: `:${number}` };
  delete env.WAYLAND_DISPLAY;
  const windowManager = spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' });
  windowManager.on('error', () => {
    // Without openbox the windows still show, unframed, at the display's corner.
  });
  await sleep(500);
  return {
    env,
    close: () => {
      windowManager.kill();
      server.kill();
    },
  };
}

// The first window shown whose name, class or instance name (the criterion: '--name',
// '--class' or '--classname') matches the pattern, an xdotool regular expression: within 30
// seconds.
export async function findWindow(env, criterion, pattern) {
  const query = ['search', '--onlyvisible', criterion, pattern];
  for (let tries = 0; tries < 300; tries += 1) {
    try {
      const found = execFileSync('xdotool', query, { env, encoding: 'utf8' }).trim().split('\n');
      if (found[0]) {
        return found[0];
      }
    } catch {
      // none yet: xdotool's status is 1
    }
    await sleep(100);
  }
  throw new Error(`no window of ${criterion} ${pattern} showed`);
}

// The window with the window manager's frame, as xwd takes it, made a PNG with netpbm and made
// smaller by optipng. (ImageMagick's import would take it as well, but brings Ghostscript's fonts
// with it, one of which becomes fontconfig's monospace: the page's own tests fit its screen to
// the fonts of the machine.)
export function captureWindow(env, window, file) {
  const dump = execFileSync('xwd', ['-silent', '-id', framing(env, window)], {
    env,
    maxBuffer: 1 << 28,
  });
  writeFileSync(file, netpbm('pnmtopng', netpbm('xwdtopnm', dump)));
  execFileSync('optipng', ['-quiet', '-o5', '-strip', 'all', file]);
}

// The window manager's frame around the window: the window's ancestor just below the root.
function framing(env, window) {
  let framed = window;
  for (;;) {
    const tree = execFileSync('xwininfo', ['-children', '-id', framed], { env, encoding: 'utf8' });
    const root = /Root window id: (\S+)/.exec(tree)[1];
    const parent = /Parent window id: (\S+)/.exec(tree)[1];
    if (parent === root) {
      return framed;
    }
    framed = parent;
  }
}

function netpbm(program, input) {
  return execFileSync(program, [], {
    input,
    maxBuffer: 1 << 28,
    stdio: ['pipe', 'pipe', 'ignore'],
  });
}
