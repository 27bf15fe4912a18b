// The page around the game's screen, for the player: the focus that always comes back to the
// game, a screen that fits any window (a phone's too), the on-screen keys, copying, the "How to
// play" panel, and what a screen reader announces. It knows nothing of how the game runs; it
// hears of the game only through the narrow interface that setUpPage takes and returns:
//
//   setUpPage({ term, send, rows, cursor })
//     term    the terminal widget that shows the game's screen
//     send    types key bytes (a string of them) into the game
//     rows    the 25 screen rows as text, trailing blanks removed
//     cursor  the cursor's { row, column }, from 1
//   returns { shown({ questions, ended }) }: to be called each time the widget has drawn a frame
//     the game handed it, with the count of questions asked so far in the run and whether the
//     run has ended.

const kHintTyping = 'Type a number, then press Enter.';
const kHintClick = 'Click or tap the screen to type.';
const kHintEnded = 'The game has ended: Play again starts a new one.';
const kColumns = 80;
const kScreenRows = 25;

// What each on-screen key sends: the bytes the widget sends for the same key on a keyboard.
const kKeyBytes = { backspace: '\x7f', enter: '\r' };

// Keys that reach the page while nothing has the focus, and the bytes the widget would have sent.
const kForwardedKeys = { Enter: '\r', Backspace: '\x7f', Escape: '\x1b' };

// Font sizes the screen may take: the largest that lets the whole page fit the window, within
// these bounds, in steps of a quarter pixel.
const kLargestFont = 18;
const kSmallestFont = 4;
// On a phone held upright 80 columns across would be too small to read: the screen keeps a
// size that reads (within these bounds, as the height allows) and scrolls sideways instead.
const kUprightFonts = { smallest: 12, largest: 15 };

export function setUpPage({ term, send, rows, cursor }) {
  term.options.screenReaderMode = true;
  quietenWidgetAnnouncements(term);
  // Tapping the screen gives it the focus for a hardware keyboard, but brings up no text
  // keyboard: the on-screen keys are the keyboard.
  term.textarea.setAttribute('inputmode', 'none');
  term.textarea.setAttribute('aria-label', 'Your answer');

  const focusGame = () => {
    const ended = document.getElementById('ended');
    if (ended.hidden) {
      term.focus();
    } else {
      document.getElementById('play-again').focus();
    }
  };
  keepFocusOnGame(term, send, focusGame);
  wireOnScreenKeys(send);
  wireCopying(term, rows);
  wireHelp(focusGame);
  fitScreenToWindow(term);
  wireFullscreen(focusGame);
  keepForOffline();

  const announcer = new Announcer(document.getElementById('announcer'), rows, cursor);
  let questions = -1;
  return {
    shown(frame) {
      announcer.shown(frame);
      showEnded(frame.ended);
      // Each new question comes into view on a screen that scrolls sideways.
      if (frame.questions !== questions || frame.ended) {
        questions = frame.questions;
        scrollToCursor(cursor());
      }
    },
  };
}

// After a quit the keys type nothing: the hint says what does play on.
function showEnded(ended) {
  document.body.classList.toggle('ended', ended);
  const hint = document.getElementById('hint');
  if (ended) {
    hint.textContent = kHintEnded;
  } else if (hint.textContent === kHintEnded) {
    hint.textContent = kHintTyping;
  }
}

// Where the screen is wider than its frame (a phone upright), shows the cursor's column: from
// the left edge when the cursor is in view there, as most questions are, else with the cursor
// a few columns from the right edge.
function scrollToCursor({ row, column }) {
  const screen = document.getElementById('screen');
  if (screen.scrollWidth > screen.clientWidth) {
    const cell = screen.scrollWidth / kColumns;
    const right = (column + 2) * cell;
    screen.scrollLeft = right <= screen.clientWidth ? 0 : right - screen.clientWidth;
  }
  // Where even the frame's height gave way (fonts wider than usual on a short phone), the
  // question's row is brought into view as well.
  if (screen.scrollHeight > screen.clientHeight) {
    const line = screen.scrollHeight / kScreenRows;
    const below = (row + 1) * line;
    screen.scrollTop = below <= screen.clientHeight ? 0 : below - screen.clientHeight;
  }
}

// With its screen-reader mode on, the widget reads out the characters as they are written. The
// game draws by moving the cursor about and writing the cells that changed, so that would be
// pieces of rows run together; the page announces whole rows instead (Announcer), and the
// widget's own announcements are silenced. Its accessible copy of the rows stays, for reading
// the screen line by line.
function quietenWidgetAnnouncements(term) {
  for (const region of term.element.querySelectorAll('.live-region')) {
    region.setAttribute('aria-live', 'off');
  }
}

