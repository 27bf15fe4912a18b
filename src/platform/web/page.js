// The page around the game: the terminal widget that shows the game's 80 x 25 screen, the keys
// from the widget and from the on-screen keys, and the offer to play again when a run has
// ended. The game itself (numenhold.js and its WebAssembly) draws into the widget with the same
// bytes it writes to a real terminal, and reads the same key bytes a terminal sends.
import { Terminal } from './xterm.js';
import createNumenhold from './numenhold.js';

const kColumns = 80;
const kRows = 25;

// What each on-screen key sends: the bytes the widget sends for the same key on a keyboard.
const kKeyBytes = { backspace: '\x7f', enter: '\r' };

// The generator state for tests, from ?state=N (0 to 4294967295); -1 when the address asks
// for none and the game seeds from the time of day.
function stateFromAddress() {
  const text = new URLSearchParams(location.search).get('state');
  if (text === null || !/^[0-9]{1,10}$/.test(text) || Number(text) > 4294967295) {
    return -1;
  }
  return Number(text);
}

// A font size at which the 80 columns fit the window's width (monospace glyphs are about 0.6
// of the size wide), within what stays readable.
function fittingFontSize() {
  const size = Math.floor((window.innerWidth - 24) / kColumns / 0.6);
  return Math.max(8, Math.min(18, size));
}

// Key bytes as the widget delivered them. A key's bytes arrive in one piece (a cursor key is
// ESC [ D at once), and the game asks for a following byte only from the same piece.
class KeyBytes {
  constructor() {
    this.pieces = [];
    this.current = null;
    this.at = 0;
  }

  push(bytes) {
    if (bytes.length === 0) {
      return;
    }
    this.pieces.push(bytes);
  }

  clear() {
    this.pieces = [];
    this.current = null;
  }

  following() {
    if (this.current && this.at < this.current.length) {
      return this.current[this.at++];
    }
    return -1;
  }

  next() {
    const byte = this.following();
    if (byte >= 0 || this.pieces.length === 0) {
      return byte;
    }
    this.current = this.pieces.shift();
    this.at = 0;
    return this.current[this.at++];
  }
}

const term = new Terminal({
  cols: kColumns,
  rows: kRows,
  scrollback: 0,
  fontSize: fittingFontSize(),
  fontFamily: 'monospace',
  theme: { background: '#000000', foreground: '#c0c0c0', cursor: '#c0c0c0' },
});
term.open(document.getElementById('screen'));
term.focus();
window.addEventListener('resize', () => {
  term.options.fontSize = fittingFontSize();
});

const keys = new KeyBytes();
const encoder = new TextEncoder();
const endedPanel = document.getElementById('ended');
const playAgainButton = document.getElementById('play-again');

// What the page shows, for the player and for the tests that drive it.
const shown = {
  questions: 0,
  ended: false,
  writesPending: 0,
  titleDrawnAt: null,
};

// The game (the module, once it has started) takes the keys at once and draws its frame.
let game = null;

function send(text) {
  if (!shown.ended) {
    keys.push(encoder.encode(text));
    game?._numenhold_keys();
  }
}

term.onData(send);
for (const button of document.querySelectorAll('#keys button')) {
  // The keys leave the focus where it was, so that typing goes on into the screen.
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    const name = button.dataset.send;
    send(kKeyBytes[name] ?? name);
  });
}

const firstRender = term.onRender(() => {
  if (shown.questions > 0 || shown.ended) {
    shown.titleDrawnAt = performance.now();
    firstRender.dispose();
  }
});

playAgainButton.addEventListener('click', () => {
  if (!shown.ended) {
    return;
  }
  endedPanel.hidden = true;
  shown.ended = false;
  shown.questions = 0;
  keys.clear();
  term.focus();
  game._numenhold_play_again();
});

// The module's calls into the page (page_bridge.cpp).
const page = {
  requestedState: stateFromAddress,
  queuedByte: () => keys.next(),
  followingByte: () => keys.following(),
  show(bytes, questions, ended) {
    shown.writesPending += 1;
    term.write(bytes, () => {
      shown.writesPending -= 1;
      shown.questions = questions;
      if (ended) {
        // The last screen stays; Enter or a tap on the button plays again.
        shown.ended = true;
        endedPanel.hidden = false;
        playAgainButton.focus();
      }
    });
  },
};

// For tests and measurements: the widget's screen as text, and whether the game waits.
window.numenhold = {
  term,
  shown,
  // The game waits for a key (or to be played again) and the widget shows everything it drew.
  idle: () => game !== null && shown.writesPending === 0,
  rows() {
    const buffer = term.buffer.active;
    const rows = [];
    for (let row = 0; row < kRows; row += 1) {
      // Blanks the game wrote and cells never written look the same: trailing ones go.
      rows.push(buffer.getLine(buffer.baseY + row).translateToString(true).replace(/ +$/, ''));
    }
    return rows;
  },
  cursor: () => ({ row: term.buffer.active.cursorY + 1, column: term.buffer.active.cursorX + 1 }),
};

createNumenhold({ page }).then((module) => {
  game = module;
  game._numenhold_keys();  // any typed while the module started
}).catch((error) => {
  term.write(`\x1b[2J\x1b[HThe game could not start in this browser: ${error}`);
});
