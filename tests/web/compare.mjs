// Runs generated OK requests through the page's WebAssembly module under
// Node and through the native build (tests/web_oracle.cpp) and requires the
// same answer, byte for byte (every result text, every fault report), and
// the same bits for every number read from the six inputs.
//   node compare.mjs SITE_DIR NATIVE_ORACLE [REQUESTS]
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { moduleOf } from './site_module.mjs';

const [site, oracle, countArgument] = process.argv.slice(2);
const kRequests = Number(countArgument ?? 60000);
const kBoxes = 8;
const kInputs = 6;

// A fixed sequence, so that a failure can be replayed.
let seed = 0x9e3779b97f4a7c15n;
function next64() {
  seed ^= seed << 13n; seed &= (1n << 64n) - 1n;
  seed ^= seed >> 7n;
  seed ^= seed << 17n; seed &= (1n << 64n) - 1n;
  return seed;
}
const below = (n) => Number(next64() % BigInt(n));
const pick = (list) => list[below(list.length)];

const view = new DataView(new ArrayBuffer(8));
const fromBits = (bits) => { view.setBigUint64(0, bits); return view.getFloat64(0); };
const toBits = (x) => { view.setFloat64(0, x); return view.getBigUint64(0); };

// A finite positive double of any magnitude, subnormals included.
function anyDouble() {
  for (;;) {
    const x = Math.abs(fromBits(next64()));
    if (Number.isFinite(x) && x > 0) return x;
  }
}

// The exact decimal of the midpoint between x and the next double up: the
// hardest text to read, and nearby texts that differ only far down.
function midpoint(x) {
  const bits = toBits(x);
  const biased = Number(bits >> 52n);
  const fraction = bits & ((1n << 52n) - 1n);
  const m = biased === 0 ? fraction : fraction | (1n << 52n);
  const e = (biased === 0 ? 1 : biased) - 1075;  // x = m * 2^e
  const odd = 2n * m + 1n;  // midpoint = odd * 2^(e - 1)
  if (e - 1 >= 0) return `${odd << BigInt(e - 1)}`;
  const k = 1 - e;
  return `${odd * 5n ** BigInt(k)}e-${k}`;
}

function nearTie(x) {
  const text = midpoint(x);
  const [digits, exponent = '0'] = text.split('e');
  switch (below(4)) {
    case 0: return text;
    case 1: {  // cut short: just below the midpoint
      const keep = 17 + below(Math.max(1, digits.length - 17));
      return `${digits.slice(0, keep)}e${Number(exponent) + digits.length - keep}`;
    }
    case 2: return `${digits}1e${Number(exponent) - 1}`;  // just above
    default: return `${digits}${'0'.repeat(below(900))}e${Number(exponent) - 0}`.replace(
      /e(-?\d+)$/, (_, n) => `e${Number(n)}`);
  }
}

// A double just beside a tie of 15 significant digits, so that the result's
// last digit is decided far down.
function nearFormatTie() {
  const digits = `${1 + below(9)}${[...Array(13)].map(() => below(10)).join('')}${below(10)}5`;
  const exponent = below(640) - 320;
  let x = Number(`${digits}e${exponent}`);
  if (!Number.isFinite(x) || x === 0) x = 1.5;
  const step = BigInt(below(5)) - 2n;
  const moved = fromBits(toBits(x) + step);
  return Number.isFinite(moved) && moved > 0 ? moved : x;
}

const kJunk = ['', ' ', '0', '00', '-', '+', '.', '-.', 'e5', '1e', '1e+', '12V', '1,000', '1,5',
  '1 000', '\t7\n', 'abc', '0x10', '1D3', '1d-3', '  -0  ', '-0.0', '1.2.3', '\u00a0' + '5',
  '\u3000' + '5', '\u0661\u0662', '\uff11', '5\u00e9', '1e999999999999', '1e-999999999999',
  '9'.repeat(400), '0.' + '0'.repeat(400) + '1', 'Infinity', 'NaN', '1_000', '٫5', '💡'];

function ordinary() {
  switch (below(4)) {
    case 0: return `${below(10001)}`;
    case 1: return (below(1000000) / 10 ** below(4)).toString();
    case 2: return `${below(100)}.${below(1000)}`;
    default: return pick(['100', '5', '4.5', '12', '24', '48', '3', '50', '80', '0', '']);
  }
}

