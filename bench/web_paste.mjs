// A long paste (Ctrl+V) into the page's Total Power box, then keystrokes
// there, in each browser engine at hand: the time the paste and each
// keystroke take until the next frame (from the key's time stamp to a task
// after the frame that shows it). Side by side, a bare page whose input holds
// a text of at most 1 MB whole, as the page's boxes did before they kept
// their texts in the module (with 10 MB it takes minutes).
//   node bench/web_paste.mjs SITE_DIR [MB...]      (default 10; MB = 10^6 characters)
// Chromium through playwright-core; Firefox ESR through puppeteer-core's
// WebDriver BiDi where tests/web's lock file has it. Figures only, nothing
// is gated. QUILORA_BENCH_SECONDS caps its time (bench/budget.mjs): half of
// it for each browser.
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, serve } from '../tests/web/harness.mjs';
import { budgetPart } from './budget.mjs';

const [siteDir, ...sizes] = process.argv.slice(2);
// Without the page's build there is nothing to measure: 77 tells CTest so.
if (!siteDir || !existsSync(join(siteDir, 'index.html'))) {
  console.error(`no page in ${siteDir}: build it first (scripts/web)`);
  process.exit(77);
}
const kSizes = (sizes.length ? sizes : ['10']).map(Number);
const kKeys = ['5', '5', 'Backspace', 'ArrowLeft', 'ArrowLeft', '5', 'Home', '1', 'Delete', 'End'];
const kRounds = 3;
const kBareMb = 1;

const bare = mkdtempSync(join(tmpdir(), 'quilora-paste-'));
writeFileSync(join(bare, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A bare input</title></head>
<body><input id="Text1" type="text" autocomplete="off" spellcheck="false"></body></html>
`);
const servers = { quilora: await serve(siteDir), bare: await serve(bare, 'plain') };

// In the page: each key's time until the frame after it.
function watchKeys() {
  window.quiloraTimes = [];
  addEventListener('keydown', (event) => {
    const start = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.quiloraTimes.push({ key: event.key, ms: performance.now() - start });
      channel.port2.postMessage(0);
    });
  }, true);
}

// In the page, just after a click on Text1: the text on the clipboard.
async function copy(characters) {
  let text = '';
  while (text.length < characters) text += '1234567890 ';
  await navigator.clipboard.writeText(text.slice(0, characters));
}

const keysWatched = (n) => new Promise((resolve) => {
  const done = () => (window.quiloraTimes.length >= n ? resolve() : setTimeout(done, 5));
  done();
});

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function measure(engine, open) {
  const part = budgetPart(engine, 50);
  const wanted = kSizes.length * 2;
  let done = 0;
  for (const mb of kSizes) {
    for (const kind of ['quilora', 'bare']) {
      if (!part.allows(done++, wanted)) return;
      const name = kind === 'quilora' ? `${engine}, ${mb} MB, the page`
        : `${engine}, ${Math.min(mb, kBareMb)} MB, a bare input`;
      // A browser may give up on a bare input of megabytes: said, and on.
      await once(name, kind, mb, open).catch((error) => {
        console.log(`${name}: stopped: ${error.message.split('\n')[0]}`);
      });
    }
  }
}

async function once(name, kind, mb, open) {
  const page = await open(servers[kind].url);
  try {
    if (kind === 'quilora') {
      await page.evaluate(() => new Promise((resolve) => {
        const ready = () => (document.documentElement.dataset.ready !== undefined ? resolve() : setTimeout(ready, 20));
        ready();
      }));
    }
    await page.evaluate(watchKeys);
    await page.click('#Text1');
    // A bare input takes seconds a key with a megabyte, minutes with ten.
    const characters = (kind === 'bare' ? Math.min(mb, kBareMb) : mb) * 1e6;
    await page.evaluate(copy, characters);
    // A real paste, with the keys, into the box with the focus.
    await page.paste();
    await page.evaluate(keysWatched, 2);
    const pasted = (await page.evaluate(() => window.quiloraTimes)).find((t) => t.key.toLowerCase() === 'v');
    let count = (await page.evaluate(() => window.quiloraTimes.length));
    const watched = count;
    for (let round = 0; round < (kind === 'bare' ? 1 : kRounds); ++round) {
      for (const key of kind === 'bare' ? kKeys.slice(0, 5) : kKeys) {
        await page.keyboard.press(key);
        count += 1;
        await page.evaluate(keysWatched, count);
      }
    }
    const times = (await page.evaluate(() => window.quiloraTimes)).slice(watched).map((t) => t.ms);
    const length = await page.evaluate(() => document.getElementById('Text1').value.length);
    console.log(`${name}: paste ` +
      `${pasted.ms.toFixed(1)} ms; ${times.length} keystrokes: median ${median(times).toFixed(1)} ms, ` +
      `slowest ${Math.max(...times).toFixed(1)} ms; the input holds ${length} characters`);
  } finally {
    await page.close().catch(() => {});
  }
}

const chromium = await launch();
try {
  await measure('Chromium', async (url) => {
    const context = await chromium.newContext({ serviceWorkers: 'block', viewport: { width: 800, height: 760 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
    const page = await context.newPage();
    await page.goto(url);
    return {
      evaluate: page.evaluate.bind(page), keyboard: page.keyboard, click: page.click.bind(page),
      paste: () => page.keyboard.press('Control+V'), close: () => context.close(),
    };
  });
} finally {
  await chromium.close();
}

let puppeteer = null;
try {
  const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
  puppeteer = (await import(require.resolve('puppeteer-core'))).default;
} catch {
  console.log('Firefox ESR: not measured (puppeteer-core is not in tests/web\'s lock file)');
}
if (puppeteer) {
  const firefox = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.QUILORA_FIREFOX ?? '/usr/bin/firefox-esr', headless: true,
  });
  try {
    await measure('Firefox ESR', async (url) => {
      const page = await firefox.newPage();
      await page.setViewport({ width: 800, height: 760 });
      await page.goto(url);
      return {
        evaluate: page.evaluate.bind(page), keyboard: page.keyboard, click: page.click.bind(page),
        paste: async () => {
          await page.keyboard.down('Control');
          await page.keyboard.press('v');
          await page.keyboard.up('Control');
        },
        close: () => page.close(),
      };
    });
  } finally {
    await firefox.close();
  }
}

await Promise.all(Object.values(servers).map((s) => s.close()));
rmSync(bare, { recursive: true, force: true });
