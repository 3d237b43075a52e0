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
  const reportResults = document.getElementById('report-results');
  const announcement = document.getElementById('announcement');
  const decoder = new TextDecoder();
  let texts;  // the boxes' whole texts, once the module has loaded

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

  // Each box's whole text lives in the module (web/text_boxes.cpp, through
  // form/text_window.h); its input holds only a stretch of a few thousand
  // characters around the caret, which the module decides. The input's own
  // editing stays where the stretch is enough; what must reach the whole text
  // (Home, End, Select All beyond the stretch, a selection that reaches
  // outside it, a long paste) goes to the module.
  function keepWholeTexts(failed) {
    let exports = wasm;
    // A failure inside the module (a text too long for its memory) while
    // the user edits is reported as OK's would be; while following a change
    // the page was not told of (a script's, say), the input keeps it and OK
    // reports it.
    const guarded = (body, quietly = false) => (event) => {
      try {
        body(event);
      } catch {
        failed(quietly);
      }
    };
    const units = (at, length) => new Uint16Array(exports.memory.buffer, at, length);
    // Code units as they stand: a decoder would replace half a surrogate pair.
    const text = (at, length) => {
      let out = '';
      for (let from = 0; from < length; from += 8192) {
        out += String.fromCharCode.apply(null, units(at + from * 2, Math.min(8192, length - from)));
      }
      return out;
    };
    const put = (value) => {
      const to = units(exports.quilora_text_buffer(value.length), value.length);
      for (let k = 0; k < value.length; ++k) to[k] = value.charCodeAt(k);
    };
    const show = (i) => {
      const box = boxes[i];
      box.value = text(exports.quilora_shown(i), exports.quilora_shown_length(i));
      const anchor = exports.quilora_shown_anchor(i), caret = exports.quilora_shown_caret(i);
      box.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
        caret < anchor ? 'backward' : 'forward');
    };
    // Boxes whose input holds what the module could not take.
    const unsynced = new Set();
    const follow = (i) => {
      const box = boxes[i];
      unsynced.add(i);
      put(box.value);
      const backward = box.selectionDirection === 'backward';
      const [start, end] = [box.selectionStart ?? 0, box.selectionEnd ?? 0];
      if (exports.quilora_follow(i, backward ? end : start, backward ? start : end)) show(i);
      unsynced.delete(i);
    };
    // An edit made through the module is the user's edit, as any other.
    const edited = (i) => {
      show(i);
      boxes[i].dispatchEvent(new Event('input'));
    };
    const selected = (i) => text(exports.quilora_selected(i), exports.quilora_selected_length(i));
    boxes.forEach((box, i) => {
      follow(i);
      box.addEventListener('input', guarded(() => follow(i)));
      for (const type of ['keyup', 'mouseup', 'select', 'selectionchange']) {
        box.addEventListener(type, guarded(() => follow(i), true));
      }
      box.addEventListener('keydown', guarded((event) => {
        const jump = { Home: exports.quilora_move_to_start, End: exports.quilora_move_to_end }[event.key];
        const all = event.key.toLowerCase() === 'a' && (event.ctrlKey || event.metaKey);
        if (exports.quilora_shows_all(i) || event.altKey || (!jump && !all)) return;
        event.preventDefault();
        if (jump) jump(i, event.shiftKey ? 1 : 0);
        else exports.quilora_select_all(i);
        show(i);
      }));
      // Typing over or deleting a selection that reaches beyond the stretch.
      box.addEventListener('beforeinput', guarded((event) => {
        if (exports.quilora_selection_in_stretch(i) || box.readOnly) return;
        const typed = event.inputType === 'insertText' || event.inputType === 'insertReplacementText';
        if (!typed && !event.inputType.startsWith('delete')) return;
        event.preventDefault();
        put(typed ? event.data ?? '' : '');
        exports.quilora_replace_selection(i);
        edited(i);
      }));
      box.addEventListener('paste', guarded((event) => {
        // One line, as an input keeps it.
        const clip = event.clipboardData.getData('text/plain').replace(/[\r\n]/g, '');
        if (box.readOnly || exports.quilora_takes_in_stretch(i, clip.length)) return;
        event.preventDefault();
        put(clip);
        exports.quilora_replace_selection(i);
        edited(i);
      }));
      for (const type of ['copy', 'cut']) {
        box.addEventListener(type, guarded((event) => {
          if (exports.quilora_selection_in_stretch(i)) return;
          event.preventDefault();
          event.clipboardData.setData('text/plain', selected(i));
          if (type === 'cut' && !box.readOnly) {
            put('');
            exports.quilora_replace_selection(i);
            edited(i);
          }
        }));
      }
    });
    document.addEventListener('selectionchange', guarded(() => {
      const i = boxes.indexOf(document.activeElement);
      if (i >= 0) follow(i);
    }, true));
    return {
      // A fresh instance of the module takes the old one's place. After a
      // failure inside the old one, the texts it holds go with it (where it
      // can give them; what the inputs hold otherwise); after Clear there is
      // nothing to take, and the old one is left untouched, so that nothing
      // keeps it and its memory alive.
      moveTo(next, failed) {
        const saved = !failed ? [] : boxes.map((box, i) => {
          if (unsynced.has(i)) return null;
          try {
            const from = exports.quilora_shown_from(i);
            return {
              value: text(exports.quilora_text(i), exports.quilora_text_length(i)),
              anchor: from + exports.quilora_shown_anchor(i),
              caret: from + exports.quilora_shown_caret(i),
            };
          } catch {
            return null;
          }
        });
        exports = next;
        boxes.forEach((box, i) => {
          try {
            if (!saved[i]) return follow(i);
            put(saved[i].value);
            exports.quilora_set_text(i);
            exports.quilora_select(i, saved[i].anchor, saved[i].caret);
            show(i);
          } catch {
            // Too long for the fresh instance too: the input keeps what it
            // holds, and the next OK tries again.
            unsynced.add(i);
          }
        });
      },
      setText(i, value) {
        put(value);
        exports.quilora_set_text(i);
        show(i);
      },
      showBeginning(i) {
        exports.quilora_select(i, 0, 0);
        show(i);
      },
      // Into the module's boxes for OK, after any change the page was not
      // told of.
      toCalculation() {
        boxes.forEach((box, i) => follow(i));
        exports.quilora_boxes_to_calculation();
      },
    };
  }

  // Results with a report are read as the report opens, before it: a live
  // region would be read after it, or not at all.
  function showReport(message, results = '') {
    reportResults.textContent = results;
    reportText.textContent = message;
    if (!report.open) report.showModal();
  }

  function apply(exports, answerAddress) {
    const size = exports.quilora_answer_size();
    const answer = fields(new Uint8Array(exports.memory.buffer, answerAddress, size));
    const count = Number(answer[0]);
    for (let i = 0; i < count; ++i) {
      const [place, change, text] = answer.slice(1 + i * 3, 4 + i * 3);
      const box = boxes[Number(place)];
      if (change === 'text') {
        texts.setText(Number(place), text);
      } else if (change === 'beginning') {
        texts.showBeginning(Number(place));
        box.scrollLeft = 0;
      } else if (change === 'tooltip') {
        if (text) box.title = text;
        else box.removeAttribute('title');
      }
    }
    const [message, spoken] = answer.slice(1 + count * 3);
    // Emptied first, so that the same results twice are announced twice.
    announcement.textContent = '';
    if (message) {
      showReport(message, spoken);
    } else if (spoken) {
      setTimeout(() => { announcement.textContent = spoken; }, 50);
    }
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

  function renewed(failed = false) {
    ok.disabled = true;
    clear.disabled = true;
    return renew().then((exports) => {
      texts.moveTo(exports, failed);
      wasm = exports;
      ok.disabled = false;
      clear.disabled = false;
    });
  }

  function outOfRoom(quietly = false) {
    renewed(true);
    if (quietly) return;
    showReport('The calculator ran out of room for texts this long. ' +
      'Shorten the longest box and press OK again.');
  }

  function run(command) {
    try {
      apply(wasm, command());
    } catch {
      outOfRoom();
      return false;
    }
    return true;
  }

  function start(exports, fresh) {
    wasm = exports;
    renew = fresh;
    usualBytes = exports.memory.buffer.byteLength;
    texts = keepWholeTexts(outOfRoom);
    ok.addEventListener('click', () => run(() => {
      texts.toCalculation();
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

  // The module comes inside the page, as hexadecimal digits: on a slow
  // network it arrives while the page's other files are still on their way,
  // where a file of its own would only start then.
  function moduleBytes() {
    const hex = document.getElementById('module').content.textContent.trim();
    if (Uint8Array.fromHex) return Uint8Array.fromHex(hex);
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

  async function load() {
    const module = await WebAssembly.compile(moduleBytes());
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
    showReport(`The calculator could not start: ${error.message}`);
  });
})();
