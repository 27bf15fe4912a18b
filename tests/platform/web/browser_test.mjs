// The game's page in headless Chromium, compared screen by screen with the replay tool: whatever
// the page shows after each answer must be exactly what the replay tool prints for the same
// generator state and keys, row by row, cursor included. And the page around the screen, as a
// player meets it: the focus, phone sizes, copying, the help panel, what a screen reader hears,
// axe-core's accessibility rules, the page opened from a file, and the release zip on a plain
// static server.
//
//   node browser_test.mjs --page build-web/page --replay build/numenhold-replay \
//     --zip build-web/numenhold-0.73-web.zip [--only 'part of a case name']
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import {
  keptFiles,
  keyBytes,
  launchBrowser,
  replayBlocks,
  screenDifferences,
  servePage,
  settledScreen,
  withoutServiceWorker,
} from './page_driver.mjs';

const { values: options } = parseArgs({
  options: {
    page: { type: 'string' },
    replay: { type: 'string' },
    zip: { type: 'string' },
    // Only the cases whose names contain this, when looking into one.
    only: { type: 'string', default: '' },
  },
});
if (!options.page || !options.replay || !options.zip) {
  console.error('usage: node browser_test.mjs --page DIR --replay NUMENHOLD_REPLAY --zip PAGE_ZIP');
  process.exit(2);
}
const kSourceDir = fileURLToPath(new URL('../../../', import.meta.url));

// A whole program run, one answer a line: keys are typed one by one (Backspace, Escape and the
// cursor and function keys by name), and each answer ends with Enter. It moves followers, builds, asks for odd numbers, edits its answers, plays
// turns, goes back from the quit question, restarts and quits.
const kState = 20261224;
const kScriptedGame = [
  [],                                    // title
  [],                                    // introduction
  [],                                    // events
  ['2'],                                        // move followers
  ['1'],                                        //   from civilians
  ['1', '6', 'Backspace', '5', '0'],            //   150
  ['2'],                                        //   to farmers
  ['1'],                                        //   yes
  [],                                    // events
  ['2'],
  ['7'],                                        //   no such occupation: asked again
  ['1'],
  ['-', '5'],                                   //   a negative count: asked again
  ['4', '0', 'Escape', '6', '0'],               //   60, after clearing "40"
  ['5'],                                        //   to woodcutters
  ['2'],                                        //   no
  [],
  ['2'], ['1'], ['1', 'E', '4', '0'], ['3'], ['1'], [],   // far more than there are
  [],
  ['2'], ['1'], ['2', '.', '5'], ['4'], ['1'],  // two and a half soldiers
  [],
  ['1'],                                        // a turn
  ['9', 'ArrowLeft', 'F1', 'ArrowUp'],          // events: Left erases, F1 and Up are blanks
  ['3'],                                        // build
  ['1'], ['1', '0', '0'],                       //   100 houses: too little wood
  [],
  ['2'], ['-', '1', '.', '5'],                  //   minus one and a half fields
  [],
  ['6'], ['1'],                                 // a spell without energy
  [],
  ['9', '9', 'Escape', '1'],                    // a turn, after clearing "99"
  [],
  ['-', '3'],                                   // an odd answer plays a turn too
  [],
  ['4'],                                        // the events again
  [],
  ['1', 'E', '3'],                              // and 1000 plays a turn
  [],
  ['5'], ['0'], ['1'],                          // quit question: asked again, then back
  [],
  ['5'], ['2'],                                 // restart
  [], [], [],
  ['1'], [],
  ['5'], ['3'],                                 // quit
];

// Types an answer into the page's screen: on the keyboard, or with the on-screen keys.
async function typeOnKeyboard(page, keys) {
  for (const key of keys) {
    if (key.length > 1) {
      await page.keyboard.press(key);
    } else {
      await page.keyboard.type(key);
    }
  }
}

const kOnScreenKeys = { Enter: 'enter', Backspace: 'backspace' };

async function typeOnScreenKeys(page, keys) {
  for (const key of keys) {
    await page.click(`#keys button[data-send="${kOnScreenKeys[key] ?? key}"]`);
  }
}

function expectSame(shown, block, where) {
  const problems = screenDifferences(shown, block);
  if (problems.length > 0) {
    throw new Error(`${where}: the page differs from the replay tool\n  ${problems.join('\n  ')}`);
  }
}

// Plays the answers and compares the screen before the first one and after each.
async function playAndCompare(page, seed, answers, typeAnswer) {
  const withEnter = answers.map((answer) => [...answer, 'Enter']);
  const blocks = replayBlocks(options.replay, seed, keyBytes(withEnter.flat()));
  // Where the keys run out while a question waits, the page simply goes on waiting.
  if (blocks.at(-1).kind === 'eof') {
    blocks.pop();
  }
  if (blocks.length !== answers.length + 1) {
    throw new Error(`the replay tool asked ${blocks.length - 1} questions for ${answers.length} answers`);
  }
  expectSame(await settledScreen(page), blocks[0], 'before the first answer');
  for (const [index, answer] of withEnter.entries()) {
    await typeAnswer(page, answer, index);
    expectSame(await settledScreen(page), blocks[index + 1],
      `after answer ${index + 1} (${answer.join(' ')})`);
  }
  return blocks;
}

