// Lighthouse's verdict on the page as scripts/web's server serves it, in the
// system's Chromium, on a phone (Lighthouse's default: a slow 4G network and
// a slow processor, both simulated) and on a desktop; then Chromium's own
// check of whether the page can be installed as an app.
//   node lighthouse_test.mjs SITE_DIR
// Fails unless every category scores 100 in both runs and Chromium finds
// nothing that keeps the page from being installed.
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

// Lighthouse slows the processor down 4 times for a phone, a factor meant for
// a fast desktop processor; on a slower or busy machine the same factor would
// judge the machine, not the page. Lighthouse's own measure of the machine's
// speed (its benchmark index, about 1000 and more on a fast desktop) scales
// the factor down accordingly, as Lighthouse's documentation advises.
const kFastMachine = 1000;
function cpuSlowdown(benchmarkIndex, wanted) {
  return Math.max(1, Math.min(wanted, (wanted * benchmarkIndex) / kFastMachine));
}

const server = await serve(siteDir);
const profile = mkdtempSync(join(tmpdir(), 'quilora-lighthouse-'));
const chrome = await chromeLauncher.launch({
  chromePath: kChromium,
  userDataDir: profile,
  chromeFlags: ['--headless=new', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--no-first-run',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});

async function audit(kind, config) {
  const flags = { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: kCategories };
  // A first run measures the machine; the second is the verdict.
  const probe = await lighthouse(server.url, { ...flags, onlyCategories: ['performance'] }, config);
  const index = probe.lhr.environment.benchmarkIndex;
  const wanted = (config?.settings?.throttling ?? probe.lhr.configSettings.throttling).cpuSlowdownMultiplier;
  const slowdown = cpuSlowdown(index, wanted);
  const settings = { ...(config?.settings ?? {}),
    throttling: { ...probe.lhr.configSettings.throttling, cpuSlowdownMultiplier: slowdown } };
  const { lhr } = await lighthouse(server.url, flags,
    { extends: 'lighthouse:default', ...(config ?? {}), settings });
  console.log(`${kind}: Lighthouse ${lhr.lighthouseVersion}, benchmark index ${index}, ` +
    `processor slowed ${slowdown.toFixed(2)} times`);
  for (const id of kCategories) {
    const category = lhr.categories[id];
    const score = Math.round((category.score ?? 0) * 100);
    const short = category.auditRefs.filter((ref) => ref.weight > 0)
      .map((ref) => lhr.audits[ref.id]).filter((a) => a.score !== null && a.score < 1)
      .map((a) => `${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ''}`);
    report(score === 100, `${kind} ${category.title}: ${score}${short.length ? `; short: ${short.join(', ')}` : ''}`);
  }
  const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
    'cumulative-layout-shift', 'speed-index'].map((id) => `${id} ${lhr.audits[id].displayValue}`);
  console.log(`     ${metrics.join(', ')}`);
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
