// The page's folder, every file compressed as a web server would send it
// (gzip at its highest level; brotli where the server has it is smaller):
//   node site_size.mjs SITE_DIR LIMIT_KB
// Fails when the total exceeds the limit.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync } from 'node:zlib';

const [site, limit] = process.argv.slice(2);
let raw = 0, gzip = 0, brotli = 0;
const names = readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile()).map((e) => join(e.parentPath ?? e.path, e.name).slice(site.length + 1)).sort();
for (const name of names) {
  const bytes = readFileSync(join(site, name));
  const g = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzip += g;
  brotli += brotliCompressSync(bytes).length;
  console.log(`${name.padEnd(36)} ${String(bytes.length).padStart(7)} B, gzip ${String(g).padStart(7)} B`);
}
const kb = (n) => (n / 1024).toFixed(1);
console.log(`folder: ${kb(raw)} KB, gzip ${kb(gzip)} KB, brotli ${kb(brotli)} KB (limit ${limit} KB gzip)`);
process.exit(gzip <= Number(limit) * 1024 ? 0 : 1);
