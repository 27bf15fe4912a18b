// Makes the page's "How to play" panel from the manual page at build time, so that there is one
// text to keep: the sections a player needs, turned from the manual's roff into HTML and put in
// the place index.html keeps for them (the line `<!-- how to play -->`).
//
//   node tools/man_page_help.mjs MAN_PAGE TEMPLATE OUTPUT "SECTION=Title" ...
//
// Each SECTION is a `.SH` heading of the manual, in the manual's order; it becomes a heading
// Title. Lines between `.\" browser-help: skip` and `.\" browser-help: end` stay out (what only a
// terminal has, such as the keys that stop or suspend the program). Only the requests and
// escapes the manual uses are understood; anything else stops the build rather than showing the
// player a stray piece of roff.
import { readFileSync, writeFileSync } from 'node:fs';

const kPlaceholder = '<!-- how to play -->';

const kEscapes = {
  '\\-': '-',
  '\\e': '\\',
  '\\&': '',
  '\\%': '',
  '\\(lq': '\u201c',
  '\\(rq': '\u201d',
  '\\(co': '\u00a9',
  '\\(mu': '\u00d7',
  '\\(em': '\u2014',
};

function fail(where, message) {
  console.error(`${where}: ${message}`);
  process.exit(1);
}

function escapeHtml(text) {
  return text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
}

// Plain text of a piece of roff, HTML-escaped, with its escapes resolved.
function inlineText(roff, where) {
  let html = '';
  for (let at = 0; at < roff.length;) {
    if (roff[at] !== '\\') {
      html += escapeHtml(roff[at]);
      at += 1;
      continue;
    }
    const escape = Object.keys(kEscapes).find((name) => roff.startsWith(name, at));
    if (escape === undefined) {
      fail(where, `the help panel does not know the escape ${roff.slice(at, at + 4)}`);
    }
    html += kEscapes[escape];
    at += escape.length;
  }
  return html;
}

// The arguments of a request: words separated by blanks, or in double quotes.
function requestArguments(rest) {
  const words = [];
  const pattern = /"([^"]*)"|(\S+)/g;
  for (const match of rest.matchAll(pattern)) {
    words.push(match[1] ?? match[2]);
  }
  return words;
}

const kFonts = { B: 'b', I: 'i', R: null };

// .B, .I and the alternating requests (.BR, .RB, .IR ...): the words in turn in each font,
// without blanks between them.
function fontRequest(name, rest, where) {
  const words = requestArguments(rest);
  const fonts = name.length === 1 ? [name] : [...name];
  const piece = (text, font) => {
    const tag = kFonts[font];
    const html = inlineText(text, where);
    return tag ? `<${tag}>${html}</${tag}>` : html;
  };
  if (name.length === 1) {
    return piece(words.join(' '), name);
  }
  return words.map((word, index) => piece(word, fonts[index % 2])).join('');
}

// The HTML of the chosen sections, built block by block: paragraphs, definition lists (.TP,
// and .IP with a tag) and numbered lists (.IP with a tag such as "1.").
class HelpWriter {
  constructor() {
    this.html = [];
    this.list = null;   // 'dl' or 'ol' while one is open
    this.block = null;  // the open paragraph, list term or list item: { close, words }
    this.termNext = false;
  }

  closeBlock() {
    if (this.block) {
      this.html.push(`${this.block.open}${this.block.words.join(' ')}${this.block.close}`);
      this.block = null;
    }
  }

  closeAll() {
    this.closeBlock();
    if (this.list) {
      this.html.push(`</${this.list}>`);
      this.list = null;
    }
    this.termNext = false;
  }

  openList(kind) {
    this.closeBlock();
    if (this.list !== kind) {
      this.closeAll();
      this.html.push(`<${kind}>`);
      this.list = kind;
    }
  }

  heading(level, text) {
    this.closeAll();
    this.html.push(`<h${level}>${text}</h${level}>`);
  }