const cases = {
  async 'a scripted game looks exactly as the replay tool prints it'(browser, site) {
    const page = await browser.newPage();
    const elsewhere = [];
    page.on('request', (request) => {
      if (!request.url().startsWith(site.url)) {
        elsewhere.push(request.url());
      }
    });
    await page.goto(`${site.url}?state=${kState}`);
    const blocks = await playAndCompare(page, ['--state', String(kState)], kScriptedGame,
      typeOnKeyboard);
    if (blocks.at(-1).kind !== 'end') {
      throw new Error('the scripted game does not end with a quit');
    }
    // The last screen stays; playing again starts a new run from the same state.
    if (!(await page.$eval('#ended', (panel) => !panel.hidden))) {
      throw new Error('no offer to play again after the quit');
    }
    // Enter on the offer (it has the focus) plays again.
    await page.keyboard.press('Enter');
    expectSame(await settledScreen(page), blocks[0], 'after playing again');
    if (elsewhere.length > 0) {
      throw new Error(`the page asked for more than its own files: ${elsewhere.join(' ')}`);
    }
    await page.close();
  },

  async 'the page loads at most 1 MB, at most 400 KB compressed, and keeps no more for offline'(browser, site) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await withoutServiceWorker(page);
    site.served.length = 0;
    await page.goto(`${site.url}?state=1`);
    await settledScreen(page);
    const sizes = (bodies) => ({
      bytes: bodies.reduce((sum, body) => sum + body.length, 0),
      compressed: bodies.reduce((sum, body) => sum + gzipSync(body, { level: 9 }).length, 0),
    });
    // What the page loads to play, and what a first visit fetches in all: the service worker
    // and every file it keeps.
    for (const [what, { bytes, compressed }] of [
      ['loads', sizes(site.served.map((file) => file.body))],
      ['keeps for offline', sizes(keptFiles(options.page).map((name) =>
        readFileSync(join(options.page, name))))],
    ]) {
      if (bytes > 1024 * 1024 || compressed > 400 * 1024) {
        throw new Error(`the page ${what} ${bytes} bytes, ${compressed} compressed`);
      }
    }
    await page.close();
  },

  async 'without a state in its address the page seeds from the local time of day'(browser, site) {
    const page = await browser.newPage();
    // Noon in India (UTC+5:30) is clock tick 786520 since local midnight.
    await page.emulateTimezone('Asia/Kolkata');
    await page.evaluateOnNewDocument(() => {
      const noon = Date.UTC(2026, 11, 24, 6, 30, 0);
      Date.now = () => noon;
    });
    await page.goto(site.url);
    const turns = [[], [], [], ['1'], [], ['1'], [], ['1'], [], ['1'], [], ['1'], []];
    await playAndCompare(page, ['--ticks', '786520'], turns, typeOnKeyboard);
    await page.close();
  },

  async 'long games typed ahead look the same'(browser, site) {
    // 1500 answers drawn from a fixed little generator: turns, dialogs, odd and huge numbers,
    // some forty games lost and restarted. Keys typed ahead are handled without a frame in
    // between, so they go in 25 answers at a time, and the screen is compared after each lot.
    const choices = ['1', '1', '1', '1', '2', '3', '4', '5', '6', '0', '2.5', '-3', '1E40', '150',
      '7', '100', '-1.5', '', '', '1', '1', '1', '99', '1E3'];
    let seed = 1;
    const nextChoice = () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return choices[Math.floor((seed / 2147483648) * choices.length)];
    };
    const answers = Array.from({ length: 1500 }, nextChoice);
    const state = 4242;
    const asBytes = (some) => some.map((answer) => `${answer}\r`).join('');
    // Where an answer would end the program, it restarts (or goes back) instead: 1.
    let blocks;
    for (;;) {
      blocks = replayBlocks(options.replay, ['--state', String(state)], asBytes(answers));
      if (blocks.at(-1).kind === 'eof') {
        break;
      }
      answers[blocks.length - 2] = '1';
    }
    const page = await browser.newPage();
    await page.goto(`${site.url}?state=${state}`);
    await settledScreen(page);
    for (let done = 0; done < answers.length; done += 25) {
      const lot = answers.slice(done, done + 25);
      await page.evaluate((keys) => window.numenhold.term.paste(keys), asBytes(lot));
      expectSame(await settledScreen(page), blocks[done + lot.length],
        `after ${done + lot.length} answers typed ahead`);
    }
    await page.close();
  },

  async 'the on-screen keys type what the keyboard types'(browser, site) {
    const page = await browser.newPage();
    const state = 7;
    await page.goto(`${site.url}?state=${state}`);
    const labels = await page.$$eval('#keys button', (buttons) => buttons.map((b) => b.dataset.send));
    const wanted = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', 'E', 'backspace', 'enter'];
    if (JSON.stringify(labels) !== JSON.stringify(wanted)) {
      throw new Error(`on-screen keys ${labels.join(' ')}, expected ${wanted.join(' ')}`);
    }
    const answers = [
      [], [], [],
      ['3'], ['2'],                                             // build fields
      ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', 'E', 'Backspace', 'Backspace'],
      [],
      ['2'], ['-', '.', '5', 'E', '1'],
      [],
      ['5'], ['3'],
    ];
    // One answer on the keyboard in between: the on-screen keys leave the focus on the screen.
    const typeMostlyOnScreen = (onPage, answer, index) =>
      index === 7 ? typeOnKeyboard(onPage, answer) : typeOnScreenKeys(onPage, answer);
    const blocks = await playAndCompare(page, ['--state', String(state)], answers,
      typeMostlyOnScreen);
    // A tap on the offer plays again.
    await page.click('#play-again');
    expectSame(await settledScreen(page), blocks[0], 'after playing again');
    await page.close();
  },

  async 'a click in the margin, on the heading or a key typed with nothing focused goes to the game'(browser, site) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    const state = 31;
    await page.goto(`${site.url}?state=${state}`);
    const focusShown = () => page.evaluate(() => ({
      game: document.activeElement === window.numenhold.term.textarea,
      frame: document.getElementById('screen').classList.contains('has-focus'),
      hint: document.getElementById('hint').textContent,
    }));
    // A point of the page that is no control: the bottom left corner, below everything.
    const clickMargin = async (onPage) => {
      const target = await onPage.evaluate(() => {
        const element = document.elementFromPoint(3, window.innerHeight - 3);
        return element.tagName;
      });
      if (!['HTML', 'BODY', 'MAIN'].includes(target)) {
        throw new Error(`the margin is not free: ${target}`);
      }
      await onPage.mouse.click(3, (await onPage.evaluate(() => window.innerHeight)) - 3);
    };
    const ways = [
      clickMargin,
      (onPage) => onPage.click('h1'),
      (onPage) => onPage.click('#hint'),
      async () => {},  // nothing: the first key typed goes to the game
    ];
    const answers = [[], [], [], ['2'], ['1'], ['2', '5'], ['3'], ['1'], [], ['1'], []];
    await playAndCompare(page, ['--state', String(state)], answers, async (onPage, answer, index) => {
      await onPage.evaluate(() => document.activeElement.blur());
      const lost = await focusShown();
      if (lost.game || lost.frame || !/click or tap/i.test(lost.hint)) {
        throw new Error(`no sign that the game lost the keys: ${JSON.stringify(lost)}`);
      }
      const way = index % ways.length;
      await ways[way](onPage);
      // A click gives the keys back at once; with nothing focused, the first key does.
      const checkBack = async () => {
        let back = await focusShown();
        for (let tries = 0; tries < 20 && !back.game; tries += 1) {
          await new Promise((done) => setTimeout(done, 50));
          back = await focusShown();
        }
        if (!back.game || !back.frame || !/type a number/i.test(back.hint)) {
          throw new Error(`way ${way}: the keys did not come back: ${JSON.stringify(back)}`);
        }
      };
      if (way !== ways.length - 1) {
        await checkBack();
      }
      await typeOnKeyboard(onPage, answer);
      await checkBack();
    });
    await page.close();
  },

  async 'on a phone the text reads at 12 px or more upright, all 80 columns show sideways, and the keys are in view'(browser, site) {
    const page = await browser.newPage();
    const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const inView = () => page.evaluate(() => {
      const outside = [];
      const check = (element, name) => {
        const box = element.getBoundingClientRect();
        if (box.left < 0 || box.top < 0 || box.right > window.innerWidth + 0.5 ||
            box.bottom > window.innerHeight + 0.5 || box.width === 0) {
          outside.push(`${name} at ${Math.round(box.left)},${Math.round(box.top)} to ` +
            `${Math.round(box.right)},${Math.round(box.bottom)}`);
        }
      };
      const frame = document.getElementById('screen');
      check(frame, 'the screen\'s frame');
      const ended = window.numenhold.shown.ended;
      for (const button of document.querySelectorAll(ended ? '#play-again' : '#keys button')) {
        check(button, `key ${button.dataset.send ?? button.id}`);
      }
      // Each row's text as drawn, not only the widget's box: the 80th column inside too, in
      // view or, upright, where the frame scrolls to.
      const screen = document.querySelector('#screen .xterm-screen').getBoundingClientRect();
      for (const row of document.querySelectorAll('#screen .xterm-rows > div')) {
        const text = row.getBoundingClientRect();
        if (row.scrollWidth > row.clientWidth + 1 || text.right > screen.right + 0.5) {
          outside.push('a row wider than the screen');
          break;
        }
      }
      const upright = window.innerHeight > window.innerWidth;
      const font = window.numenhold.term.options.fontSize;
      const turnHint = document.getElementById('turn-hint');
      // Upright the hint shows, unless the fonts leave a short phone no room for it beside
      // the keys (it gives way to them); a tall phone always has the room.
      const gaveWay = document.body.classList.contains('no-room-for-hints') &&
        window.innerHeight < 640;
      if (upright) {
        if (!gaveWay) {
          check(turnHint, 'the hint to swipe or turn the phone');
        }
      } else if (turnHint.getClientRects().length > 0) {
        outside.push('the hint to turn the phone, sideways');
      }
      if (upright) {
        if (font < 12) {
          outside.push(`the text at ${font} px`);
        }
        if (frame.scrollWidth < frame.clientWidth + screen.width - frame.getBoundingClientRect().width) {
          outside.push('columns out of reach of the frame\'s scrolling');
        }
        // The question's cursor in view inside the frame.
        const cursor = document.querySelector('#screen .xterm-cursor, #screen .xterm-helper-textarea')
          .getBoundingClientRect();
        const box = frame.getBoundingClientRect();
        if (cursor.left < box.left || cursor.right > box.right) {
          outside.push(`the cursor out of view at ${Math.round(cursor.left)}`);
        }
      } else if (frame.scrollWidth > frame.clientWidth + 1) {
        outside.push('the screen scrolls sideways');
      }
      if (document.documentElement.scrollWidth > window.innerWidth) {
        outside.push(`the page scrolls sideways (${document.documentElement.scrollWidth})`);
      }
      return { outside, size: `${window.innerWidth}x${window.innerHeight} at ${font} px` };
    });
    // The page fits itself to a new size in the next frames: a few moments are given.
    const expectInView = async (where) => {
      let seen = await inView();
      for (let tries = 0; tries < 20 && seen.outside.length > 0; tries += 1) {
        await new Promise((done) => setTimeout(done, 100));
        seen = await inView();
      }
      if (seen.outside.length > 0) {
        await page.screenshot({ path: join(tmpdir(), `numenhold-phone-${seen.size}.png`) });
        throw new Error(`${where} at ${seen.size}: ${seen.outside.join('; ')}`);
      }
    };
    // Held sideways first; then upright on three phones, and sideways again.
    await page.setViewport({ width: 568, height: 320, ...phone });
    const state = 5;
    await page.goto(`${site.url}?state=${state}`);
    await settledScreen(page);
    await expectInView('opened');
    // The widest screens: the status with the main menu, whose rows are the longest.
    const answers = [[], [], [], ['4'], []];
    const blocks = replayBlocks(options.replay, ['--state', String(state)],
      keyBytes(answers.flatMap((answer) => [...answer, 'Enter'])));
    for (const answer of answers) {
      await typeOnScreenKeys(page, [...answer, 'Enter']);
      await settledScreen(page);
    }
    await expectInView('with the status and the menu');
    const phones = [[320, 568], [390, 844], [412, 915], [844, 390], [568, 320]];
    for (const [width, height] of phones) {
      await page.setViewport({ width, height, ...phone });
      await expectInView('turned');
      expectSame(await settledScreen(page), blocks.at(-1), `at ${width}x${height}`);
    }
    // Upright, a swipe on the screen scrolls it sideways, not the page: the widget leaves the
    // touch to its frame.
    await page.setViewport({ width: 320, height: 568, ...phone });
    await expectInView('upright again');
    const middle = await page.$eval('#screen', (frame) => {
      const box = frame.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    const devtools = await page.createCDPSession();
    const touch = (type, x) => devtools.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: middle.y }] });
    await touch('touchStart', middle.x + 100);
    for (let x = middle.x + 90; x >= middle.x - 100; x -= 10) {
      await touch('touchMove', x);
    }
    await touch('touchEnd');
    const swiped = await page.evaluate(() => ({
      screen: document.getElementById('screen').scrollLeft,
      page: window.scrollX,
    }));
    if (swiped.screen < 100 || swiped.page !== 0) {
      throw new Error(`a swipe on the upright screen: ${JSON.stringify(swiped)}`);
    }
    // A question that waits further right than the frame shows is scrolled to.
    await page.evaluate(() => {
      document.getElementById('screen').scrollLeft = 10000;
    });
    await typeOnScreenKeys(page, ['1', 'Enter']);
    await settledScreen(page);
    await expectInView('after a question, scrolled away before');
    await page.setViewport({ width: 568, height: 320, ...phone });
    // Tapping the screen gives it the keys and asks for no text keyboard.
    await page.tap('#screen');
    const tapped = await page.evaluate(() => ({
      game: document.activeElement === window.numenhold.term.textarea,
      inputMode: window.numenhold.term.textarea.getAttribute('inputmode'),
    }));
    if (!tapped.game || tapped.inputMode !== 'none') {
      throw new Error(`after a tap on the screen: ${JSON.stringify(tapped)}`);
    }
    // After a quit the offer to play again is in view with the screen, in the keys' place, and
    // the hint says what plays on.
    await typeOnScreenKeys(page, ['Enter', '5', 'Enter', '3', 'Enter']);
    await page.waitForFunction(() => window.numenhold.shown.ended);
    for (const [width, height] of [[568, 320], [390, 844]]) {
      await page.setViewport({ width, height, ...phone });
      await expectInView(`after the quit at ${width}x${height}`);
    }
    const after = await page.evaluate(() => ({
      hint: document.getElementById('hint').textContent,
      keysShown: document.getElementById('keys').getClientRects().length > 0,
    }));
    if (!/play again/i.test(after.hint) || /tap the screen to type/i.test(after.hint) ||
        after.keysShown) {
      throw new Error(`after the quit: ${JSON.stringify(after)}`);
    }
    await page.click('#play-again');
    await settledScreen(page);
    const again = await page.$eval('#hint', (hint) => hint.textContent);
    if (!/type a number/i.test(again)) {
      throw new Error(`after playing again the hint says ${JSON.stringify(again)}`);
    }
    await page.close();
  },

  async 'Full screen, where the browser has it, fills the screen and leaves it, and the game keeps the keys'(browser, site) {
    const page = await browser.newPage();
    await page.goto(`${site.url}?state=11`);
    await settledScreen(page);
    const state = () => page.evaluate(() => ({
      enabled: document.fullscreenEnabled,
      shown: !document.getElementById('fullscreen').hidden,
      full: document.fullscreenElement !== null,
      label: document.getElementById('fullscreen').textContent,
      game: document.activeElement === window.numenhold.term.textarea,
    }));
    const before = await state();
    if (!before.enabled || !before.shown || before.full) {
      throw new Error(`before: ${JSON.stringify(before)}`);
    }
    for (const [full, label] of [[true, 'Leave full screen'], [false, 'Full screen']]) {
      await page.click('#fullscreen');
      await page.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted,
        { timeout: 5000 }, full);
      await new Promise((done) => setTimeout(done, 100));
      const now = await state();
      if (now.label !== label || !now.game) {
        throw new Error(`full screen ${full}: ${JSON.stringify(now)}`);
      }
    }
    // Without the browser's Fullscreen API the button does not show.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    });
    await page.reload();
    await settledScreen(page);
    if ((await state()).shown) {
      throw new Error('Full screen shows where the browser cannot do it');
    }
    await page.close();
  },

  async 'Ctrl+C and Cmd+C copy the selection, Copy screen all 25 rows; Ctrl+C alone is a key'(browser, site) {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(new URL(site.url).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await context.newPage();
    const state = 77;
    await page.goto(`${site.url}?state=${state}`);
    // What the clipboard holds once it no longer holds `old`: the page writes to it in a promise.
    const clipboard = async (old = '-') => {
      let text = await page.evaluate(() => navigator.clipboard.readText());
      for (let tries = 0; tries < 30 && text === old; tries += 1) {
        await new Promise((done) => setTimeout(done, 50));
        text = await page.evaluate(() => navigator.clipboard.readText());
      }
      return text;
    };
    const setClipboard = (text) => page.evaluate((some) => navigator.clipboard.writeText(some), text);
    const before = await settledScreen(page);
    for (const [modifier, selection, wanted] of [
      ['Control', [0, 0, 9], 'Numenhold'],
      ['Meta', [9, 1, 8], '.73 BETA'],
    ]) {
      await setClipboard('-');
      await page.evaluate((args) => window.numenhold.term.select(...args), selection);
      await page.keyboard.down(modifier);
      await page.keyboard.press('c');
      await page.keyboard.up(modifier);
      const copied = await clipboard();
      if (copied !== wanted) {
        throw new Error(`${modifier}+C copied ${JSON.stringify(copied)}, not ${JSON.stringify(wanted)}`);
      }
    }
    const after = await settledScreen(page);
    if (JSON.stringify(after) !== JSON.stringify(before)) {
      throw new Error('copying typed into the answer');
    }

    await setClipboard('-');
    await page.click('#copy-screen');
    await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
    const screenText = await clipboard();
    if (screenText !== `${before.rows.join('\n')}\n`) {
      throw new Error(`Copy screen copied ${JSON.stringify(screenText)}`);
    }
    if (!(await page.evaluate(() => document.activeElement === window.numenhold.term.textarea))) {
      throw new Error('Copy screen took the keys from the game');
    }
    // The message covers nothing that shows, in a desktop window and on a phone.
    for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 },
      { width: 1000, height: 800 }]) {
      await page.setViewport(viewport);
      await page.click('#copy-screen');
      await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
      const covered = await page.evaluate(() => {
        const message = document.getElementById('copied').getBoundingClientRect();
        const overlaps = (box) => box.width > 0 && box.left < message.right &&
          message.left < box.right && box.top < message.bottom && message.top < box.bottom;
        return [...document.querySelectorAll('h1, #hint, nav > *, #screen, #keys button')]
          .filter((element) => getComputedStyle(element).visibility !== 'hidden' &&
            overlaps(element.getBoundingClientRect()))
          .map((element) => element.id || element.textContent);
      });
      if (covered.length > 0) {
        throw new Error(`at ${viewport.width}x${viewport.height} "Screen copied." covers ` +
          `${covered.join(', ')}`);
      }
    }

    // With nothing selected Ctrl+C is the key it always was in the page: the game reads its byte.
    await page.evaluate(() => window.numenhold.term.clearSelection());
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    await page.keyboard.press('Enter');
    const blocks = replayBlocks(options.replay, ['--state', String(state)], '\x03\r');
    expectSame(await settledScreen(page), blocks[1], 'after Ctrl+C with nothing selected and Enter');
    await context.close();
  },

  async 'the How to play panel holds the manual\'s menu, dialogs and keys, and gives the keys back'(browser, site) {
    const page = await browser.newPage();
    await page.goto(`${site.url}?state=3`);
    await settledScreen(page);
    const text = () => page.$eval('#help', (dialog) => dialog.innerText);
    const isOpen = () => page.$eval('#help', (dialog) => dialog.open);
    const gameHasKeys = () =>
      page.evaluate(() => document.activeElement === window.numenhold.term.textarea);
    if (await isOpen()) {
      throw new Error('the panel is open before it is asked for');
    }
    const closings = {
      Escape: () => page.keyboard.press('Escape'),
      'Back to the game': () => page.click('#help-close'),
      'a click beside it': () => page.mouse.click(2, 2),
    };
    for (const [name, closeIt] of Object.entries(closings)) {
      await page.click('#help-open');
      if (!(await isOpen())) {
        throw new Error('How to play opens no panel');
      }
      await closeIt();
      // The dialog's close event comes in a task of its own, after the click or the key.
      try {
        await page.waitForFunction(() => !document.getElementById('help').open &&
          document.activeElement === window.numenhold.term.textarea, { timeout: 3000 });
      } catch {
        throw new Error(`${name}: the panel stays open (${await isOpen()}) or the game has not ` +
          `the keys back (${await gameHasKeys()})`);
      }
    }
    await page.click('#help-open');
    const help = await text();
    // From each part of the manual a player needs, and nothing of the roff left.
    const wanted = [
      'The menu and the dialogs', 'Reassigning followers', 'Building', 'Quitting and restarting',
      'Game over', 'Keys', 'Answering', 'The occupations',
      '6 firefighters, or 0 to cancel',
      '\u201cInput 1 to go back, input 2 to restart, or input 3 to quit.\u201d',
      '\u201c(ERROR You can\'t have more than 99 doctors.)\u201d',
      'Backspace, Left arrow', 'erases the whole answer', '(-3, 2.5, .5, 2E3)',
    ];
    const missing = wanted.filter((piece) => !help.includes(piece));
    if (missing.length > 0) {
      throw new Error(`the panel lacks ${missing.map((piece) => JSON.stringify(piece)).join(', ')}`);
    }
    const leftOver = help.match(/\\[-(&%e]|^\.[A-Z]{1,2}\b|browser-help/m);
    if (leftOver) {
      throw new Error(`roff left in the panel: ${leftOver[0]}`);
    }
    // What only a terminal has stays out.
    for (const terminalOnly of ['Ctrl+Z', 'suspends', 'taken the terminal']) {
      if (help.includes(terminalOnly)) {
        throw new Error(`the panel speaks of ${terminalOnly}`);
      }
    }
    await page.keyboard.press('Escape');

    // The licence is beside the page; the source link leads out of it.
    const licenceUrl = await page.$eval('nav a[href="LICENSE.txt"]', (link) => link.href);
    const licence = await page.evaluate((url) => fetch(url).then((response) => response.text()),
      licenceUrl);
    if (licence !== readFileSync(join(kSourceDir, 'LICENSE'), 'utf8')) {
      throw new Error('LICENSE.txt beside the page is not the LICENSE');
    }
    const source = await page.$$eval('nav a', (links) =>
      links.filter((link) => link.textContent === 'Source').map((link) => link.href));
    if (source.length !== 1 || !/^https?:\/\//.test(source[0])) {
      throw new Error(`the source link: ${JSON.stringify(source)}`);
    }
    await page.close();
  },

  async 'a screen reader hears the rows that changed and then the question'(browser, site) {
    const page = await browser.newPage();
    const state = 20261224;
    await page.goto(`${site.url}?state=${state}`);
    await settledScreen(page);
    const setup = await page.evaluate(() => ({
      screenReaderMode: window.numenhold.term.options.screenReaderMode,
      widgetRegions: [...document.querySelectorAll('#screen .live-region')]
        .map((region) => region.getAttribute('aria-live')),
      announcer: document.getElementById('announcer').getAttribute('aria-live'),
    }));
    if (!setup.screenReaderMode || setup.widgetRegions.length === 0 ||
        setup.widgetRegions.some((live) => live !== 'off') ||
        setup.announcer !== 'polite') {
      throw new Error(`the screen reader's setup: ${JSON.stringify(setup)}`);
    }
    // What the announcement should be, from the replay tool's screens before and after.
    const expectedLines = (previous, block) => {
      const promptRow = block.row - 1;
      const lines = block.rows.filter((text, row) => row !== promptRow &&
        text !== (previous?.rows[row] ?? '') && text.trim() !== '');
      return [...lines, block.rows[promptRow]];
    };
    const heard = () => page.$$eval('#announcer p', (lines) => lines.map((line) => line.textContent));
    // Events, status and menu; a turn; a dialog; an occupation asked again for the same.
    const answers = [[], [], [], ['1'], [], ['2'], ['7'], ['7'], ['0']];
    const blocks = replayBlocks(options.replay, ['--state', String(state)],
      keyBytes(answers.flatMap((answer) => [...answer, 'Enter'])));
    const check = async (index) => {
      const want = expectedLines(blocks[index - 1], blocks[index]);
      const got = await heard();
      if (JSON.stringify(got) !== JSON.stringify(want)) {
        throw new Error(`question ${index + 1}: heard ${JSON.stringify(got)}, ` +
          `expected ${JSON.stringify(want)}`);
      }
    };
    await check(0);
    for (const [index, answer] of answers.entries()) {
      await page.evaluate(() => {
        for (const line of document.querySelectorAll('#announcer p')) {
          line.dataset.old = 'yes';
        }
      });
      await typeOnKeyboard(page, [...answer, 'Enter']);
      expectSame(await settledScreen(page), blocks[index + 1], `after answer ${index + 1}`);
      await check(index + 1);
      if (await page.$('#announcer p[data-old]')) {
        throw new Error(`after answer ${index + 1}: the announcement was not made anew`);
      }
    }
    // After a turn: the next events screen is read out, ending with its question.
    const afterTurn = expectedLines(blocks[3], blocks[4]);
    if (afterTurn.length < 2 || afterTurn.at(-1) !== '?') {
      throw new Error(`the events after a turn were not read: ${JSON.stringify(afterTurn)}`);
    }
    await page.close();
  },

  async 'axe-core finds no accessibility violations'(browser, site) {
    const axeSource = readFileSync(join(kSourceDir, 'node_modules/axe-core/axe.min.js'), 'utf8');
    const violations = async (page, where) => {
      if (!(await page.evaluate(() => 'axe' in window))) {
        // As the debugger runs it: the page's policy allows no script tag that it did not bring.
        await page.evaluate(axeSource);
      }
      const found = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] })
        .then((result) => result.violations.map((violation) =>
          `${violation.id} (${violation.impact}): ` +
          violation.nodes.map((node) => node.target.join(' ')).join(', '))));
      return found.map((violation) => `${where}: ${violation}`);
    };
    const problems = [];
    const page = await browser.newPage();
    await page.goto(`${site.url}?state=9`);
    await settledScreen(page);
    problems.push(...await violations(page, 'the title'));
    for (const answer of ['', '', '', '2']) {
      await typeOnKeyboard(page, [...answer, 'Enter']);
      await settledScreen(page);
    }
    problems.push(...await violations(page, 'a dialog'));
    await page.click('#help-open');
    problems.push(...await violations(page, 'the How to play panel'));
    await page.keyboard.press('Escape');
    // The panel closes in a task of its own: keys typed before that would go to the panel.
    await page.waitForFunction(() => !document.getElementById('help').open &&
      document.activeElement === window.numenhold.term.textarea);
    await typeOnKeyboard(page, ['0', 'Enter', 'Enter', '5', 'Enter', '3', 'Enter']);
    await page.waitForFunction(() => window.numenhold.shown.ended);
    problems.push(...await violations(page, 'the ended game'));
    await page.setViewport({ width: 568, height: 320, deviceScaleFactor: 2, isMobile: true });
    await page.goto(`${site.url}?state=9`);
    await settledScreen(page);
    problems.push(...await violations(page, 'a phone held sideways'));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true });
    await page.goto(`${site.url}?state=9`);
    await settledScreen(page);
    problems.push(...await violations(page, 'a phone held upright'));
    await page.goto(pathToFileURL(resolve(options.page, 'index.html')).href);
    problems.push(...await violations(page, 'the page opened from a file'));
    if (problems.length > 0) {
      throw new Error(problems.join('\n  '));
    }
    await page.close();
  },

  async 'opened from a file the page says to serve the folder, and logs no error'(browser) {
    const page = await browser.newPage();
    // Nothing of the page may fail aloud there: no module, no worker, no manifest to fetch.
    const logged = [];
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warn') {
        logged.push(message.text());
      }
    });
    page.on('pageerror', (error) => logged.push(String(error)));
    await page.goto(pathToFileURL(resolve(options.page, 'index.html')).href);
    await new Promise((done) => setTimeout(done, 500));
    const shown = await page.evaluate(() => {
      const visible = (element) => element.getClientRects().length > 0;
      return {
        message: visible(document.getElementById('file-message')) ?
          document.getElementById('file-message').innerText : '',
        keys: visible(document.getElementById('keys')),
      };
    });
    // Two ways to serve it, for a machine without Python (Windows, often) as well.
    if (!shown.message.includes('python3 -m http.server') ||
        !shown.message.includes('npx http-server -p 8000') ||
        !shown.message.includes('http://localhost:8000/') ||
        !/serve this folder/i.test(shown.message)) {
      throw new Error(`the message from a file: ${JSON.stringify(shown.message)}`);
    }
    if (logged.length > 0) {
      throw new Error(`from a file the page logged: ${logged.join(' | ')}`);
    }
    if (shown.keys) {
      throw new Error('from a file the page still shows keys that cannot work');
    }
    await page.close();
  },

  async 'a game plays from the release zip on a plain static server in a subfolder'(browser) {
    const root = mkdtempSync(join(tmpdir(), 'numenhold-site-'));
    let server = null;
    try {
      const unpack = spawnSync('cmake', ['-E', 'tar', 'xf', resolve(options.zip)],
        { cwd: root, encoding: 'utf8' });
      if (unpack.status !== 0) {
        throw new Error(`cannot unpack ${options.zip}: ${unpack.stderr}`);
      }
      // For whoever hosts it: what it is, how to serve it, offline, the licence.
      const readme = readFileSync(join(root, basename(options.zip, '.zip'), 'README.txt'), 'utf8');
      const unsaid = ['Numenhold 0.', 'static web host', 'python3 -m http.server',
        'npx http-server', 'offline', 'MIT', 'LICENSE.txt'].filter((piece) => !readme.includes(piece));
      if (unsaid.length > 0 || readme.includes('@')) {
        throw new Error(`the zip's README.txt lacks ${unsaid.join(', ')} (or keeps a placeholder)`);
      }
      // Python's own static file server, as the page's message tells a player to use, with the
      // site's top one folder up from the zip's folder.
      server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
        '--directory', root], { stdio: ['ignore', 'pipe', 'pipe'] });
      const port = await new Promise((found, failed) => {
        let said = '';
        server.stdout.on('data', (chunk) => {
          said += chunk;
          const match = /port (\d+)/.exec(said);
          if (match) {
            found(Number(match[1]));
          }
        });
        server.on('exit', (status) => failed(new Error(`python3 -m http.server ended (${status})`)));
      });
      // The zip's one folder, named as the zip is.
      const folder = `http://127.0.0.1:${port}/${basename(options.zip, '.zip')}/`;
      const page = await browser.newPage();
      const wrong = [];
      page.on('response', (response) => {
        // 304: the worker, keeping a file the page has just loaded, asks whether it changed.
        if (!response.url().startsWith(folder) || ![200, 304].includes(response.status())) {
          wrong.push(`${response.status()} ${response.url()}`);
        }
      });
      const state = 1234;
      await page.goto(`${folder}?state=${state}`);
      const answers = [[], [], [], ['2'], ['1'], ['4', '0'], ['4'], ['1'], [], ['1'], [], ['5'], ['3']];
      const blocks = await playAndCompare(page, ['--state', String(state)], answers, typeOnKeyboard);
      if (blocks.at(-1).kind !== 'end') {
        throw new Error('the game from the zip did not end with the quit');
      }
      if (wrong.length > 0) {
        throw new Error(`the page from the zip fetched outside its folder or failed: ${wrong.join(' ')}`);
      }
      // Its service worker keeps to the folder, as it keeps every file the page has.
      await workerInCharge(page);
      const kept = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const files = names.length === 1 ? await (await caches.open(names[0])).keys() : [];
        return { scope: registration.scope, names, files: files.map((request) => request.url) };
      });
      const wanted = keptFiles(options.page).filter((name) => name !== 'service-worker.js')
        .map((name) => (name === 'index.html' ? folder : `${folder}${name}`));
      if (kept.scope !== folder || kept.names.length !== 1 || !kept.names[0].endsWith(folder) ||
          JSON.stringify([...kept.files].sort()) !== JSON.stringify([...wanted].sort())) {
        throw new Error(`the worker from the zip: ${JSON.stringify(kept)}`);
      }
      await page.close();
    } finally {
      server?.kill();
      rmSync(root, { recursive: true, force: true });
    }
  },
};

