// Puts the page's Content-Security-Policy into index.html at build time. The page loads only its
// own files and runs no code it did not bring; the policy says so to the browser, so that nothing
// slipped into the page later (a script from elsewhere, markup turned into code) can run. The one
// inline script, which tells a player who opened the page from a file what to do, is allowed by
// its hash, computed here from the page as built; the policy takes the place of the marker
// `%PAGE_POLICY%` in the page's meta element. A server that sends the policy as a header too
// (tools/serve_page.py) reads it back from that element.
//
//   node tools/page_policy.mjs INPUT OUTPUT
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const kMarker = '%PAGE_POLICY%';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node tools/page_policy.mjs INPUT OUTPUT');
  process.exit(2);
}
const page = readFileSync(input, 'utf8');
if (!page.includes(kMarker)) {
  console.error(`${input}: no ${kMarker} to put the policy in`);
  process.exit(1);
}

// The hash of each inline script, over its text exactly as it stands between the tags.
const inlineScripts = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => match[1]);
const hashes = inlineScripts.map(
  (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`);

// WebAssembly needs 'wasm-unsafe-eval' to be compiled at all; the terminal widget sets its
// colours and sizes in style elements of its own, hence inline styles; the images (the icon) and
// the game's WebAssembly come from the page's own folder, and so do the web app manifest and the
// service worker that keeps the files for playing offline.
const policy = [
  "default-src 'none'",
  ["script-src 'self' 'wasm-unsafe-eval'", ...hashes].join(' '),
  "style-src 'self' 'unsafe-inline'",
  "img-src 'self'",
  "connect-src 'self'",
  "manifest-src 'self'",
  "worker-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
writeFileSync(output, page.replace(kMarker, policy));