  paragraph() {
    this.closeAll();
  }

  // .TP: the next line is the term, the lines after it its description.
  taggedEntry() {
    this.openList('dl');
    this.termNext = true;
  }

  numberedItem() {
    this.openList('ol');
    this.block = { open: '<li>', close: '</li>', words: [] };
  }

  definition(term) {
    this.openList('dl');
    this.html.push(`<dt>${term}</dt>`);
    this.block = { open: '<dd>', close: '</dd>', words: [] };
  }

  text(html) {
    if (this.termNext) {
      this.termNext = false;
      this.definition(html);
      return;
    }
    if (!this.block) {
      this.closeAll();
      this.block = { open: '<p>', close: '</p>', words: [] };
    }
    this.block.words.push(html);
  }

  finish() {
    this.closeAll();
    return this.html.join('\n');
  }
}

function sectionTitle(text) {
  return text.replace(/^"(.*)"$/, '$1');
}

function helpHtml(roff, manPage, titles) {
  const writer = new HelpWriter();
  let taking = false;
  let skipping = false;
  const found = new Set();
  for (const [index, line] of roff.split('\n').entries()) {
    const where = `${manPage}:${index + 1}`;
    if (/^\.\\"\s*browser-help:\s*skip/.test(line)) {
      skipping = true;
      continue;
    }
    if (/^\.\\"\s*browser-help:\s*end/.test(line)) {
      skipping = false;
      continue;
    }
    const request = /^\.([A-Za-z]+)\s*(.*)$/.exec(line);
    if (request && request[1] === 'SH') {
      const name = sectionTitle(request[2]);
      taking = titles.has(name);
      if (taking) {
        found.add(name);
        writer.heading(3, escapeHtml(titles.get(name)));
      } else {
        writer.closeAll();
      }
      continue;
    }
    if (!taking || skipping || line.startsWith('.\\"') || line === '.' || line.trim() === '') {
      continue;
    }
    if (!request) {
      writer.text(inlineText(line, where));
      continue;
    }
    const [, name, rest] = request;
    if (name === 'SS') {
      writer.heading(4, inlineText(sectionTitle(rest), where));
    } else if (name === 'PP' || name === 'LP' || name === 'P') {
      writer.paragraph();
    } else if (name === 'TP') {
      writer.taggedEntry();
    } else if (name === 'IP') {
      const [tag] = requestArguments(rest);
      if (tag && /^[0-9]+\.$/.test(tag)) {
        writer.numberedItem();
      } else if (tag) {
        writer.definition(inlineText(tag, where));
      } else {
        writer.paragraph();
      }
    } else if (/^(B|I|[BIR]{2})$/.test(name)) {
      writer.text(fontRequest(name, rest, where));
    } else {
      fail(where, `the help panel does not know the request .${name}`);
    }
  }
  for (const name of titles.keys()) {
    if (!found.has(name)) {
      fail(manPage, `no section ${name}`);
    }
  }
  if (skipping) {
    fail(manPage, 'a "browser-help: skip" without its "browser-help: end"');
  }
  return writer.finish();
}

const [manPage, template, output, ...sections] = process.argv.slice(2);
if (!manPage || !template || !output || sections.length === 0) {
  fail('usage', 'node tools/man_page_help.mjs MAN_PAGE TEMPLATE OUTPUT "SECTION=Title" ...');
}
const titles = new Map(sections.map((section) => {
  const at = section.indexOf('=');
  return at < 0 ? [section, section] : [section.slice(0, at), section.slice(at + 1)];
}));
const page = readFileSync(template, 'utf8');
if (page.split(kPlaceholder).length !== 2) {
  fail(template, `needs the line ${kPlaceholder} once, where the panel goes`);
}
const help = helpHtml(readFileSync(manPage, 'utf8'), manPage, titles);
writeFileSync(output, page.replace(kPlaceholder, () => help));