// The page's service worker has taken over: the page is controlled, and its files are kept.
async function workerInCharge(page) {
  await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  }, { timeout: 15000 });
}

const keptCaches = (page) => page.evaluate(() => caches.keys());

cases['the page installs as an app, and once loaded plays with the network cut'] =
  async (browser) => {
    // A server of its own, at an address of its own, whose worker then controls no other case;
    // in the browser's own profile, since a private window installs nothing.
    const server = await servePage(options.page);
    let serving = true;
    try {
      const page = await browser.newPage();
      await page.goto(`${server.url}?state=3`);
      await settledScreen(page);
      await workerInCharge(page);
      const devtools = await page.createCDPSession();
      const { url, errors, manifest } = await devtools.send('Page.getAppManifest');
      if (url !== `${server.url}manifest.webmanifest` || errors.length > 0 ||
          manifest?.name !== 'Numenhold' || manifest.display !== 'kStandalone' ||
          manifest.startUrl !== server.url || manifest.scope !== server.url) {
        throw new Error(`the manifest: ${JSON.stringify({ url, errors, manifest })}`);
      }
      const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length > 0) {
        throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
      }
      // Each icon loads, at the size the manifest gives it; the tab's icon is the same image.
      const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
        const image = new Image();
        image.src = icon.url;
        await image.decode();
        return `${icon.url} ${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
      })), manifest.icons);
      const wrongIcons = icons.filter((line) => {
        const [, sizes, natural] = line.split(' ');
        return sizes !== '0x0' && sizes !== natural;
      });
      const pngs = manifest.icons.filter((icon) => icon.type === 'image/png').map((icon) => icon.sizes);
      if (wrongIcons.length > 0 || !pngs.includes('192x192') || !pngs.includes('512x512')) {
        throw new Error(`the icons: ${icons.join(', ')}`);
      }
      const favicon = await page.$eval('link[rel="icon"]', (link) => link.href);
      if (!manifest.icons.some((icon) => icon.url === favicon)) {
        throw new Error(`the tab's icon ${favicon} is none of the app's`);
      }

      // The network cut: the page's server gone, and the browser offline as well.
      server.close();
      serving = false;
      await page.setOfflineMode(true);
      const elsewhere = [];
      page.on('requestfailed', (request) => elsewhere.push(request.url()));
      const state = 4321;
      await page.goto(`${server.url}?state=${state}`);
      const answers = [[], [], [], ['2'], ['1'], ['4', '0'], ['4'], ['1'], [], ['1'], [], ['5'],
        ['3']];
      const blocks = await playAndCompare(page, ['--state', String(state)], answers,
        typeOnKeyboard);
      if (blocks.at(-1).kind !== 'end') {
        throw new Error('the game offline did not end with the quit');
      }
      // The rest of the page as well: How to play, and the licence beside it.
      await page.click('#help-open');
      await page.keyboard.press('Escape');
      const licence = await page.evaluate(() => fetch('LICENSE.txt').then((r) => r.text()));
      if (!licence.startsWith('MIT License')) {
        throw new Error('offline the licence is not there');
      }
      if (elsewhere.length > 0) {
        throw new Error(`offline the page asked the network for ${elsewhere.join(' ')}`);
      }
      await page.setOfflineMode(false);
      await page.close();
    } finally {
      if (serving) {
        server.close();
      }
    }
  };

cases['a new release of the page replaces the files kept for offline play'] = async (browser) => {
  const folder = mkdtempSync(join(tmpdir(), 'numenhold-release-'));
  const server = await servePage(folder);
  try {
    cpSync(options.page, folder, { recursive: true });
    const page = await browser.newPage();
    await page.goto(`${server.url}?state=5`);
    await settledScreen(page);
    await workerInCharge(page);
    const first = await keptCaches(page);
    // The next release: another stylesheet, and the worker named for it as the build names it.
    const stylesheet = join(folder, 'page.css');
    writeFileSync(stylesheet, `${readFileSync(stylesheet, 'utf8')}\n/* the next release */\n`);
    const worker = join(folder, 'service-worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8')
      .replace(/^const kRelease = '[^']*';$/m, "const kRelease = '99.0-next';"));
    await page.reload();
    await settledScreen(page);
    // The new worker keeps its files and drops the old ones once it takes over.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].includes(' 99.0-next ');
    }, { timeout: 15000 }).catch(() => {});
    const after = await keptCaches(page);
    if (first.length !== 1 || after.length !== 1 || !after[0].includes(' 99.0-next ')) {
      throw new Error(`kept before ${JSON.stringify(first)}, after the new release ` +
        `${JSON.stringify(after)}`);
    }
    // And the page, opened again, has the new files.
    await page.reload();
    await settledScreen(page);
    const css = await page.evaluate(() => fetch('page.css').then((response) => response.text()));
    if (!css.includes('the next release')) {
      throw new Error('after the new release the page still has the old stylesheet');
    }
    await page.close();
  } finally {
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }
};

// Starts tools/serve_page.py, the server of `scripts/web`, on a free port for the folder.
async function startPageServer(folder) {
  const server = spawn('python3', ['-u', join(kSourceDir, 'tools/serve_page.py'), folder, '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await new Promise((found, failed) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const match = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (match) {
        found(match[1]);
      }
    });
    server.on('exit', (status) => failed(new Error(`serve_page.py ended (${status})`)));
  });
  return { url, close: () => server.kill() };
}

cases['the page keeps to its own Content-Security-Policy, sent by scripts/web as well'] =
  async (browser) => {
    const server = await startPageServer(options.page);
    try {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.policyViolations = [];
        document.addEventListener('securitypolicyviolation', (event) => {
          window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
        });
      });
      const state = 77;
      const response = await page.goto(`${server.url}?state=${state}`);
      const stated = await page.evaluate(() => document.querySelector(
        'meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
      if (!stated.startsWith("default-src 'none';")) {
        throw new Error(`the page states no policy that forbids by default: ${JSON.stringify(stated)}`);
      }
      if (response.headers()['content-security-policy'] !== stated) {
        throw new Error(`the server sends ${JSON.stringify(response.headers()['content-security-policy'])}`);
      }
      const answers = [[], [], [], ['2'], ['1'], ['4', '0'], ['4'], ['1'], [], ['1'], [], ['4'],
        [], ['5'], ['3']];
      await playAndCompare(page, ['--state', String(state)], answers, typeOnKeyboard);
      // The service worker, under the same policy as a header, keeps the page's files.
      await workerInCharge(page);
      const keptUnderPolicy = await page.evaluate(async () => {
        const names = await caches.keys();
        return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
      });
      if (keptUnderPolicy !== keptFiles(options.page).length - 1) {
        throw new Error(`under the policy the worker keeps ${keptUnderPolicy} files`);
      }
      const whilePlaying = await page.evaluate(() => [...window.policyViolations]);
      if (whilePlaying.length > 0) {
        throw new Error(`the page broke its policy: ${whilePlaying.join(', ')}`);
      }
      // Something the policy must stop, to show that it is in force: a script put in by markup.
      // (The last thing the page does: the browser logs the refusal as an error.)
      await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.ranInline = true;';
        document.body.append(script);
      });
      await page.waitForFunction(() => window.policyViolations.length > 0, { timeout: 5000 })
        .catch(() => {});
      const seen = await page.evaluate(() => ({ violations: window.policyViolations,
        ranInline: window.ranInline === true }));
      // (Once for the header and once for the meta element, where both are in force.)
      if (seen.ranInline || seen.violations.length === 0 ||
          !seen.violations.every((violation) => violation.startsWith('script-src'))) {
        throw new Error(`the page met its policy so: ${JSON.stringify(seen)}`);
      }
      await page.close();
    } finally {
      server.close();
    }
  };

const site = await servePage(options.page);
const { browser, close } = await launchBrowser();
let failed = 0;
try {
  for (const [name, run] of Object.entries(cases)) {
    if (!name.includes(options.only)) {
      continue;
    }
    try {
      await run(browser, site);
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n  ${String(error.stack ?? error).replaceAll('\n', '\n  ')}`);
    }
  }
} finally {
  await close();
  site.close();
}
process.exit(failed === 0 ? 0 : 1);
