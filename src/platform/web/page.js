// The page's side of the game: the terminal widget that shows the game's 80 x 25 screen, the
// keys from the widget and from the page, and the offer to play again when a run has ended. The
// game itself (numenhold.js and its WebAssembly) draws into the widget with the same bytes it
// writes to a real terminal, and reads the same key bytes a terminal sends. What the page does
// for the player around the screen (focus, fitting, copying, help, announcements) is page_ui.js.
import { Terminal } from './xterm.js';
import createNumenhold from './numenhold.js';
import { setUpPage } from './page_ui.js';

const kColumns = 80;
const kRows = 25;

// The generator state for tests, from ?state=N (0 to 4294967295); -1 when the address asks
// for none and the game seeds from the time of day.
function stateFromAddress() {
  const text = new URLSearchParams(location.search).get('state');
  if (text === null || !/^[0-9]{1,10}$/.test(text) || Number(text) > 4294967295) {
    return -1;
  }
  return Number(text);
}

// Key bytes as the widget delivered them, piece by piece: a key's bytes arrive in one piece (a
// cursor key is ESC [ D at once), and the game takes each piece in one call.
class KeyPieces {
  constructor() {
    this.pieces = [];
  }

  push(bytes) {
    if (bytes.length === 0) {
      return;
    }
    this.pieces.push(bytes);
  }

  clear() {
    this.pieces = [];
  }

  // The length of the next piece; -1 when none waits.
  nextLength() {
    return this.pieces.length === 0 ? -1 : this.pieces[0].length;
  }

  take() {
    return this.pieces.shift();
  }
}

const term = new Terminal({
  cols: kColumns,
  rows: kRows,
  scrollback: 0,
  fontSize: 16,
  fontFamily: 'monospace',
  theme: { background: '#000000', foreground: '#c0c0c0', cursor: '#c0c0c0' },
});
term.open(document.getElementById('screen'));

const keys = new KeyPieces();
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

// For tests and measurements: the widget's screen as text, and where its cursor is.
function screenRows() {
  const buffer = term.buffer.active;
  const rows = [];
  for (let row = 0; row < kRows; row += 1) {
    // Blanks the game wrote and cells never written look the same: trailing ones go.
    rows.push(buffer.getLine(buffer.baseY + row).translateToString(true).replace(/ +$/, ''));
  }
  return rows;
}

function screenCursor() {
  return { row: term.buffer.active.cursorY + 1, column: term.buffer.active.cursorX + 1 };
}

const ui = setUpPage({ term, send, rows: screenRows, cursor: screenCursor });

// The module's calls into the page (page_bridge.cpp).
const page = {
  requestedState: stateFromAddress,
  pieceLength: () => keys.nextLength(),
  takePiece: () => keys.take(),
  show(bytes, questions, ended) {
    shown.writesPending += 1;
    term.write(bytes, () => {
      shown.writesPending -= 1;
      shown.questions = questions;
      ui.shown({ questions, ended });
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
  rows: screenRows,
  cursor: screenCursor,
};

createNumenhold({ page }).then((module) => {
  game = module;
  game._numenhold_keys();  // any typed while the module started
}).catch((error) => {
  term.write(`\x1b[2J\x1b[HThe game could not start in this browser: ${error}`);
});
