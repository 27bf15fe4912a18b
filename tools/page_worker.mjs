// Makes the page's service worker from its source at build time: the list of files it keeps for
// playing offline, and the name of the release those files are, as RELEASE-DIGEST, the digest
// being of every file's name and contents. A new release changes the name and so replaces the
// kept files in every browser that comes back; so does a rebuild that changed any file, so that
// a developer serving the page never plays yesterday's build.
//
//   node tools/page_worker.mjs SOURCE OUTPUT VERSION PAGE_FOLDER FILE...
// The FILEs are names in PAGE_FOLDER; the folder's own address ('./', the page) is kept too.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, output, version, folder, ...files] = process.argv.slice(2);
if (!source || !output || !version || !folder || files.length === 0) {
  console.error('usage: node tools/page_worker.mjs SOURCE OUTPUT VERSION PAGE_FOLDER FILE...');
  process.exit(2);
}
const digest = createHash('sha256');
for (const file of [...files].sort()) {
  digest.update(`${file}\0`);
  digest.update(readFileSync(join(folder, file)));
}
const release = `${version}-${digest.digest('hex').slice(0, 12)}`;
const worker = readFileSync(source, 'utf8');
for (const marker of ['%RELEASE%', '%FILES%']) {
  if (!worker.includes(marker)) {
    console.error(`${source}: no ${marker}`);
    process.exit(1);
  }
}
writeFileSync(output, worker.replace('%RELEASE%', release)
  .replace('%FILES%', JSON.stringify(['./', ...files.filter((file) => file !== 'index.html')])));