// Any click or tap on the page that is not on a control gives the keys back to the game, and
// a key pressed while nothing has the focus goes to the game as well. The frame of the screen
// and the hint show whether the game has the keys.
function keepFocusOnGame(term, send, focusGame) {
  const screen = document.getElementById('screen');
  const hint = document.getElementById('hint');
  const showFocus = () => {
    const hasFocus = document.activeElement === term.textarea;
    screen.classList.toggle('has-focus', hasFocus);
    if (!document.body.classList.contains('ended')) {
      hint.textContent = hasFocus ? kHintTyping : kHintClick;
    }
  };
  term.textarea.addEventListener('focus', showFocus);
  term.textarea.addEventListener('blur', showFocus);

  document.addEventListener('click', (event) => {
    if (event.target.closest('a, button, input, select, textarea, summary, dialog')) {
      return;
    }
    // A drag that selected text of the page, to copy it, keeps its selection.
    if (!document.getSelection().isCollapsed) {
      return;
    }
    focusGame();
  });

  document.addEventListener('keydown', (event) => {
    const focused = document.activeElement;
    if ((focused && focused !== document.body) || event.ctrlKey || event.metaKey || event.altKey) {
      return;
    }
    focusGame();
    const bytes = event.key.length === 1 ? event.key : kForwardedKeys[event.key];
    if (bytes !== undefined && document.activeElement === term.textarea) {
      event.preventDefault();
      send(bytes);
    }
  });

  term.focus();
  showFocus();
}

function wireOnScreenKeys(send) {
  for (const button of document.querySelectorAll('#keys button')) {
    // The keys leave the focus where it was, so that typing goes on into the screen.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      const name = button.dataset.send;
      send(kKeyBytes[name] ?? name);
    });
  }
}

// Ctrl+C (Cmd+C) copies the selection, as in a terminal window; without a selection it is the
// key the game gets, as before. "Copy screen" copies all 25 rows.
function wireCopying(term, rows) {
  const status = document.getElementById('copied');
  let statusTimer = null;
  const report = (text) => {
    status.textContent = text;
    clearTimeout(statusTimer);
    statusTimer = setTimeout(() => {
      status.textContent = '';
    }, 2500);
  };

  term.attachCustomKeyEventHandler((event) => {
    const copyKey = (event.ctrlKey || event.metaKey) && !event.altKey &&
      event.key.toLowerCase() === 'c';
    if (!copyKey || !term.hasSelection()) {
      return true;
    }
    if (event.type === 'keydown') {
      event.preventDefault();
      copyText(term.getSelection(), term.textarea);
    }
    return false;
  });

  const button = document.getElementById('copy-screen');
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', async () => {
    const copied = await copyText(`${rows().join('\n')}\n`, document.activeElement);
    report(copied ? 'Screen copied.' : 'The browser refused to copy.');
  });
}

// The clipboard's own call where the page may use it (served over https, or from this
// machine); elsewhere the older copy command, through a text field of the moment. The focus
// goes back to where it was.
async function copyText(text, focusAfter) {
  try {
    if (navigator.clipboard && window.isSecureContext) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // refused: the older way may still work
  }
  const field = document.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.className = 'visually-hidden';
  document.body.append(field);
  field.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  field.remove();
  focusAfter?.focus();
  return copied;
}

// The "How to play" panel: a dialog over the game, closed by its button, by Escape or by a tap
// beside it; the keys then go back to the game.
function wireHelp(focusGame) {
  const dialog = document.getElementById('help');
  const open = document.getElementById('help-open');
  open.addEventListener('click', () => {
    dialog.showModal();
    dialog.scrollTop = 0;
  });
  dialog.addEventListener('click', (event) => {
    if (event.target === dialog) {
      dialog.close();
    }
  });
  dialog.addEventListener('close', focusGame);
}

