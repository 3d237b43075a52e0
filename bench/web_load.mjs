// Load to interactive and bytes transferred of the page, side by side with
// plain static pages in the same Chromium run:
//   - "static": the same page without its script and module (same HTML,
//     styles, images): what the WebAssembly path costs;
//   - "images": a bare page with only the same banner pair and icon.
// Each load is cold: a fresh browser context without caches or service
// workers. A page is interactive once it has loaded and shown its content
// (the load event and the first contentful paint), and for the page also
// OK usable, the module instantiated.
// Then the page and the static copy again on slow 3G (2 s round trips,
// 50 KB/s each way), both served compressed by the same server.
//   node bench/web_load.mjs SITE_DIR [LOADS [SLOW_LOADS]]
// Prints medians and ratios; figures only, nothing is gated.
// QUILORA_BENCH_SECONDS caps its time (bench/budget.mjs): 70 % of it for the
// loads, the rest for those on slow 3G.
import {
  copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, serve } from '../tests/web/harness.mjs';
import { budgetPart } from './budget.mjs';

const [siteDir, loadsArgument] = process.argv.slice(2);
// Without the page's build there is nothing to measure: 77 tells CTest so.
if (!siteDir || !existsSync(join(siteDir, 'index.html'))) {
  console.error(`no page in ${siteDir}: build it first (scripts/web)`);
  process.exit(77);
}
const kLoads = Number(loadsArgument ?? 30);
const kSlowLoads = Number(process.argv[4] ?? 5);
// The site's files by their names without the digest ("banner.jpg").
const assets = Object.fromEntries(readdirSync(join(siteDir, 'assets'))
  .map((n) => [n.replace(/\.[0-9a-f]{10}\./, '.'), `assets/${n}`]));
const kImages = ['banner.jpg', 'banner@2x.jpg', 'icon-32.png'].map((n) => assets[n]);

const folders = [];
function folder(files, copies) {
  const dir = mkdtempSync(join(tmpdir(), 'quilora-bench-'));
  mkdirSync(join(dir, 'assets'));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  for (const name of copies) copyFileSync(join(siteDir, name), join(dir, name));
  folders.push(dir);
  return dir;
}
const page = readFileSync(join(siteDir, 'index.html'), 'utf8');
const staticDir = folder({
  // Without the script's line and the module's (which the page carries inside itself).
  'index.html': page.split('\n').filter((l) => !/<script |<template id="module"/.test(l)).join('\n'),
}, ['_headers', 'manifest.webmanifest', ...Object.values(assets).filter((n) => !/\.js$/.test(n))]);
const imagesDir = folder({ 'index.html': `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Images</title>
<link rel="icon" href="${kImages[2]}" sizes="32x32"></head>
<body><img src="${kImages[0]}" srcset="${kImages[0]} 1x, ${kImages[1]} 2x" width="826" height="65" alt="">
<p>A bare page with the same images.</p></body></html>
` }, ['_headers', ...kImages]);

const kinds = { quilora: siteDir, static: staticDir, images: imagesDir };
const servers = {};
for (const [kind, dir] of Object.entries(kinds)) servers[kind] = await serve(dir);
const browser = await launch();
const samples = Object.fromEntries(Object.keys(kinds).map((k) => [k, { ms: [], bytes: [] }]));

const kSlow3g = { offline: false, latency: 2000, downloadThroughput: 50 * 1024,
  uploadThroughput: 50 * 1024 };
async function loadOnce(kind, samplesOf = samples, network = null) {
  const server = servers[kind];
  const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 800, height: 760 } });
  const tab = await context.newPage();
  if (network) {
    const cdp = await context.newCDPSession(tab);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  const before = server.stats.bytes;
  await tab.goto(server.url, { waitUntil: 'load' });
  if (kind === 'quilora') await tab.waitForSelector('html[data-ready]');
  const ms = await tab.evaluate(async () => {
    const painted = await new Promise((resolve) => new PerformanceObserver((list, observer) => {
      const paint = list.getEntriesByName('first-contentful-paint')[0];
      if (paint) {
        observer.disconnect();
        resolve(paint.startTime);
      }
    }).observe({ type: 'paint', buffered: true }));
    const [navigation] = performance.getEntriesByType('navigation');
    const ready = performance.getEntriesByName('quilora-interactive')[0];
    return Math.max(navigation.loadEventEnd, painted, ready ? ready.startTime : 0);
  });
  // Requests made after the load event (the icon) are counted too.
  await tab.waitForTimeout(50);
  samplesOf[kind].ms.push(ms);
  samplesOf[kind].bytes.push(server.stats.bytes - before);
  await context.close();
}

const order = Object.keys(kinds);
const loadsPart = budgetPart('cold loads', 70, 3);
let loads = 0;
for (let i = 0; loadsPart.allows(i, kLoads); ++i, ++loads) {
  for (const kind of [...order.slice(i % order.length), ...order.slice(0, i % order.length)]) {
    await loadOnce(kind);
  }
}
const slow = { quilora: { ms: [], bytes: [] }, static: { ms: [], bytes: [] } };
const slowPart = budgetPart('cold loads on slow 3G', 30);
let slowLoads = 0;
for (let i = 0; slowPart.allows(i, kSlowLoads); ++i, ++slowLoads) {
  for (const kind of i % 2 ? ['static', 'quilora'] : ['quilora', 'static']) {
    await loadOnce(kind, slow, kSlow3g);
  }
}
await browser.close();
await Promise.all(Object.values(servers).map((s) => s.close()));
for (const dir of folders) rmSync(dir, { recursive: true, force: true });

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const m = Object.fromEntries(Object.entries(samples).map(([k, s]) => [k, { ms: median(s.ms), bytes: median(s.bytes) }]));
console.log(`${loads} cold loads each, medians:`);
console.log(`  quilora page: ${m.quilora.ms.toFixed(1)} ms to interactive, ${m.quilora.bytes} bytes`);
for (const kind of ['static', 'images']) {
  console.log(`  ${kind} page:${' '.repeat(7 - kind.length)} ${m[kind].ms.toFixed(1)} ms to load, ` +
    `${m[kind].bytes} bytes; ratio quilora/${kind}: time ${(m.quilora.ms / m[kind].ms).toFixed(2)}x, ` +
    `bytes ${(m.quilora.bytes / m[kind].bytes).toFixed(2)}x`);
}
if (slowLoads > 0) {
  const q = median(slow.quilora.ms), st = median(slow.static.ms);
  console.log(`${slowLoads} cold loads each on slow 3G (2 s round trips, 50 KB/s), medians: ` +
    `quilora page ${q.toFixed(0)} ms to interactive (${median(slow.quilora.bytes)} bytes), ` +
    `static page ${st.toFixed(0)} ms to load (${median(slow.static.bytes)} bytes); ` +
    `ratio ${(q / st).toFixed(2)}x`);
}
