// The page in the system's Chromium, held against the window's description
// and the native build's answers:
//   node page_test.mjs SITE_DIR TABLE.json NATIVE_ORACLE [--part NAME]
// The checks fall into parts, so that the parts can run side by side, each
// with a browser and a server of its own; --part runs one, and without it
// all run. Each check prints its name and time; any failure makes the exit
// status 1.
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync }
  from 'node:fs';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { engine, launch, launchPersistent, longestInput, serve, Unsupported } from './harness.mjs';
import { moduleOf, withModule } from './site_module.mjs';
import { decodePng } from './png.mjs';

const [siteDir, tablePath, oracle] = process.argv.slice(2);
const table = JSON.parse(readFileSync(tablePath, 'utf8'));
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const px = (twips) => twips / table.twipsPerPixel;
const control = (name) => table.controls.find((c) => c.name === name);
const boxNames = table.boxes.map((b) => b.box);
const inputCount = boxNames.length - 2;

// The native build's answer to OK for the eight box texts: each box's text
// and tooltip once the changes are applied (null: left as it was), the
// report and what screen readers are told.
function nativeOk(texts) {
  const hex = (t) => (t === '' ? '-' : Buffer.from(t, 'utf8').toString('hex'));
  const run = spawnSync(oracle, { input: `${texts.map(hex).join(' ')}\n`, maxBuffer: 1 << 28 });
  const bytes = Buffer.from(run.stdout.toString().split(' ')[0], 'hex');
  const fields = [];
  for (let at = 0; at < bytes.length;) {
    const colon = bytes.indexOf(0x3a, at);
    const size = Number(bytes.subarray(at, colon).toString());
    fields.push(bytes.subarray(colon + 1, colon + 1 + size).toString());
    at = colon + 1 + size;
  }
  const boxes = boxNames.map(() => null);
  const tooltips = boxNames.map(() => null);
  const count = Number(fields[0]);
  for (let i = 0; i < count; ++i) {
    const [place, change, text] = fields.slice(1 + i * 3, 4 + i * 3);
    if (change === 'text') boxes[place] = text;
    if (change === 'tooltip') tooltips[place] = text;
  }
  return { boxes, tooltips, report: fields[1 + count * 3], spoken: fields[2 + count * 3] };
}