// Scales the font so that all 80 columns fit the width and the whole page, keys included, the
// height of the window; on a phone held sideways the keys stand beside the screen (page.css).
// On a phone held upright only the height is fitted, within sizes that read, and the screen
// scrolls sideways in its frame.
function fitScreenToWindow(term) {
  const screen = document.getElementById('screen');
  const game = document.getElementById('game');
  const keys = document.getElementById('keys');
  const root = document.documentElement;

  // Upright on a phone the screen scrolls sideways (page.css), and only the height bounds it.
  const scrollsSideways = () => getComputedStyle(screen).overflowX !== 'visible';
  const availableWidth = () => {
    const style = getComputedStyle(game);
    if (style.flexDirection !== 'row') {
      return game.clientWidth;
    }
    return game.clientWidth - keys.offsetWidth - parseFloat(style.columnGap || '0');
  };
  // The page's height beside the window's: what the screen may grow by, or must give up.
  const heightToSpare = () => window.innerHeight - document.body.getBoundingClientRect().height;
  const fits = () => (scrollsSideways() || screen.offsetWidth <= availableWidth()) &&
    heightToSpare() >= 0 && root.scrollWidth <= window.innerWidth;
  const setSize = (size) => {
    if (term.options.fontSize !== size) {
      term.options.fontSize = size;
    }
  };

  // From the size the measurements suggest, then down a step at a time while the page does not
  // fit: the cells are whole device pixels, so the screen does not scale exactly with the size.
  const fit = () => {
    document.body.classList.remove('no-room-for-hints');
    screen.classList.remove('gives-height');
    screen.style.maxHeight = '';
    fitFont();
    // A short phone whose fonts set the heading and the hints wider than usual may have no
    // room at the smallest size that reads: the hint to turn the phone gives way to the keys.
    if (!fits() && scrollsSideways()) {
      document.body.classList.add('no-room-for-hints');
      fitFont();
    }
    // Wider still, at the smallest size that reads: the keys stay in view, and the frame gives
    // up the height that is missing and scrolls up and down as well as sideways.
    if (!fits() && scrollsSideways() && heightToSpare() < 0) {
      screen.style.maxHeight = `${Math.max(screen.offsetHeight + heightToSpare(), 0)}px`;
      screen.classList.add('gives-height');
    }
  };
  const fitFont = () => {
    const upright = scrollsSideways();
    const smallest = upright ? kUprightFonts.smallest : kSmallestFont;
    const largest = upright ? kUprightFonts.largest : kLargestFont;
    const quarter = (size) => Math.max(smallest, Math.min(largest, Math.floor(size * 4) / 4));
    const widthScale = upright ? Infinity : availableWidth() / screen.offsetWidth;
    const heightScale = (screen.offsetHeight + heightToSpare()) / screen.offsetHeight;
    let size = quarter(term.options.fontSize * Math.min(widthScale, Math.max(heightScale, 0)));
    setSize(size);
    while (!fits() && size > smallest) {
      size = quarter(size - 0.25);
      setSize(size);
    }
  };

  let pending = false;
  const fitSoon = () => {
    if (!pending) {
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        fit();
      });
    }
  };
  window.addEventListener('resize', fitSoon);
  window.visualViewport?.addEventListener('resize', fitSoon);
  document.fonts?.ready.then(fitSoon);
  // The page changes height too: the offer to play again, a line that wraps. Once fitted, the
  // size stays, and so does the page's height.
  new ResizeObserver(fitSoon).observe(document.body);
  fit();
}

// "Full screen", where the browser lets a page fill the screen (not a phone's Safari, for one):
// the page fits itself to the new size as to any other. The keys go back to the game after.
function wireFullscreen(focusGame) {
  const button = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) {
    return;
  }
  button.hidden = false;
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    const done = document.fullscreenElement ?
      document.exitFullscreen() : document.documentElement.requestFullscreen();
    done.catch(() => {}).finally(focusGame);
  });
  document.addEventListener('fullscreenchange', () => {
    button.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });
}

// The service worker (service-worker.js) keeps the page's files, so that the page plays offline
// once loaded and installs as an app. Browsers have none for a page from a server elsewhere than
// https or this machine; there the page plays as well, online only. It is registered once the
// page has loaded, so that it takes nothing from the first start.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  const register = () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Refused (storage off, a private window): the page plays on without it.
    });
  };
  if (document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register, { once: true });
  }
}

// Tells a screen reader each new question: the rows that changed since the last question, top
// to bottom, and then the row with the prompt. The events, the status and the question are so
// read out as they appear, and a question asked again is announced again.
class Announcer {
  constructor(region, rows, cursor) {
    this.region = region;
    this.rows = rows;
    this.cursor = cursor;
    this.questions = 0;
    this.ended = false;
    this.lastRows = [];
  }

  shown({ questions, ended }) {
    if (questions === this.questions && ended === this.ended) {
      return;
    }
    this.questions = questions;
    this.ended = ended;
    const rows = this.rows();
    // The last screen of a run has no question: every row that changed is read.
    const promptRow = ended ? -1 : this.cursor().row - 1;
    const lines = [];
    for (const [row, text] of rows.entries()) {
      if (row !== promptRow && text !== (this.lastRows[row] ?? '') && text.trim() !== '') {
        lines.push(text);
      }
    }
    if (ended) {
      lines.push('The game has ended.');
    } else {
      lines.push(rows[promptRow]);
    }
    this.lastRows = rows;
    // New nodes each time, so that the same question asked again is read again.
    this.region.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
  }
}
