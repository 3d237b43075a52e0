// The page's behaviour: everything OK and Clear change comes from the
// WebAssembly module built from the window's own code; this script only
// reads the boxes, applies the answer and shows the report.
'use strict';

(() => {
  // The eight boxes in form order, as the module numbers them.
  const boxes = [...document.querySelectorAll('input[data-box]')]
    .sort((a, b) => a.dataset.box - b.dataset.box);
  const ok = document.querySelector('button[data-command="ok"]');
  const clear = document.querySelector('button[data-command="clear"]');
  const report = document.getElementById('report');
  const reportText = document.getElementById('report-text');
  const announcement = document.getElementById('announcement');
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // The window's layout holds while every text fits its place; where one no
  // longer does (the reader's own spacing of letters, words or lines, which
  // the probe's size follows), the controls flow into rows instead, as on a
  // narrow screen.
  function fitTexts() {
    const root = document.documentElement;
    root.classList.remove('flows');
    const cut = [...document.querySelectorAll('#Form1 > .label')].some((label) =>
      label.scrollWidth > label.clientWidth + 1 || label.scrollHeight > label.clientHeight + 1);
    root.classList.toggle('flows', cut);
  }
  new ResizeObserver(fitTexts).observe(document.querySelector('.spacing-probe'));
  document.fonts?.ready.then(fitTexts);

  // Fields of "length:bytes", lengths in bytes (web/include/web/page_api.h).
  function fields(bytes) {
    const out = [];
    for (let at = 0; at < bytes.length;) {
      let size = 0;
      while (bytes[at] !== 0x3a) size = size * 10 + (bytes[at++] - 0x30);
      out.push(decoder.decode(bytes.subarray(at + 1, at + 1 + size)));
      at += 1 + size;
    }
    return out;
  }

  function apply(exports, answerAddress) {
    const size = exports.quilora_answer_size();
    const answer = fields(new Uint8Array(exports.memory.buffer, answerAddress, size));
    const count = Number(answer[0]);
    for (let i = 0; i < count; ++i) {
      const [place, change, text] = answer.slice(1 + i * 3, 4 + i * 3);
      const box = boxes[Number(place)];
      if (change === 'text') {
        box.value = text;
      } else if (change === 'beginning') {
        if (document.activeElement === box) box.setSelectionRange(0, 0);
        box.scrollLeft = 0;
      } else if (change === 'tooltip') {
        if (text) box.title = text;
        else box.removeAttribute('title');
      }
    }
    const [message, spoken] = answer.slice(1 + count * 3);
    // Emptied first, so that the same results twice are announced twice.
    announcement.textContent = '';
    if (spoken) setTimeout(() => { announcement.textContent = spoken; }, 50);
    if (message) {
      reportText.textContent = message;
      report.showModal();
    }
  }

  function writeBoxes(exports) {
    boxes.forEach((box, i) => {
      const bytes = encoder.encode(box.value);
      const address = exports.quilora_box_buffer(i, bytes.length);
      new Uint8Array(exports.memory.buffer, address, bytes.length).set(bytes);
    });
  }

  // The fixed colours of the title, a heading and the note stay only where
  // they stand out enough from the label's real background; otherwise the
  // note takes the nearest red that does and the others the role's colour
  // (the module decides: form::ShownForeground). Again whenever the scheme
  // changes. The chosen colours are rules at the end of the page's own style
  // sheet, since the page allows no inline style.
  let chosenRules = 0;
  function chooseColours(exports) {
    const { sheet } = document.querySelector('link[rel="stylesheet"]');
    for (; chosenRules > 0; chosenRules -= 1) sheet.deleteRule(sheet.cssRules.length - 1);
    const shown = [];
    for (const label of document.querySelectorAll('#Form1 > .fixed')) {
      const rgb = getComputedStyle(label).backgroundColor.match(/\d+(\.\d+)?/g).map(Number);
      const background = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
      const colour = exports.quilora_shown_colour(Number(label.dataset.row), background);
      if (colour >= 0) shown.push(`#${label.id}{color:#${colour.toString(16).padStart(6, '0')}}`);
    }
    for (const rule of shown) sheet.insertRule(rule, sheet.cssRules.length);
    chosenRules = shown.length;
  }

  // The module's instance. A fresh one takes its place after a failure inside
  // it (a text too long for its memory: its state is then unknown), and after
  // Clear once long texts have made its memory grow, since a WebAssembly
  // memory never shrinks: the old one goes with its instance.
  let wasm;
  let renew;
  let usualBytes;

  function renewed() {
    ok.disabled = true;
    clear.disabled = true;
    return renew().then((exports) => {
      wasm = exports;
      ok.disabled = false;
      clear.disabled = false;
    });
  }

  function run(command) {
    try {
      apply(wasm, command());
    } catch {
      renewed();
      reportText.textContent = 'The calculator ran out of room for texts this long. ' +
        'Shorten the longest box and press OK again.';
      report.showModal();
      return false;
    }
    return true;
  }

  function start(exports, fresh) {
    wasm = exports;
    renew = fresh;
    usualBytes = exports.memory.buffer.byteLength;
    ok.addEventListener('click', () => run(() => {
      writeBoxes(wasm);
      return wasm.quilora_ok();
    }));
    clear.addEventListener('click', () => {
      if (run(() => wasm.quilora_clear()) && wasm.memory.buffer.byteLength > usualBytes) renewed();
    });
    // A tooltip tells what OK found: it goes once the box is edited.
    for (const box of boxes) box.addEventListener('input', () => box.removeAttribute('title'));
    document.getElementById('report-close').addEventListener('click', () => report.close());
    for (const query of ['(prefers-color-scheme: dark)', '(forced-colors: active)']) {
      matchMedia(query).addEventListener('change', () => chooseColours(wasm));
    }
    chooseColours(wasm);
    ok.disabled = false;
    clear.disabled = false;
    document.documentElement.dataset.ready = '';
    performance.mark('quilora-interactive');
  }

  // The module is told when its memory grows (the script looks the memory up
  // afresh each time) and otherwise calls nothing of the page; any other
  // import stops with an error should it ever be reached.
  function imports(module) {
    const table = { env: { emscripten_notify_memory_growth() {} } };
    for (const { module: name, name: field, kind } of WebAssembly.Module.imports(module)) {
      if (kind !== 'function' || table[name]?.[field]) continue;
      (table[name] ??= {})[field] = () => { throw new Error(`${name}.${field} called`); };
    }
    return table;
  }

  async function load() {
    const response = fetch('quilora.wasm');
    let module;
    try {
      module = await WebAssembly.compileStreaming(response);
    } catch {
      // A server that labels the module otherwise than application/wasm.
      module = await WebAssembly.compile(await (await fetch('quilora.wasm')).arrayBuffer());
    }
    const fresh = async () => {
      const { exports } = await WebAssembly.instantiate(module, imports(module));
      exports._initialize?.();
      return exports;
    };
    start(await fresh(), fresh);
  }

  // The offline copy is made once the page works, so that the service worker
  // finds in the HTTP cache what the page has just loaded.
  load().then(() => {
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }, (error) => {
    reportText.textContent = `The calculator could not start: ${error.message}`;
    report.showModal();
  });
})();
