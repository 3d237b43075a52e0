// What the page's tests and the benchmark share: a static server for a
// folder that counts the bytes it sends, and the system's browser: Chromium,
// or the engine that QUILORA_ENGINE names (firefox: Firefox ESR; webkit:
// WebKitGTK), driven through engines.mjs with the same interface.
import { fork } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { firefoxBrowser, firefoxPersistent, longestInput, Unsupported, webkitBrowser, webkitPersistent }
  from './engines.mjs';

export { longestInput, Unsupported };
const kEngines = { chromium: 'Chromium', firefox: 'Firefox', webkit: 'WebKit' };
const kEngine = process.env.QUILORA_ENGINE || 'chromium';
if (!kEngines[kEngine]) throw new Error(`QUILORA_ENGINE: no engine "${kEngine}" (chromium, firefox, webkit)`);
// The engine's name as the tests print it.
export const engine = kEngines[kEngine];

// Serves `folder` (serve.mjs) as a host should, or with kind "plain" as a
// host that sends no caching rules; `stats` counts the requests answered and
// the bytes sent, and `log` holds every response's path, status and bytes.
export async function serve(folder, kind = 'host') {
  const stats = { bytes: 0, requests: 0, log: [] };
  const child = fork(fileURLToPath(new URL('serve.mjs', import.meta.url)), [folder, kind]);
  const port = await new Promise((resolve, reject) => {
    child.on('message', (m) => {
      if (m.port) resolve(m.port);
      if (m.bytes !== undefined) {
        stats.bytes += m.bytes;
        stats.requests += 1;
        stats.log.push(m);
      }
    });
    child.on('exit', () => reject(new Error('the server stopped')));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stats,
    close: () => new Promise((resolve) => { child.once('exit', resolve); child.kill(); }),
  };
}

export const kChromium = process.env.QUILORA_CHROMIUM ?? '/usr/bin/chromium';

// Headless, without the browser's own traffic (updates, metrics, sync).
// Playwright adds --no-sandbox itself where it runs as root.
const kOptions = {
  executablePath: kChromium,
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--no-first-run', '--metrics-recording-only',
    '--disable-features=Translate,MediaRouter,OptimizationHints'],
};
export function launch() {
  if (kEngine === 'firefox') return firefoxBrowser();
  if (kEngine === 'webkit') return webkitBrowser();
  return chromium.launch(kOptions);
}
// A browser with a profile in `folder`, as an installed browser has.
export function launchPersistent(folder, options = {}) {
  if (kEngine === 'firefox') return firefoxPersistent(folder, options);
  if (kEngine === 'webkit') return webkitPersistent(folder, options);
  return chromium.launchPersistentContext(folder, { ...kOptions, ...options });
}