// The checks after part(NAME) belong to that part (a part may be named
// again further on); only the asked-for part's checks run.
const partAt = process.argv.indexOf('--part');
const wantedPart = partAt > 0 ? process.argv[partAt + 1] : null;
const parts = [];
function part(name) {
  parts.push(name);
}
let failures = 0;
let skipped = 0;
let ran = 0;
// A check that hangs (a promise that never settles) fails after three
// minutes: long enough for the slowest check (two screenshots a stop) on a
// machine busy with other builds, well short of the test's own limit (ten minutes).
async function check(name, body) {
  if (!parts.length) throw new Error(`${name}: a check outside any part`);
  if (wantedPart !== null && parts[parts.length - 1] !== wantedPart) return;
  ran += 1;
  const started = performance.now();
  const took = () => `${((performance.now() - started) / 1000).toFixed(1)} s`;
  let timer;
  try {
    await Promise.race([body(), new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error('timed out after 180 s')), 180000);
    })]);
    console.log(`ok   ${name} (${took()})`);
  } catch (error) {
    if (error instanceof Unsupported) {
      skipped += 1;
      console.log(`${error.message} (${name}, ${took()})`);
      return;
    }
    failures += 1;
    console.log(`FAIL ${name} (${took()})\n     ${error.message.split('\n').join('\n     ')}`);
  } finally {
    clearTimeout(timer);
  }
}
// A step that the engine's automation cannot take: said so, and the check
// goes on without it. Gives the step's value, or undefined when skipped.
async function optional(what, body) {
  try {
    return await body();
  } catch (error) {
    if (!(error instanceof Unsupported)) throw error;
    skipped += 1;
    console.log(`${error.message} (${what})`);
    return undefined;
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
// Polls `probe` until it gives true; fails after `ms`.
async function until(probe, ms, what) {
  for (const end = Date.now() + ms; !(await probe());) {
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
function equal(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

// WCAG 2 contrast of two "rgb(r, g, b)" colours, as the window's rule measures it.
function luminance(css) {
  const [r, g, b] = css.match(/[\d.]+/g).map(Number).map((c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function contrast(a, b) {
  const [la, lb] = [luminance(a), luminance(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}
// What WCAG asks of text of that size: large (18 pt, or 14 pt bold) 3:1,
// other text 4.5:1; the page keeps a fixed colour only where it reaches
// both this and the description's own need.
const wcagNeed = (c) => (c.points >= 18 || (c.bold && c.points >= 14) ? 3 : 4.5);
const need = (c) => Math.max(c.contrast, wcagNeed(c));
const rgbText = (value) => `rgb(${value >> 16}, ${(value >> 8) & 255}, ${value & 255})`;
// A colour with a hue that falls short of its need gives way to the
// nearest of its hue that reaches it: mixed with black or white by the
// least share (of 255) that does, black first.
const hasHue = (value) => value >> 16 !== ((value >> 8) & 255) || ((value >> 8) & 255) !== (value & 255);
function nearestReaching(value, background, needed) {
  const mix = (toward, share) => [16, 8, 0].reduce((out, shift) => {
    const from = (value >> shift) & 255;
    const to = (toward >> shift) & 255;
    return out | ((from + Math.round(((to - from) * share) / 255)) << shift);
  }, 0);
  for (let share = 1; share <= 255; share += 1) {
    for (const toward of [0x000000, 0xffffff]) {
      if (contrast(rgbText(mix(toward, share)), background) >= needed) return mix(toward, share);
    }
  }
  return null;
}

const site = await serve(siteDir);
const browser = await launch();

async function open(options = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 760 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(site.url);
  await page.waitForSelector('html[data-ready]');
  return { context, page, errors };
}

// Types into the boxes through the keyboard from Total Power, as a user would.
async function typeInputs(page, texts) {
  await page.focus(`#${boxNames[0]}`);
  for (const [i, text] of texts.entries()) {
    await page.keyboard.press('Control+A');
    if (text === '') await page.keyboard.press('Delete');
    else await page.keyboard.type(text);
    if (i + 1 < texts.length) await page.keyboard.press('Tab');
  }
}
const values = (page) => page.$$eval('input[data-box]', (inputs) => inputs
  .sort((a, b) => a.dataset.box - b.dataset.box).map((i) => i.value));

part('layout');
await check('the window\'s title is the page\'s title; no script or style is inline', async () => {
  const { context, page, errors } = await open();
  equal(await page.title(), table.title, 'title');
  const inline = await page.evaluate(() => ({
    scripts: [...document.scripts].filter((s) => !s.src).length,
    styles: document.querySelectorAll('[style], style').length,
    csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '',
  }));
  equal([inline.scripts, inline.styles], [0, 0], 'inline scripts and styles');
  expect(!/'unsafe-inline'|'unsafe-eval'|\*/.test(inline.csp) &&
    /script-src 'self' 'wasm-unsafe-eval'/
    .test(inline.csp), `policy: ${inline.csp}`);
  equal(errors, [], 'errors and policy violations on the console');
  await context.close();
});

for (const scale of [1, 2]) {
  await check(`every control at its rectangle, ${scale * 100} %`, async () => {
    const { context, page } = await open({ deviceScaleFactor: scale });
    const rects = await page.evaluate((names) => {
      const origin = document.getElementById('Form1').getBoundingClientRect();
      return Object.fromEntries(names.map((n) => {
        const r = document.getElementById(n).getBoundingClientRect();
        return [n, [r.left - origin.left, r.top - origin.top, r.width, r.height]];
      }));
    }, table.controls.map((c) => c.name));
    const wrong = [];
    for (const c of table.controls) {
      const [left, top, width, height] = rects[c.name];
      const want = [px(c.left), px(c.top), px(c.width), px(c.height)];
      // A label that fits its text keeps only its corner.
      const got = c.autoSize ? [left, top] : [left, top, width, height];
      if (got.some((v, i) => Math.abs(v - want[i]) > 0.01)) wrong.push(`${c.name} ${got} != ${want}`);
    }
    equal(wrong, [], 'controls off their rectangles');
    const form = await page.$eval('#Form1', (f) => [f.clientWidth, f.clientHeight,
      getComputedStyle(f).overflow]);
    equal(form, [px(table.client.width), px(table.client.height), 'hidden'], 'client area');
    const banner = await page.$eval(`#${table.banner} img`, (img) => {
      const box = img.parentElement.getBoundingClientRect(), r = img.getBoundingClientRect();
      return [r.left - box.left - img.parentElement.clientLeft, r.top - box.top -
        img.parentElement.clientTop, r.width, r.height,
        img.currentSrc.split('/').pop().replace(/\.[0-9a-f]{10}\./, '.')];
    });
    equal(banner, [0, 0, 826, 65, scale === 2 ? 'banner@2x.jpg' : 'banner.jpg'], 'banner picture');
    await context.close();
  });
}

await check('fonts as described, with metric-compatible fallbacks', async () => {
  const { context, page } = await open();
  const fonts = await page.evaluate((names) => Object.fromEntries(names.map((n) => {
    const s = getComputedStyle(document.getElementById(n));
    return [n, [s.fontFamily, s.fontSize, s.fontWeight]];
  })), table.controls.filter((c) => c.family).map((c) => c.name));
  const fallbacks = { Verdana: 'DejaVu Sans', Arial: 'Liberation Sans' };
  for (const c of table.controls.filter((x) => x.family)) {
    const [family, size, weight] = fonts[c.name];
    const families = family.split(',').map((f) => f.trim().replace(/"/g, ''));
    // The description's own alternatives first, the page's stand-ins after.
    const wanted = [c.family, ...c.alternatives, ...(fallbacks[c.family] ? [fallbacks[c.family]] : [])];
    equal(families.slice(0, wanted.length), wanted, `${c.name}'s families`);
    expect(Math.abs(parseFloat(size) - (c.points * 96) / 72) < 0.01, `${c.name}: ${size}`);
    equal(weight, c.bold ? '700' : '400', `${c.name} weight`);
  }
  await context.close();
});

for (const scheme of ['light', 'dark']) {
  await check(`the fixed colours are right from the first paint, before the module loads, ${scheme}`,
    async () => {
      const context = await browser.newContext({ viewport: { width: 800, height: 760 },
        colorScheme: scheme });
      // The page's script runs; the module's compiling waits until released.
      await context.addInitScript(() => {
        const compile = WebAssembly.compile;
        const held = new Promise((resolve) => { window.releaseModule = resolve; });
        WebAssembly.compile = async (...args) => { await held; return compile(...args); };
      });
      const page = await context.newPage();
      await page.goto(site.url, { waitUntil: 'load' });
      const fixed = table.controls.filter((c) => c.fixed !== null).map((c) => c.name);
      const colours = () => page.evaluate((names) => names.map((n) =>
        `${n} ${getComputedStyle(document.getElementById(n)).color}`), fixed);
      const before = await colours();
      expect(await page.evaluate(() => !('ready' in document.documentElement.dataset)), 'loaded early');
      await page.evaluate(() => window.releaseModule());
      await page.waitForSelector('html[data-ready]');
      equal(before, await colours(), 'the colours before the module loaded');
      await context.close();
    });
}

await check('headings lie across their frames\' top lines, the title behind the first', async () => {
  const { context, page } = await open();
  const hits = await page.evaluate((pairs) => pairs.map(([label, frame]) => {
    const f = document.getElementById(frame).getBoundingClientRect();
    const l = document.getElementById(label).getBoundingClientRect();
    return document.elementFromPoint(l.left + Math.min(l.width / 2, 20), f.top).id;
  }), [['Label2', 'Shape1'], ['Label9', 'Shape2'], ['Label16', 'Shape3'], ['Label21', 'Shape4']]);
  equal(hits, ['Label2', 'Label9', 'Label16', 'Label21'], 'in front of the top lines');
  const behind = await page.evaluate(() => {
    const f = document.getElementById('Shape1').getBoundingClientRect();
    return document.elementFromPoint(f.right - 30, f.top).id;
  });
  equal(behind, 'Shape1', 'the title behind the first frame');
  equal(await page.$eval('#Label23', (l) => l.textContent), control('Label23').text, 'footer');
  await context.close();
});

part('keys');
await check('focus starts in the first box; Tab walks the described order', async () => {
  const { context, page } = await open();
  const order = [await page.evaluate(() => document.activeElement.id)];
  for (let i = 1; i < table.tabOrder.length; ++i) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  equal(order, table.tabOrder, 'Tab order');
  await context.close();
});
// The pixels of a PNG as RGBA bytes, decoded here: a page opened for each
// picture cost more than the screenshot itself.
const pixels = (png) => decodePng(png);

// One part a scheme: in WebKit each of them may wait out its screenshots' limit.
async function checkFocusMarks(scheme) {
  await check(`every stop shows a focus mark of 2 px at 3:1 or more, ${scheme}`, async () => {
    const { context, page } = await open({ colorScheme: scheme });
    const weak = [];
    for (let i = 0; i < table.tabOrder.length; ++i) {
      if (i) await page.keyboard.press('Tab');
      const name = table.tabOrder[i];
      // The control's part that the form shows, and 4 px round it.
      const [r, seen] = await page.$eval(`#${name}`, (e) => {
        const b = e.getBoundingClientRect(), f = document.getElementById('Form1').getBoundingClientRect();
        const left = Math.max(b.left, f.left), right = Math.min(b.right, f.right);
        const top = Math.max(b.top, f.top), bottom = Math.min(b.bottom, f.bottom);
        const x = Math.max(left - 4, f.left), y = Math.max(top - 4, f.top);
        return [{ x, y, width: Math.min(right + 4, f.right) - x, height: Math.min(bottom + 4, f.bottom) - y },
          { width: right - left, height: bottom - top }];
      });
      const focused = pixels(await page.screenshot({ clip: r }));
      await page.evaluate(() => document.activeElement.blur());
      const unfocused = pixels(await page.screenshot({ clip: r }));
      await page.focus(`#${name}`);
      let marked = 0;
      for (let p = 0; p < focused.data.length; p += 4) {
        const rgb = (d) => `rgb(${d[p]}, ${d[p + 1]}, ${d[p + 2]})`;
        if (contrast(rgb(focused.data), rgb(unfocused.data)) >= 3) marked += 1;
      }
      // A line 2 px wide round the control, give or take its corners.
      const ring = 2 * 2 * (seen.width + seen.height) * 0.8;
      if (marked < ring) weak.push(`${name}: ${marked} pixels changed, ${Math.round(ring)} wanted`);
    }
    equal(weak, [], 'focus marks');
    await context.close();
  });
}
part('marks_light');
await checkFocusMarks('light');
part('marks_dark');
await checkFocusMarks('dark');

part('keys');

await check('clicking any caption focuses its box', async () => {
  const { context, page } = await open();
  const focused = [];
  for (const b of table.boxes) {
    const point = await page.$eval(`label[for="${b.box}"]`, (label) => {
      document.getElementById('Picture1').focus();
      const r = label.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.click(point.x, point.y);
    focused.push(await page.evaluate(() => document.activeElement.id));
  }
  equal(focused, table.boxes.map((b) => b.box), 'the focus after clicking each caption');
  await context.close();
});


part('ok');
// Typed through the keyboard, then OK pressed with Enter on the focused
// button, and for one case with Space.
const kScenarios = [
  { name: 'the road example', inputs: ['100', '5', '5', '12', '3', '50'], results: ['7', 'x'] },
  { name: 'every box empty', inputs: ['', '', '', '', '', ''], results: ['', '250'] },
  { name: 'Battery DOD empty', inputs: ['100', '5', '5', '12', '3', ''], results: ['', '333'] },
  { name: 'a number too large', inputs: ['1e400', '5', '5', '12', '3', '50'], results: ['', ''] },
  { name: 'ordinary figures by Space', inputs: ['200', '8', '4.5', '24', '2', '80'],
    results: ['', ''], key: 'Space' },
  // A box read otherwise than a person reads it is named in the report; a
  // unit after a number is not.
  // The results as read stand, and are told before the report.
  { name: 'a decimal comma', inputs: ['100', '1,5', '5', '12', '3', '50'], results: ['', ''],
    named: 'Working Time/day holds 1,5 and was read as 1',
    told: 'Vovov Panel 37.7 W, Battery Capacity 66.6666666666667 AH' },
  { name: 'a unit after a figure', inputs: ['100', '5', '5', '12V', '3', '50'], results: ['', ''],
    named: '' },
];
for (const s of kScenarios) {
  await check(`OK through the keyboard: ${s.name}`, async () => {
    const { context, page } = await open();
    await typeInputs(page, [...s.inputs, ...s.results]);
    const before = await values(page);
    await page.focus(`#${table.ok}`);
    await page.keyboard.press(s.key ?? 'Enter');
    const want = nativeOk(before);
    if (s.named !== undefined) {
      equal((want.report ?? '').startsWith(s.named) && Boolean(want.report) === Boolean(s.named),
        true, `the report ${JSON.stringify(want.report)} names ${JSON.stringify(s.named)}`);
    }
    const after = await values(page);
    equal(after, want.boxes.map((text, i) => text ?? before[i]), 'boxes after OK');
    const titles = await page.$$eval('input[data-box]', (inputs) => inputs
      .sort((a, b) => a.dataset.box - b.dataset.box).map((i) => i.getAttribute('title') ?? ''));
    equal(titles, want.tooltips.map((t) => t ?? ''), 'tooltips after OK');
    if (s.name === 'the road example') equal(after.slice(inputCount), ['188.5', '333.333333333333'],
      'the road example\'s results');
    const dialog = await page.evaluate(() => {
      const d = document.getElementById('report');
      return { open: d.open, modal: d.matches(':modal'), role: d.getAttribute('role'),
        text: document.getElementById('report-text').textContent,
        focus: d.contains(document.activeElement) };
    });
    if (s.told !== undefined) equal(want.spoken, s.told, 'what is told');
    if (want.report) {
      equal(dialog, { open: true, modal: true, role: 'alertdialog', text: want.report, focus: true },
        'fault report');
      // Results beside the report are read as it opens, before its words;
      // the live region stays quiet, so that they are not heard twice.
      const cdp = await optional('the report as screen readers read it', () => context.newCDPSession(page));
      if (cdp) {
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        const read = nodes.find((n) => n.role?.value === 'alertdialog')?.description?.value;
        equal(read, [want.spoken, want.report.replace(/\n/g, ' ')].filter(Boolean).join(' '),
          'the report as screen readers read it');
      }
      // Observes twice the page's announcement delay: nothing is told beside the report.
      await page.waitForTimeout(100);
      equal(await page.$eval('#announcement', (a) => a.textContent), '', 'told beside the report');
      await page.keyboard.press('Enter');  // its button has the focus
      equal(await page.evaluate(() => [document.getElementById('report').open,
        document.activeElement.id]), [false, table.ok], 'report closed, focus back on OK');
    } else {
      equal(dialog.open, false, 'no report');
      await page.waitForFunction((t) => document.getElementById('announcement').textContent === t,
        want.spoken, { timeout: 2000 });
    }
    await context.close();
  });
}

await check('Enter and Escape in a box do nothing; Clear empties all eight boxes', async () => {
  const { context, page } = await open();
  const texts = ['100', '5', '5', '12', '3', '50', 'a', 'b'];
  await typeInputs(page, texts);
  for (const name of boxNames) {
    await page.focus(`#${name}`);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
  }
  equal(await values(page), texts, 'boxes after Enter and Escape');
  equal(await page.$eval('#report', (d) => d.open), false, 'no report');
  await page.focus(`#${table.clear}`);
  await page.keyboard.press('Enter');
  equal(await values(page), texts.map(() => ''), 'boxes after Clear');
  // Observes twice the page's announcement delay: Clear announces nothing.
  await page.waitForTimeout(100);
  equal(await page.$eval('#announcement', (a) => a.textContent), '', 'announced after Clear');
  await context.close();
});

// A text set into a box at once, past the keyboard and the clipboard, as
// long as the engine lets an input hold.
function canHold(length) {
  const most = longestInput[engine];
  if (most !== undefined && length > most) {
    throw new Unsupported(engine, `an input holds at most ${most} characters, and this check sets ` +
      'its text directly (long pastes go through the clipboard in the long-text test)');
  }
}

await check('a 4 MB paste answers as natively', async () => {
  const { context, page } = await open();
  const huge = `7${' '.repeat(4 << 20)}1`;
  canHold(huge.length);
  await page.$eval(`#${boxNames[0]}`, (box, text) => { box.value = text; }, huge);
  await page.click(`#${table.ok}`);
  const want = nativeOk([huge, '', '', '', '', '', '', '']);
  equal((await values(page)).slice(inputCount), want.boxes.slice(inputCount).map((t) => t ?? ''),
    'results');
  await context.close();
});

part('a11y');
await check('the accessibility tree: names, descriptions, roles, the live region', async () => {
  const { context, page } = await open();
  const cdp = await optional('the accessibility tree', () => context.newCDPSession(page));
  const { nodes } = cdp ? await cdp.send('Accessibility.getFullAXTree') : { nodes: null };
  const byName = (role, name) => nodes.find((n) => n.role?.value === role && n.name?.value === name);
  for (const b of nodes ? table.boxes : []) {
    const node = byName('textbox', b.caption);
    expect(node, `no text box named ${b.caption}`);
    equal(node.description?.value, b.unit, `${b.caption}'s description`);
    // Its section's frame is the group that holds it, named by the heading.
    const parent = nodes.find((n) => n.nodeId === node?.parentId);
    equal([parent?.role?.value, parent?.name?.value], ['group', b.group], `${b.caption}'s group`);
  }
  if (nodes) {
    for (const name of [table.ok, table.clear]) {
      expect(byName('button', control(name).text), `no button ${control(name).text}`);
    }
    expect(byName('image', table.bannerName), 'no banner image');
    const live = nodes.find((n) => n.role?.value === 'status');
    const liveProperty = live?.properties?.find((p) => p.name === 'live')?.value?.value;
    equal(liveProperty, 'polite', 'the results\' live region');
  }
  await typeInputs(page, ['100', '5', '5', '12', '3', '50']);
  await page.click(`#${table.ok}`);
  const spoken = nativeOk(['100', '5', '5', '12', '3', '50', '', '']).spoken;
  await page.waitForFunction((t) => document.getElementById('announcement').textContent === t,
    spoken, { timeout: 2000 });
  await typeInputs(page, ['', '', '', '', '', '']);
  await page.click(`#${table.ok}`);
  if (cdp) {
    const { nodes: withReport } = await cdp.send('Accessibility.getFullAXTree');
    const dialog = withReport.find((n) => n.role?.value === 'alertdialog');
    // Screen readers get the report's lines joined by blanks.
    const report = nativeOk(['', '', '', '', '', '', '', '']).report.replace(/\n/g, ' ');
    equal([dialog?.name?.value, dialog?.description?.value,
      dialog?.properties?.find((p) => p.name === 'modal')?.value?.value],
    [table.faultTitle, report, true], 'the report');
  }
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document));
  const serious = results.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
  equal(serious.map((v) => v.id), [], 'axe with the report open');
  await context.close();
});

const kSchemes = [
  { name: 'light', options: { colorScheme: 'light' } },
  { name: 'dark', options: { colorScheme: 'dark' } },
  { name: 'forced colours', options: { colorScheme: 'dark', forcedColors: 'active' } },
];
for (const scheme of kSchemes) {
  await check(`contrast and axe in ${scheme.name}`, async () => {
    const { context, page } = await open(scheme.options);
    const seen = await page.evaluate((names) => Object.fromEntries(names.map((n) => {
      const e = document.getElementById(n);
      let back = e;
      while (back && getComputedStyle(back).backgroundColor === 'rgba(0, 0, 0, 0)') back = back.parentElement;
      const s = getComputedStyle(e);
      return [n, { colour: s.color, border: s.borderTopColor,
        background: back ? getComputedStyle(back).backgroundColor : 'rgb(255, 255, 255)',
        canvasText: getComputedStyle(document.body).color }];
    })), table.controls.map((c) => c.name));
    const low = [];
    for (const c of table.controls.filter((x) => x.kind === 'label' || x.kind === 'frame')) {
      const s = seen[c.name];
      const ratio = contrast(c.kind === 'frame' ? s.border : s.colour, s.background);
      const needs = c.kind === 'frame' ? 3 : need(c);
      if (ratio < needs) low.push(`${c.name} ${ratio.toFixed(2)} < ${needs}`);
      // A fixed colour stays exactly where it stands out enough, otherwise
      // the nearest of its hue (the red note) or the text colour (the greys).
      if (c.fixed !== null && !scheme.options.forcedColors) {
        const keeps = contrast(rgbText(c.fixed), s.background) >= need(c);
        const instead = hasHue(c.fixed)
          ? rgbText(nearestReaching(c.fixed, s.background, need(c))) : s.canvasText;
        equal(s.colour, keeps ? rgbText(c.fixed) : instead, `${c.name}'s colour`);
      }
    }
    equal(low, [], 'too little contrast');
    // The page follows the scheme: dark on a dark scheme, light otherwise.
    const canvas = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const dark = luminance(canvas) < 0.2;
    equal(dark, scheme.options.colorScheme === 'dark', `the page's background ${canvas} is dark`);
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document));
    const serious = results.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
    equal(serious.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], 'axe');
    await context.close();
  });
}

part('flow');
await check('a 375 x 667 phone reaches every control, none under 24 x 24 px', async () => {
  const { context, page } = await open({ viewport: { width: 375, height: 667 },
    deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const width = await page.evaluate(() => document.scrollingElement.scrollWidth);
  expect(width <= 375, `the page is ${width} px wide`);
  const problems = [];
  for (const name of table.tabOrder) {
    const found = await page.$eval(`#${name}`, (e) => {
      e.scrollIntoView({ block: 'center' });
      const r = e.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { w: r.width, h: r.height, left: r.left, right: r.right,
        hit: hit === e || e.contains(hit) };
    });
    if (found.w < 24 || found.h < 24 || found.left < 0 || found.right > 375 || !found.hit) {
      problems.push(`${name} ${JSON.stringify(found)}`);
    }
  }
  equal(problems, [], 'controls out of reach or too small');
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document));
  const serious = results.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
  equal(serious.map((v) => v.id), [], 'axe on the phone');
  await typeInputs(page, ['100', '5', '5', '12', '3', '50']);
  await page.tap(`#${table.ok}`);
  equal((await values(page)).slice(inputCount), ['188.5', '333.333333333333'], 'results by touch');
  await context.close();
});

// Phones either way up, the narrowest screens, and paper: the controls in
// rows, 16 px text in the boxes (no zoom on focus), the results whole.
const kFlowed = [
  { name: 'a phone in landscape, 667 x 375', options: { viewport: { width: 667, height: 375 },
    deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: 'a phone upright, 375 x 667', options: { viewport: { width: 375, height: 667 },
    deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: 'a 320 px screen', options: { viewport: { width: 320, height: 640 } } },
  { name: 'print', options: {}, print: true },
];
for (const f of kFlowed) {
  await check(`${f.name}: rows, 16 px box text, results whole`, async () => {
    const { context, page } = await open(f.options);
    await typeInputs(page, ['100', '5', '5', '12', '3', '50']);
    await page.click(`#${table.ok}`);
    if (f.print) await page.emulateMedia({ media: 'print' });
    const seen = await page.evaluate((names) => ({
      width: document.scrollingElement.scrollWidth, viewport: innerWidth,
      layout: getComputedStyle(document.getElementById('Form1')).display,
      boxes: names.map((n) => {
        const box = document.getElementById(n);
        return { name: n, font: parseFloat(getComputedStyle(box).fontSize),
          whole: box.scrollWidth <= box.clientWidth, value: box.value };
      }),
    }), boxNames);
    equal(seen.layout, 'grid', 'the layout');
    expect(seen.width <= seen.viewport, `the page is ${seen.width} px wide in ${seen.viewport} px`);
    equal(seen.boxes.filter((b) => b.font < 16).map((b) => `${b.name} ${b.font}px`), [], 'small box text');
    equal(seen.boxes.filter((b) => !b.whole).map((b) => `${b.name} "${b.value}"`), [], 'texts cut off');
    await context.close();
  });
}

// WCAG's test of text spacing: line height 1.5, paragraphs 2 em apart,
// letters 0.12 em and words 0.16 em apart, on every element.
const kTextSpacing = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
  'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';
for (const viewport of [{ width: 800, height: 760 }, { width: 1280, height: 900 },
  { width: 375, height: 667 }]) {
  await check(`no text cut off with larger text spacing, ${viewport.width} px wide`, async () => {
    // The reader's style comes from outside the page, past its policy.
    const { context, page } = await open({ viewport, bypassCSP: true });
    await page.addStyleTag({ content: kTextSpacing });
    // Laid out and painted with the reader's style.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const cut = await page.evaluate(() => [...document.querySelectorAll('#Form1 > .label')]
      .filter((l) => l.scrollWidth > l.clientWidth + 1 || l.scrollHeight > l.clientHeight + 1)
      .map((l) => `${l.id} "${l.textContent}"`));
    equal(cut, [], 'texts cut off');
    const width = await page.evaluate(() => document.scrollingElement.scrollWidth);
    expect(width <= viewport.width, `the page is ${width} px wide`);
    await context.close();
  });
}

part('install');
await check('installable, and after one visit it opens and calculates offline', async () => {
  // A profile of its own: Chromium installs nothing from a private window.
  const profile = mkdtempSync(join(tmpdir(), 'quilora-profile-'));
  const context = await launchPersistent(profile, { viewport: { width: 800, height: 760 } });
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(site.url);
    await page.waitForSelector('html[data-ready]');
    await page.evaluate(() => Promise.race([navigator.serviceWorker.ready,
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('no service worker')), 10000))]));
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    expect(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no service worker');
    const cdp = await optional('the manifest as the browser reads it, installability',
      () => context.newCDPSession(page));
    if (cdp) {
      const manifest = await cdp.send('Page.getAppManifest');
      equal(manifest.errors ?? [], [], 'manifest errors');
      for (const icon of JSON.parse(manifest.data).icons) {
        const status = await page.evaluate((src) => fetch(src).then((r) => r.status), icon.src);
        equal(status, 200, `icon ${icon.src}`);
      }
      const installability = await cdp.send('Page.getInstallabilityErrors');
      equal(installability.installabilityErrors, [], 'installability');
    }
    await context.setOffline(true);
    const served = site.stats.requests;
    const logged = site.stats.log.length;
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    await typeInputs(page, ['100', '5', '5', '12', '3', '50']);
    await page.click(`#${table.ok}`);
    equal((await values(page)).slice(inputCount), ['188.5', '333.333333333333'], 'offline results');
    await optional('the service worker\'s update check held offline', async () => {
      if (context.onlineUpdateCheck) throw context.onlineUpdateCheck;
      equal(site.stats.requests, served, 'requests reaching the server while offline');
    });
    if (context.onlineUpdateCheck) {
      equal(site.stats.log.slice(logged).map((r) => r.path).filter((p) => p !== '/sw.js'), [],
        'requests but the update check reaching the server while offline');
    }
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

await check('the installed app\'s icons (192, 512, maskable), theme colour and description', async () => {
  const { context, page } = await open();
  const head = await page.evaluate(() => ({
    description: document.querySelector('meta[name="description"]')?.content ?? '',
    themes: [...document.querySelectorAll('meta[name="theme-color"]')].map((m) => m.content),
    manifest: document.querySelector('link[rel="manifest"]').href,
  }));
  expect(head.description.length >= 20, `description: "${head.description}"`);
  expect(head.themes.length > 0 && head.themes.every((c) => /^#[0-9A-F]{6}$/i.test(c)),
    `theme colours: ${head.themes}`);
  const manifest = await (await page.request.get(head.manifest)).json();
  const icons = [];
  for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
    const size = await page.evaluate(async (src) => {
      const image = await createImageBitmap(await (await fetch(src)).blob());
      return `${image.width}x${image.height}`;
    }, new URL(icon.src, head.manifest).href);
    icons.push(`${icon.sizes} ${icon.purpose ?? 'any'}${size === icon.sizes ? '' : ` drawn ${size}`}`);
  }
  for (const want of ['192x192 any', '512x512 any', '512x512 maskable']) {
    expect(icons.includes(want), `no ${want} icon among ${icons.join(', ')}`);
  }
  expect(icons.every((i) => !i.includes('drawn')), `icons of another size: ${icons.join(', ')}`);
  await context.close();
});

// One request to the page's server, its body as sent (still compressed).
function get(path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = httpRequest(new URL(path, site.url), { method, headers }, (response) => {
      const parts = [];
      response.on('data', (p) => parts.push(p));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(parts) }));
    });
    request.on('error', reject);
    request.end();
  });
}
const siteFiles = readdirSync(siteDir, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile()).map((e) => join(e.parentPath ?? e.path, e.name).slice(siteDir.length + 1))
  .filter((n) => n !== '_headers').sort();
const kDecoders = { br: brotliDecompressSync, gzip: gunzipSync };

part('server');
await check('the server sends the page\'s policy, its caching rules, compressed', async () => {
  const meta = readFileSync(join(siteDir, 'index.html'), 'utf8')
    .match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  const wrong = [];
  for (const name of ['', ...siteFiles]) {
    const bytes = readFileSync(join(siteDir, name || 'index.html'));
    const hashed = name.startsWith('assets/');
    const compressible = !/\.(jpg|png)$/.test(name);
    for (const accept of ['br, gzip', 'gzip', '']) {
      const r = await get(`/${name}`, { 'Accept-Encoding': accept });
      const h = r.headers;
      const want = accept && compressible ? accept.split(',')[0] : undefined;
      const body = want ? kDecoders[want](r.body) : r.body;
      const problems = [
        r.status !== 200 && `status ${r.status}`,
        h['content-security-policy'] !== `${meta}; frame-ancestors 'none'` && 'policy',
        h['x-content-type-options'] !== 'nosniff' && 'nosniff',
        (hashed ? !/max-age=31536000.*immutable/.test(h['cache-control'])
          : h['cache-control'] !== 'no-cache') && `caching ${h['cache-control']}`,
        h['content-encoding'] !== want && `coding ${h['content-encoding']}`,
        !body.equals(bytes) && 'body',
        (compressible && want && r.body.length >= bytes.length) && 'not smaller',
      ].filter(Boolean);
      if (problems.length) wrong.push(`/${name} (${accept || 'identity'}): ${problems.join(', ')}`);
      if (accept === 'gzip') {
        const again = await get(`/${name}`, { 'Accept-Encoding': 'gzip', 'If-None-Match': h.etag });
        if (again.status !== 304 || again.body.length) wrong.push(`/${name}: revalidated ${again.status}`);
      }
    }
  }
  const refused = [];
  for (const [path, method, status] of [['/_headers', 'GET', 404], ['/assets/', 'GET', 404],
    ['/..%2f..%2fetc/passwd', 'GET', 404], ['/%2e%2e/CMakeCache.txt', 'GET', 404],
    ['/nothing.js', 'GET', 404], ['/', 'POST', 405], ['/', 'HEAD', 200]]) {
    const r = await get(path, {}, method);
    if (r.status !== status || r.headers['x-content-type-options'] !== 'nosniff') {
      refused.push(`${method} ${path}: ${r.status}`);
    }
  }
  equal(wrong, [], 'responses');
  equal(refused, [], 'requests refused');
});

await check('no other site can frame the page', async () => {
  const framing = mkdtempSync(join(tmpdir(), 'quilora-framing-'));
  writeFileSync(join(framing, 'index.html'), '');
  const host = await serve(framing, 'plain');
  const { context, page } = await open();
  try {
    // The same page from a host that sends no headers, as a control: its meta
    // tag cannot forbid framing.
    const plainSite = await serve(siteDir, 'plain');
    const loaded = {};
    for (const [kind, url] of [['host', site.url], ['plain', plainSite.url]]) {
      writeFileSync(join(framing, 'index.html'),
        `<!DOCTYPE html><title>Framing</title><iframe src="${url}" title="Quilora"></iframe>`);
      await page.goto(host.url);
      const frame = await (await page.waitForSelector('iframe')).contentFrame();
      // For the refused frame an observation window: 5 s in which the page
      // must not come up inside it.
      loaded[kind] = await frame.waitForSelector('html[data-ready]', { timeout: 5000 })
        .then(() => true, () => false);
    }
    await plainSite.close();
    equal(loaded, { host: false, plain: true }, 'the page shown in another site\'s frame');
  } finally {
    await context.close();
    await host.close();
    rmSync(framing, { recursive: true, force: true });
  }
});

// The module with its memory's maximum lowered to `pages` of 64 KiB, so that
// a text of megabytes exhausts it as hundreds of megabytes exhaust the real
// module's 2 GiB.
function cappedModule(bytes, pages) {
  const leb = (n) => { const out = []; do { out.push((n & 127) | (n >= 128 ? 128 : 0)); n >>>= 7; } while (n); return out; };
  let at = 8;
  const read = () => { let r = 0, shift = 0, b; do { b = bytes[at++]; r |= (b & 127) << shift; shift += 7; } while (b & 128); return r; };
  while (at < bytes.length) {
    const start = at, id = bytes[at++], size = read(), body = at;
    if (id === 5) {
      read();
      const flags = bytes[at++], min = read();
      const section = [1, flags | 1, ...leb(min), ...leb(Math.max(min, pages))];
      return Buffer.concat([bytes.subarray(0, start), Buffer.from([5, ...leb(section.length), ...section]),
        bytes.subarray(body + size)]);
    }
    at = body + size;
  }
  throw new Error('no memory section');
}
// The resident memory of this test's Chromium renderers, in bytes.
function rendererBytes() {
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch { /* gone */ }
  }
  const ours = (pid) => { for (let p = pid; p && p !== '1'; p = parents.get(p)) if (p === String(process.pid)) return true; return false; };
  let total = 0;
  for (const pid of parents.keys()) {
    try {
      if (!ours(pid) || !readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      total += Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) * 1024;
    } catch { /* gone */ }
  }
  return total;
}

part('memory');
await check('a text too long for the module\'s memory gives a report, and the next OK works', async () => {
  const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
  const capped = withModule(html, cappedModule(moduleOf(html), 320));
  const context = await browser.newContext({ viewport: { width: 800, height: 760 } });
  await context.route((url) => url.pathname === '/', (route) => route.fulfill({ body: capped,
    contentType: 'text/html; charset=utf-8' }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(site.url);
  await page.waitForSelector('html[data-ready]');
  await typeInputs(page, ['100', '5', '5', '12', '3', '']);
  canHold(8 << 20);
  await page.$eval(`#${boxNames[boxNames.length - 1]}`, (box) => { box.value = 'x'.repeat(8 << 20); });
  await page.click(`#${table.ok}`);
  const dialog = await page.evaluate(() => ({ open: document.getElementById('report').open,
    text: document.getElementById('report-text').textContent }));
  expect(dialog.open && /ran out of room/.test(dialog.text), `report: ${JSON.stringify(dialog)}`);
  equal(errors, [], 'errors');
  await page.keyboard.press('Enter');
  await page.waitForSelector(`#${table.clear}:not([disabled])`);
  await page.click(`#${table.clear}`);
  await typeInputs(page, ['100', '5', '5', '12', '3', '50']);
  await page.click(`#${table.ok}`);
  equal((await values(page)).slice(inputCount), ['188.5', '333.333333333333'], 'results after it');
  await context.close();
});

await check('Clear gives back the memory that a long text took', async () => {
  const { context, page } = await open();
  const cdp = await context.newCDPSession(page);
  const collected = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return rendererBytes();
  };
  const kText = 24 << 20;
  await typeInputs(page, ['100', '5', '5', '12', '3', '50']);
  await page.$eval(`#${boxNames[0]}`, (box, n) => { box.value = `7${' '.repeat(n)}1`; }, kText);
  await page.click(`#${table.ok}`);
  // The box's own copy goes first, so that only the module's memory is left.
  await page.$eval(`#${boxNames[0]}`, (box) => { box.value = ''; });
  const before = await collected();
  await page.click(`#${table.clear}`);
  await page.waitForSelector(`#${table.ok}:not([disabled])`);
  // The renderer hands freed pages back to the system in its own time: until
  // the memory has gone, or 10 s.
  let after = await collected();
  await until(async () => before - (after = await collected()) >= kText * 0.9, 10000,
    'the memory given back').catch(() => {});
  console.log(`     renderer memory: ${(before / 2 ** 20).toFixed(0)} MiB after OK with a ` +
    `${kText >> 20} MiB text, ${(after / 2 ** 20).toFixed(0)} MiB after Clear`);
  expect(before - after >= kText * 0.9, `only ${((before - after) / 2 ** 20).toFixed(0)} MiB given back`);
  await context.close();
});

// A browser with a profile of its own, as an installed browser has, with the
// page open from `url` once its offline copy is complete.
async function visitUntilCached(context, url) {
  const page = context.pages()[0] ?? await context.newPage();
  await page.goto(url);
  await page.waitForSelector('html[data-ready]');
  await page.evaluate(() => Promise.race([navigator.serviceWorker.ready,
    new Promise((resolve, reject) => setTimeout(() => reject(new Error('no service worker')), 10000))]));
  return page;
}
async function withProfile(body) {
  const profile = mkdtempSync(join(tmpdir(), 'quilora-profile-'));
  const context = await launchPersistent(profile, { viewport: { width: 800, height: 760 } });
  try {
    await body(context);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

part('updates');
await check('the first visit downloads each file once, the offline copy included', async () => {
  const fresh = await serve(siteDir);
  try {
    await withProfile(async (context) => {
      const page = await visitUntilCached(context, fresh.url);
      const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return { names: names.length, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
      });
      equal(cached.names, 1, 'caches');
      equal(cached.urls.map((u) => u.slice(1)).filter((u) => u !== '').sort(),
        siteFiles.filter((n) => n !== 'index.html' && n !== 'sw.js'), 'files kept offline');
      const downloads = {};
      for (const { path, status } of fresh.stats.log) {
        if (status === 200) downloads[path] = (downloads[path] ?? 0) + 1;
      }
      await optional('each file downloaded once', async () => {
        if (context.withoutHttpCache) throw context.withoutHttpCache;
        equal(Object.entries(downloads).filter(([, n]) => n > 1), [], 'files downloaded twice');
      });
      equal(Object.keys(downloads).map((p) => (p === '/' ? 'index.html' : p.slice(1))).sort(),
        siteFiles, 'files downloaded');
    });
  } finally {
    await fresh.close();
  }
});

await check('a new version reaches the second visit after its deploy, from a host with no caching rules',
  async () => {
    // Version 1, its files dated ten days back, served as Python's
    // http.server does (Last-Modified, no Cache-Control): browsers may keep
    // such files for a day without asking.
    const deployed = mkdtempSync(join(tmpdir(), 'quilora-deploy-'));
    cpSync(siteDir, deployed, { recursive: true });
    const old = new Date(Date.now() - 10 * 86400e3);
    for (const name of siteFiles) utimesSync(join(deployed, name), old, old);
    const host = await serve(deployed, 'plain');
    try {
      await withProfile(async (context) => {
        let page = await visitUntilCached(context, host.url);
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        const v1 = await page.evaluate(async () => (await caches.keys()).join());
        // Version 2: a changed page, and the service worker that a build of it
        // writes (its cache named anew).
        const v2Title = `${table.title} (version 2)`;
        const index = readFileSync(join(siteDir, 'index.html'), 'utf8')
          .replace(`<title>${table.title}</title>`, `<title>${v2Title}</title>`);
        const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8')
          .replace(/const CACHE = 'quilora-[^']*'/, "const CACHE = 'quilora-version-2'");
        expect(index.includes(v2Title) && worker.includes('version-2'), 'version 2 written');
        writeFileSync(join(deployed, 'index.html'), index);
        writeFileSync(join(deployed, 'sw.js'), worker);
        const titles = [];
        for (let visit = 1; visit <= 2; ++visit) {
          page = await visitUntilCached(context, host.url);
          titles.push(await page.title());
          // The update the visit started, finished.
          await until(() => page.evaluate(async (before) => {
            const names = await caches.keys();
            const registration = await navigator.serviceWorker.getRegistration();
            return names.join() !== before && names.length === 1 && !registration.installing &&
              !registration.waiting;
          }, v1), 20000, 'the update after the deploy');
        }
        
        equal(titles[1], v2Title, 'the title at the second visit after the deploy');
        const kept = await page.evaluate(async () => {
          const cache = await caches.open((await caches.keys())[0]);
          return (await cache.match('./')).text();
        });
        expect(kept.includes(v2Title), 'the offline copy is of version 1');
      });
    } finally {
      await host.close();
      rmSync(deployed, { recursive: true, force: true });
    }
  });

await browser.close();
await site.close();
// A part that names none of the checks (a misspelt --part) is a failure,
// never an empty pass.
if (wantedPart !== null && !parts.includes(wantedPart)) {
  console.log(`FAIL no part "${wantedPart}" (parts: ${[...new Set(parts)].join(', ')})`);
  failures += 1;
} else if (!ran) {
  console.log('FAIL no check ran');
  failures += 1;
}
if (skipped) console.log(`${skipped} check(s) or step(s) skipped in ${engine}`);
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
