// Pictures of the page in Chromium: the form at 100 % and 200 %, light and
// dark, after the road example; the fault report; a 375 x 667 phone, and
// one in landscape; the page with WCAG's larger text spacing.
//   node screenshots.mjs SITE_DIR OUT_DIR
// With QUILORA_ENGINE (firefox, webkit) in that engine, each name followed
// by the engine's; a picture the engine cannot take is named as skipped.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { engine, launch, serve, Unsupported } from './harness.mjs';

const [siteDir, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const site = await serve(siteDir);
const browser = await launch();

const suffix = engine === 'Chromium' ? '' : `-${engine.toLowerCase()}`;
async function shoot(name, ...rest) {
  try {
    await shootIn(`${name}${suffix}`, ...rest);
  } catch (error) {
    if (!(error instanceof Unsupported)) throw error;
    console.log(`${error.message} (${name})`);
  }
}
async function shootIn(name, options, inputs, { clip = true, full = true, style } = {}) {
  const context = await browser.newContext({ ...options, bypassCSP: !!style });
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('html[data-ready]');
  if (style) await page.addStyleTag({ content: style });
  const boxes = await page.$$('input[data-box]');
  for (const [i, text] of inputs.entries()) await boxes[i].fill(text);
  if (inputs.length) await page.click('button[data-command="ok"]');
  // Painted: OK's results and the report are in the page once the click is.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const form = clip ? await page.$('#Form1') : null;
  const path = join(outDir, `${name}.png`);
  await (form && !(await page.$eval('#report', (d) => d.open)) ? form.screenshot({ path })
    : page.screenshot({ path, fullPage: !clip && full }));
  console.log(`Wrote ${path}`);
  await context.close();
}

const road = ['100', '5', '5', '12', '3', '50'];
const viewport = { width: 640, height: 700 };
for (const scheme of ['light', 'dark']) {
  for (const scale of [1, 2]) {
    await shoot(`web-${scheme}${scale === 2 ? '@2x' : ''}`, { viewport, deviceScaleFactor: scale,
      colorScheme: scheme }, road);
  }
}
await shoot('web-forced-colours', { viewport, colorScheme: 'dark', forcedColors: 'active' }, road);
await shoot('web-fault', { viewport, colorScheme: 'light' }, ['100', '5', '5', '12', '3', '']);
await shoot('web-phone', { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2,
  isMobile: true, hasTouch: true, colorScheme: 'light' }, road, { clip: false });
// What the screen shows: a whole-page picture would lay the page out anew
// for a screen as tall as the page, without touch.
await shoot('web-phone-landscape', { viewport: { width: 667, height: 375 }, deviceScaleFactor: 2,
  isMobile: true, hasTouch: true, colorScheme: 'light' }, road, { clip: false, full: false });
// WCAG's larger text spacing, as a reader's own style sheet sets it.
await shoot('web-text-spacing', { viewport, colorScheme: 'light' }, road, { clip: false,
  style: '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
    'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }' });
await browser.close();
await site.close();