function junk() {
  if (below(3) === 0) return pick(kJunk);
  const alphabet = '0123456789 .+-eEdD,\tx\u00a0é';
  return [...Array(below(12))].map(() => alphabet[below(alphabet.length)]).join('');
}

// Six input texts and two result texts, and the kind of request for the tally.
function request() {
  const kind = pick(['ordinary', 'ordinary', 'junk', 'read-tie', 'format', 'any-double', 'faults']);
  let inputs;
  switch (kind) {
    case 'ordinary': inputs = [...Array(kInputs)].map(ordinary); break;
    case 'junk': inputs = [...Array(kInputs)].map(() => (below(2) ? junk() : ordinary())); break;
    // With 1 h, 1 V, 0 days and 100 %, the capacity is exactly the power
    // read, so its text is the formatting of that very double.
    case 'read-tie': inputs = [nearTie(anyDouble()), '1', '1', '1', '0', '100']; break;
    case 'format': inputs = [String(nearFormatTie()), '1', '1', '1', '0', '100']; break;
    case 'any-double': {
      const x = anyDouble();
      inputs = [below(2) ? String(x) : x.toExponential(below(25)), '1',
        below(4) ? '1' : String(anyDouble()), '1', '0', '100'];
      break;
    }
    default:  // faults: divisors empty, zero or unreadable, and huge numbers
      inputs = [...Array(kInputs)].map(() => pick(['', '0', '-0', 'x', '1e400', '5', '12', '50']));
  }
  const results = [pick(['', '0', 'old']), pick(['', '250', 'old'])];
  return { kind, texts: [...inputs, ...results] };
}

const hex = (text) => (text === '' ? '-' : Buffer.from(text, 'utf8').toString('hex'));

const requests = [...Array(kRequests)].map(request);
const native = spawnSync(oracle, {
  input: requests.map((r) => r.texts.map(hex).join(' ')).join('\n') + '\n',
  maxBuffer: 1 << 30,
});
if (native.status !== 0) {
  console.error(`${oracle} failed: ${native.stderr}`);
  process.exit(1);
}
const expected = native.stdout.toString().trimEnd().split('\n').map((line) => line.split(' '));

// The module as the page carries it.
const module = new WebAssembly.Module(moduleOf(readFileSync(`${site}/index.html`, 'utf8')));
const imports = { env: { emscripten_notify_memory_growth() {} } };
for (const { module: name, name: field, kind } of WebAssembly.Module.imports(module)) {
  if (kind === 'function' && !imports[name]?.[field]) {
    (imports[name] ??= {})[field] = () => { throw new Error(`${name}.${field} called`); };
  }
}
const wasm = new WebAssembly.Instance(module, imports).exports;
wasm._initialize();

const tally = {};
let faults = 0;
let differing = 0;
requests.forEach((r, i) => {
  r.texts.forEach((text, box) => {
    const bytes = Buffer.from(text, 'utf8');
    const address = wasm.quilora_box_buffer(box, bytes.length);
    new Uint8Array(wasm.memory.buffer, address, bytes.length).set(bytes);
  });
  const address = wasm.quilora_ok();
  const answer = Buffer.from(wasm.memory.buffer, address, wasm.quilora_answer_size());
  // The answer, then the bits of every number read.
  const actual = [answer.toString('hex'),
    ...r.texts.slice(0, kInputs).map((_, box) => toBits(wasm.quilora_read_number(box))
      .toString(16).padStart(16, '0'))];
  tally[r.kind] = (tally[r.kind] ?? 0) + 1;
  if (/\d+:(Division|Invalid|Overflow)/.test(answer.toString())) faults += 1;
  const want = expected[i] ?? [];
  if (actual.join(' ') !== want.join(' ')) {
    if (differing < 5) {
      console.error(`request ${i} (${r.kind}) ${JSON.stringify(r.texts)}\n` +
        `  native: ${Buffer.from(want[0] ?? '', 'hex')} ${want.slice(1).join(' ')}\n` +
        `  wasm:   ${answer} ${actual.slice(1).join(' ')}`);
    }
    differing += 1;
  }
});
console.log(`${requests.length} requests, ${requests.length * kInputs} numbers read (${Object.entries(tally).map(([k, n]) => `${k} ${n}`)
  .join(', ')}), ${faults} with a fault report: ${requests.length - differing} identical, ` +
  `${differing} differing`);
process.exit(differing === 0 && expected.length === requests.length ? 0 : 1);
