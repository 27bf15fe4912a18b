// The game's page in headless Chromium, compared screen by screen with the replay tool: whatever
// the page shows after each answer must be exactly what the replay tool prints for the same
// generator state and keys, row by row, cursor included.
//
//   node browser_test.mjs --page build-web/page --replay build/numenhold-replay
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import {
  keyBytes,
  launchBrowser,
  replayBlocks,
  screenDifferences,
  servePage,
  settledScreen,
} from './page_driver.mjs';

const { values: options } = parseArgs({
  options: { page: { type: 'string' }, replay: { type: 'string' } },
});
if (!options.page || !options.replay) {
  console.error('usage: node browser_test.mjs --page DIR --replay NUMENHOLD_REPLAY');
  process.exit(2);
}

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

  async 'the page loads at most 1 MB, at most 400 KB compressed'(browser, site) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    site.served.length = 0;
    await page.goto(`${site.url}?state=1`);
    await settledScreen(page);
    let bytes = 0;
    let compressed = 0;
    for (const file of site.served) {
      bytes += file.body.length;
      compressed += gzipSync(file.body, { level: 9 }).length;
    }
    if (bytes > 1024 * 1024 || compressed > 400 * 1024) {
      throw new Error(`the page loads ${bytes} bytes, ${compressed} compressed`);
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
};

const site = await servePage(options.page);
const { browser, close } = await launchBrowser();
let failed = 0;
try {
  for (const [name, run] of Object.entries(cases)) {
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
