// Long texts in the page's boxes, in the system's Chromium (or the engine
// that QUILORA_ENGINE names), from the keyboard
// and the clipboard as a user would: the box's whole text changes as it
// would in an input holding all of it, though the input holds only a
// stretch of it; Select All and Copy, read back from the clipboard, show the
// whole text.
//   node long_text_test.mjs SITE_DIR
// Each row prints its name; any failure makes the exit status 1.
import { engine, launch, serve, Unsupported } from './harness.mjs';

const [siteDir] = process.argv.slice(2);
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

// Each step: a key or chord for the keyboard, {paste: text} to paste it
// through the clipboard, {type: text} to type it.
const rows = [
  { name: 'a long paste, typed at its end', steps: [{ paste: long }, { type: 'xy' }], text: `${long}xy` },
  { name: 'Home reaches the very start', steps: [{ paste: long }, 'Home', { type: 'x' }], text: `x${long}` },
  { name: 'End after Home', steps: [{ paste: long }, 'Home', 'End', { type: 'x' }], text: `${long}x` },
  {
    name: 'typed far from the end',
    steps: [{ paste: long }, ...Array(2000).fill('ArrowLeft'), { type: 'x' }],
    text: insert(long, long.length - 2000, 'x'),
  },
  {
    name: 'Shift+Home from near the end, cut',
    steps: [{ paste: long }, ...Array(5).fill('ArrowLeft'), 'Shift+Home', 'Control+X'],
    text: long.slice(-5),
  },
  {
    name: 'a selection grown past the stretch, typed over',
    steps: [{ paste: long }, 'Home', ...Array(3000).fill('Shift+ArrowRight'), { type: 'z' }],
    text: `z${long.slice(3000)}`,
  },
  {
    name: 'a long text shrunk to fit, all of it typed over',
    steps: [{ paste: fives }, ...Array(4).fill('Backspace'), 'Control+A', { type: '100' }],
    text: '100',
  },
  {
    name: 'characters of two units, walked over',
    steps: [{ paste: `${emoji}a` }, ...Array(2000).fill('ArrowLeft'), 'Home', 'End', { type: 'b' }],
    text: `${emoji}ab`,
  },
];

let failures = 0;
let skipped = 0;
const server = await serve(siteDir);
const browser = await launch();
for (const row of rows) {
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
    console.log(`ok   ${row.name}`);
  } catch (error) {
    if (error instanceof Unsupported) {
      skipped += 1;
      console.log(`${error.message} (${row.name})`);
      continue;
    }
    failures += 1;
    console.log(`FAIL ${row.name}\n     ${error.message}`);
  } finally {
    await context.close();
  }
}
await browser.close();
await server.close();
if (skipped) console.log(`${skipped} row(s) skipped in ${engine}`);
process.exit(failures === 0 ? 0 : 1);
