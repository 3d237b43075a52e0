// Long texts in the page's boxes, in the system's Chromium (or the engine
// that QUILORA_ENGINE names), from the keyboard
// and the clipboard as a user would: the box's whole text changes as it
// would in an input holding all of it, though the input holds only a
// stretch of it; Select All and Copy, read back from the clipboard, show the
// whole text.
//   node long_text_test.mjs SITE_DIR [--part NAME]
// The rows fall into parts, so that the parts can run side by side, each
// with a browser and a server of its own; --part runs one, and without it
// all run. Each row prints its name and time; any failure makes the exit
// status 1.
import { engine, launch, serve, Unsupported } from './harness.mjs';

const [siteDir] = process.argv.slice(2);
const partAt = process.argv.indexOf('--part');
const wantedPart = partAt > 0 ? process.argv[partAt + 1] : null;
const kMaxShown = 4096;

// No two nearby stretches alike, so that a shifted edit shows.
function varied(length) {
  let text = '';
  for (let i = 0; i < length; ++i) {
    text += i % 97 === 96 ? ' ' : String.fromCharCode(97 + ((i * 7 + Math.floor(i / 26)) % 26));
  }
  return text;
}
const long = varied(200000);
const fives = '5'.repeat(4100);
const emoji = '\u{1F600}'.repeat(6000);
const insert = (text, at, what) => text.slice(0, at) + what + text.slice(at);

// Each step: a key or chord for the keyboard, {press: chord, times: n} to
// press it n times, {paste: text} to paste it through the clipboard,
// {type: text} to type it. Each row's part is one
// of the parts that --part names.
const rows = [
  { part: 'ends', name: 'a long paste, typed at its end', steps: [{ paste: long }, { type: 'xy' }], text: `${long}xy` },
  { part: 'ends', name: 'Home reaches the very start', steps: [{ paste: long }, 'Home', { type: 'x' }], text: `x${long}` },
  { part: 'ends', name: 'End after Home', steps: [{ paste: long }, 'Home', 'End', { type: 'x' }], text: `${long}x` },
  {
    part: 'walk',
    name: 'typed far from the end',
    steps: [{ paste: long }, { press: 'ArrowLeft', times: 2000 }, { type: 'x' }],
    text: insert(long, long.length - 2000, 'x'),
  },
  {
    part: 'ends',
    name: 'Shift+Home from near the end, cut',
    steps: [{ paste: long }, { press: 'ArrowLeft', times: 5 }, 'Shift+Home', 'Control+X'],
    text: long.slice(-5),
  },
  {
    part: 'select',
    name: 'a selection grown past the stretch, typed over',
    steps: [{ paste: long }, 'Home', { press: 'Shift+ArrowRight', times: 3000 }, { type: 'z' }],
    text: `z${long.slice(3000)}`,
  },
  {
    part: 'ends',
    name: 'a long text shrunk to fit, all of it typed over',
    steps: [{ paste: fives }, { press: 'Backspace', times: 4 }, 'Control+A', { type: '100' }],
    text: '100',
  },
  {
    part: 'units',
    name: 'characters of two units, walked over',
    steps: [{ paste: `${emoji}a` }, { press: 'ArrowLeft', times: 2000 }, 'Home', 'End', { type: 'b' }],
    text: `${emoji}ab`,
  },
];

const parts = [...new Set(rows.map((r) => r.part))];
let failures = 0;
let skipped = 0;
// A part that names none of the rows (a misspelt --part) is a failure,
// never an empty pass.
if (wantedPart !== null && !parts.includes(wantedPart)) {
  console.log(`FAIL no part "${wantedPart}" (parts: ${parts.join(', ')})`);
  process.exit(1);
}
const server = await serve(siteDir);
const browser = await launch();
for (const row of rows.filter((r) => wantedPart === null || r.part === wantedPart)) {
  const started = performance.now();
  const took = () => `${((performance.now() - started) / 1000).toFixed(1)} s`;
  const context = await browser.newContext({ serviceWorkers: 'block' });
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready]');
    await page.focus('#Text1');
    // The most the input holds after any key.
    await page.$eval('#Text1', (box) => {
      window.longest = 0;
      box.addEventListener('keyup', () => { window.longest = Math.max(window.longest, box.value.length); });
    });
    for (const step of row.steps) {
      if (step.paste !== undefined) {
        await page.evaluate((text) => navigator.clipboard.writeText(text), step.paste);
        await page.keyboard.press('Control+V');
      } else if (step.times !== undefined) {
        // In a few commands where the engine's driver takes many keys in one.
        if (page.keyboard.pressTimes) await page.keyboard.pressTimes(step.press, step.times);
        else for (let i = 0; i < step.times; ++i) await page.keyboard.press(step.press);
      } else if (step.type !== undefined) {
        await page.keyboard.type(step.type);
      } else {
        await page.keyboard.press(step);
      }
    }
    const longest = await page.evaluate(() => window.longest);
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Control+C');
    const whole = await page.evaluate(() => navigator.clipboard.readText());
    const problems = [];
    if (whole !== row.text) {
      problems.push(`the whole text has ${whole.length} characters, ${row.text.length} expected`);
    }
    if (longest > kMaxShown) problems.push(`the input held ${longest} characters`);
    if (problems.length) throw new Error(problems.join('; '));
    console.log(`ok   ${row.name} (${took()})`);
  } catch (error) {
    if (error instanceof Unsupported) {
      skipped += 1;
      console.log(`${error.message} (${row.name}, ${took()})`);
      continue;
    }
    failures += 1;
    console.log(`FAIL ${row.name} (${took()})\n     ${error.message}`);
  } finally {
    await context.close();
  }
}
await browser.close();
await server.close();
if (skipped) console.log(`${skipped} row(s) skipped in ${engine}`);
process.exit(failures === 0 ? 0 : 1);
