// Lighthouse's verdict on the page as scripts/web's server serves it, in the
// system's Chromium, on a phone (Lighthouse's default: a slow 4G network and
// a slow processor, both simulated) and on a desktop; then Chromium's own
// check of whether the page can be installed as an app.
//   node lighthouse_test.mjs SITE_DIR
// Fails unless performance, accessibility, best practices and SEO score 100
// for both and Chromium finds nothing that keeps the page from being
// installed.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse, { desktopConfig } from 'lighthouse';
import { kChromium, launchPersistent, serve } from './harness.mjs';

const [siteDir] = process.argv.slice(2);
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];

let failures = 0;
function report(ok, line) {
  if (!ok) failures += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${line}`);
}

// Lighthouse times the page's work on this machine (wall-clock times, scaled
// for the phone's slower processor); other work on a shared machine only ever
// stretches those times, and so a profile passes on its best run of up to
// kRuns, as Lighthouse's documentation on variability advises more than one
// run. A fault of the page's own (a missing text alternative, a script that
// blocks the first paint) fails every run. scripts/test runs this test once
// the others are done.
const kRuns = 5;

const server = await serve(siteDir);
const profile = mkdtempSync(join(tmpdir(), 'quilora-lighthouse-'));
const chrome = await chromeLauncher.launch({
  chromePath: kChromium,
  userDataDir: profile,
  chromeFlags: ['--headless=new', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--no-first-run',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});

// Each category's score (0 to 100) and the weighted audits that fell short.
function verdict(lhr) {
  return kCategories.map((id) => {
    const category = lhr.categories[id];
    const short = category.auditRefs.filter((ref) => ref.weight > 0)
      .map((ref) => lhr.audits[ref.id]).filter((a) => a.score !== null && a.score < 1)
      .map((a) => `${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ''}`);
    return { title: category.title, score: Math.round((category.score ?? 0) * 100), short };
  });
}

async function audit(kind, config) {
  const flags = { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: kCategories };
  let best = null;
  for (let run = 1; run <= kRuns; ++run) {
    const { lhr } = await lighthouse(server.url, flags, config);
    const scores = verdict(lhr);
    const total = scores.reduce((sum, s) => sum + s.score, 0);
    const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
      'cumulative-layout-shift', 'speed-index'].map((id) => `${id} ${lhr.audits[id]?.displayValue}`);
    console.log(`     ${kind}, run ${run} (processor slowed ` +
      `${lhr.configSettings.throttling.cpuSlowdownMultiplier} times): ` +
      `${scores.map((s) => `${s.title} ${s.score}`).join(', ')}; ${metrics.join(', ')}` +
      `${lhr.runtimeError ? `; ${lhr.runtimeError.message}` : ''}`);
    if (!best || total > best.total) best = { total, scores, version: lhr.lighthouseVersion };
    if (total === 100 * kCategories.length) break;
  }
  for (const s of best.scores) {
    report(s.score === 100, `${kind} (Lighthouse ${best.version}) ${s.title}: ${s.score}` +
      `${s.short.length ? `; short: ${s.short.join(', ')}` : ''}`);
  }
}

try {
  await audit('phone', undefined);
  await audit('desktop', desktopConfig);
} finally {
  await chrome.kill();
}

// Chromium's installability check, in a browser profile as an installed
// browser has one (a private window can never install), once the service
// worker has taken over.
const installProfile = mkdtempSync(join(tmpdir(), 'quilora-install-'));
const context = await launchPersistent(installProfile);
try {
  const tab = context.pages()[0] ?? await context.newPage();
  await tab.goto(server.url);
  await tab.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(tab);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const { errors } = await cdp.send('Page.getAppManifest');
  report(installabilityErrors.length === 0 && errors.length === 0,
    `installable: ${installabilityErrors.length || errors.length
      ? JSON.stringify({ installabilityErrors, manifestErrors: errors }) : 'nothing keeps it from it'}`);
} finally {
  await context.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(installProfile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
