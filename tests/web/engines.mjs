// The page's tests drive Chromium through playwright-core; these adapters
// give Firefox ESR (WebDriver BiDi, through puppeteer-core) and WebKit
// (WebKitWebDriver, W3C WebDriver over HTTP) the part of that interface the
// tests use, so that one suite runs in all three. What an engine's
// automation cannot do throws Unsupported, which the tests print as
// "skipped in ENGINE: WHY" instead of passing in silence.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cropImage, decodePng, encodePng } from './png.mjs';

export class Unsupported extends Error {
  constructor(engine, why) {
    super(`skipped in ${engine}: ${why}`);
    this.engine = engine;
    this.why = why;
  }
}

// The most characters an input holds, by engine, where there is such a
// bound (WebKit cuts a longer value).
export const longestInput = { WebKit: 524288 };

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
// Playwright's key names as WebDriver's key codes (single characters stand
// for themselves).
const kWebDriverKeys = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D', Enter: '\uE007', Tab: '\uE004',
  Escape: '\uE00C', Delete: '\uE017', Backspace: '\uE003', Home: '\uE011', End: '\uE010',
  ArrowLeft: '\uE012', ArrowRight: '\uE014', ArrowUp: '\uE013', ArrowDown: '\uE015', Space: ' ',
};
// "Control+Shift+A" as its modifiers and its key.
function chord(keys) {
  const parts = keys.length > 1 ? keys.split('+') : [keys];
  return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}
// The W3C WebDriver actions of one press of a chord: its modifiers down,
// its key down and up, its modifiers up.
function chordActions(keys) {
  const { modifiers, key } = chord(keys);
  const codes = modifiers.map((m) => kWebDriverKeys[m]);
  const code = kWebDriverKeys[key] ?? key.toLowerCase();
  return [...codes.map((value) => ({ type: 'keyDown', value })), { type: 'keyDown', value: code },
    { type: 'keyUp', value: code }, ...codes.reverse().map((value) => ({ type: 'keyUp', value }))];
}
// `times` presses of one chord in commands of a few hundred presses each:
// each command a round trip to the driver, where the browser takes the keys
// one after another as it would from the keyboard.
async function pressInBatches(keys, times, send) {
  for (let done = 0; done < times; done += 500) {
    await send(Array(Math.min(500, times - done)).fill(chordActions(keys)).flat());
  }
}
// A glob of Playwright's route ("**/name.wasm"), or its test of a URL
// object, as a test of a URL's text.
function globTest(pattern) {
  if (typeof pattern === 'function') return (url) => pattern(new URL(url));
  const source = pattern.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*\*/g, '\u0000')
    .replace(/\*/g, '[^/]*').replace(/\u0000/g, '.*');
  const re = new RegExp(`^${source}$`);
  return (url) => re.test(url);
}
// The stylesheet a reader's own style would add: adopted through the CSS
// object model, which the page's policy (no inline style) does not govern.
function adoptStyle(css) {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(css);
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}
// Node's own fetch, for page.request.get.
const nodeRequest = { get: async (url) => { const r = await fetch(url); return { json: () => r.json() }; } };

// ---------------------------------------------------------------- Firefox

export const kFirefox = process.env.QUILORA_FIREFOX ?? '/usr/bin/firefox-esr';

// Preferences of every Firefox the tests start: none of its own traffic,
// and the clipboard readable by the page as the tests' permission grants it.
const kFirefoxPrefs = {
  'app.update.enabled': false, 'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false, 'toolkit.telemetry.enabled': false,
  'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
  'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
  'dom.events.testing.asyncClipboard': true,
};

class FirefoxPage {
  constructor(context, page) {
    this.context = context;
    this.raw = page;
    const raw = page;
    this.keyboard = {
      press: async (keys) => {
        const { modifiers, key } = chord(keys);
        for (const m of modifiers) await raw.keyboard.down(m);
        await raw.keyboard.press(/^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key);
        for (const m of modifiers.reverse()) await raw.keyboard.up(m);
      },
      type: (text) => raw.keyboard.type(text),
      // Through puppeteer's own keyboard source, so that its key state stays right.
      pressTimes: (keys, times) => pressInBatches(keys, times, (actions) =>
        raw.mainFrame().browsingContext.performActions([{ type: 'key', id: '__puppeteer_keyboard',
          actions }])),
    };
    this.mouse = { click: (x, y) => raw.mouse.click(x, y) };
    this.request = nodeRequest;
  }
  on(event, listener) {
    if (event === 'pageerror') this.raw.on('pageerror', listener);
    if (event === 'console') {
      this.raw.on('console', (m) => listener({ type: () => m.type(), text: () => m.text() }));
    }
  }
  async goto(url) { await this.raw.goto(url, { waitUntil: 'load' }); }
  async reload() { await this.raw.reload({ waitUntil: 'load' }); }
  waitForSelector(selector, options = {}) {
    return this.raw.waitForSelector(selector, { timeout: options.timeout ?? 30000 });
  }
  title() { return this.raw.title(); }
  evaluate(fn, arg) { return this.raw.evaluate(fn, arg); }
  $eval(selector, fn, arg) { return this.raw.$eval(selector, fn, arg); }
  $$eval(selector, fn, arg) { return this.raw.$$eval(selector, fn, arg); }
  focus(selector) { return this.raw.focus(selector); }
  click(selector) { return this.raw.click(selector); }
  tap(selector) { return this.raw.tap(selector); }
  async $(selector) {
    const handle = await this.raw.$(selector);
    return handle && { screenshot: (o) => handle.screenshot(o) };
  }
  async $$(selector) {
    return (await this.raw.$$(selector)).map((handle) => ({
      fill: async (text) => {
        await handle.evaluate((e) => { e.focus(); e.select(); });
        if (text) await this.raw.keyboard.type(text);
        else await this.raw.keyboard.press('Delete');
      },
    }));
  }
  async screenshot(options = {}) {
    return Buffer.from(await this.raw.screenshot(options));
  }
  waitForTimeout(ms) { return sleep(ms); }
  waitForFunction(fn, arg, options = {}) {
    return this.raw.waitForFunction(fn, { timeout: options.timeout ?? 30000 }, arg);
  }
  async emulateMedia() {
    throw new Unsupported('Firefox', 'WebDriver BiDi has no print media emulation');
  }
  addStyleTag({ content }) { return this.raw.evaluate(adoptStyle, content); }
  close() { return this.raw.close(); }
}

class FirefoxContext {
  constructor(browser, context, options, owned) {
    this.browser = browser;
    this.raw = context;
    this.options = options;
    this.owned = owned;
    this.routes = [];
    this.initScripts = [];
    this.open = [];
    // Seen in the server's log: the reload asks for /sw.js while offline.
    this.onlineUpdateCheck = new Unsupported('Firefox', 'its offline emulation leaves the browser\'s ' +
      'own update check of the service worker (/sw.js) on the network');
  }
  async newPage() {
    const raw = await this.raw.newPage();
    const { viewport = { width: 1280, height: 720 }, deviceScaleFactor, isMobile, hasTouch } = this.options;
    await raw.setViewport({ ...viewport, deviceScaleFactor: deviceScaleFactor ?? 1, isMobile: !!isMobile,
      hasTouch: !!hasTouch });
    for (const fn of this.initScripts) await raw.evaluateOnNewDocument(fn);
    if (this.routes.length) {
      await raw.setRequestInterception(true);
      raw.on('request', (request) => {
        const route = this.routes.find((r) => r.test(request.url()));
        if (!route) { request.continue(); return; }
        route.handler({
          continue: () => request.continue(),
          fulfill: ({ body, headers = {}, contentType }) => request.respond({ status: 200, headers, body,
            contentType: contentType ?? headers['Content-Type'] }),
        });
      });
    }
    const page = new FirefoxPage(this, raw);
    this.open.push(page);
    return page;
  }
  pages() { return this.open; }
  async route(pattern, handler) { this.routes.push({ test: globTest(pattern), handler }); }
  async addInitScript(fn) { this.initScripts.push(fn); }
  // The preference set at launch grants the clipboard to every page.
  async grantPermissions() {}
  // Offline for the whole user context, its service worker included (a
  // page's own offline mode leaves the worker's requests through).
  async setOffline(offline) {
    const id = this.raw.id ?? 'default';
    await this.browser.connection.send('emulation.setNetworkConditions', {
      networkConditions: offline ? { type: 'offline' } : null, userContexts: [id] });
  }
  async newCDPSession() {
    throw new Unsupported('Firefox', 'the DevTools protocol (accessibility tree, manifest, heap) is Chromium\'s');
  }
  async close() {
    await this.raw.close().catch(() => {});
    if (this.owned) await this.owned();
  }
}

async function puppeteer() {
  const require = createRequire(import.meta.url);
  return (await import(require.resolve('puppeteer-core'))).default;
}

// Firefox's colour scheme and forced colours are preferences of the whole
// browser, not of a page: one browser for each such setting, started when
// first asked for.
function firefoxPrefsFor(options) {
  const prefs = { ...kFirefoxPrefs };
  // 0 dark, 1 light: what pages see as the system's scheme.
  prefs['layout.css.prefers-color-scheme.content-override'] = options.colorScheme === 'dark' ? 0 : 1;
  if (options.forcedColors === 'active') {
    // The user's own colours over every page's, light on black on a dark
    // scheme, as a high-contrast theme gives them.
    Object.assign(prefs, { 'browser.display.document_color_use': 2,
      'browser.display.use_system_colors': false });
    if (options.colorScheme === 'dark') {
      Object.assign(prefs, { 'browser.display.background_color': '#000000',
        'browser.display.background_color.dark': '#000000',
        'browser.display.foreground_color': '#FFFFFF', 'browser.display.foreground_color.dark': '#FFFFFF' });
    }
  }
  // A touch screen is the only pointer: coarse, without hover (1).
  if (options.hasTouch) {
    Object.assign(prefs, { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
      'dom.w3c_touch_events.enabled': 1 });
  }
  return prefs;
}
async function launchFirefox(prefs, userDataDir) {
  return (await puppeteer()).launch({
    browser: 'firefox', executablePath: kFirefox, headless: true, extraPrefsFirefox: prefs,
    ...(userDataDir ? { userDataDir } : {}), protocolTimeout: 120000,
  });
}

export function firefoxBrowser() {
  const browsers = new Map();
  const browserFor = (options) => {
    const prefs = firefoxPrefsFor(options);
    const key = JSON.stringify(prefs);
    if (!browsers.has(key)) browsers.set(key, launchFirefox(prefs));
    return browsers.get(key);
  };
  return {
    async newContext(options = {}) {
      const browser = await browserFor(options);
      return new FirefoxContext(browser, await browser.createBrowserContext(), options);
    },
    async newPage() {
      const context = await this.newContext();
      const page = await context.newPage();
      const close = page.close.bind(page);
      page.close = async () => { await close(); await context.close(); };
      return page;
    },
    async close() {
      for (const b of browsers.values()) await (await b).close();
    },
  };
}
// A Firefox with its profile in `folder`, as an installed browser has.
export async function firefoxPersistent(folder, options = {}) {
  const browser = await launchFirefox(firefoxPrefsFor(options), folder);
  const context = new FirefoxContext(browser, browser.defaultBrowserContext(), options,
    () => browser.close());
  context.raw = { newPage: () => browser.newPage(), close: async () => {} };
  return context;
}

// ----------------------------------------------------------------- WebKit

export const kWebKitDriver = process.env.QUILORA_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
const kMiniBrowser = process.env.QUILORA_WEBKIT_BROWSER ??
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The port a process listens on, as the system chose it: its sockets'
// inodes looked up in /proc/net/tcp.
function listeningPort(pid) {
  const inodes = new Set();
  for (const fd of readdirSync(`/proc/${pid}/fd`)) {
    try {
      const m = readlinkSync(`/proc/${pid}/fd/${fd}`).match(/^socket:\[(\d+)\]$/);
      if (m) inodes.add(m[1]);
    } catch { /* closed meanwhile */ }
  }
  for (const line of readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1)) {
    const f = line.trim().split(/\s+/);
    if (f.length > 9 && f[3] === '0A' && inodes.has(f[9])) return parseInt(f[1].split(':')[1], 16);
  }
  return 0;
}

// A private X server for every WebKit this process starts (Xvfb picks a
// free display and tells it through -displayfd), with a window manager:
// WebKit draws focus marks only in an active window.
let xServer = null;
async function startDisplay() {
  const runtime = mkdtempSync(join(tmpdir(), 'quilora-webkit-'));
  const children = [];
  process.on('exit', () => {
    for (const c of children) c.kill();
    rmSync(runtime, { recursive: true, force: true });
  });
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-noreset',
    '-screen', '0', '3200x2400x24'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  children.push(xvfb);
  const number = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(out.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb stopped (${code})`)));
  });
  const env = { ...process.env, DISPLAY: `:${number}`, HOME: runtime, XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: runtime, XDG_CACHE_HOME: runtime };
  const manager = spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' });
  children.push(manager);
  for (const end = Date.now() + 10000; ;) {
    const check = spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8' });
    if (/window id/.test(check.stdout ?? '')) break;
    if (Date.now() > end || manager.exitCode !== null) throw new Error('openbox did not start');
    await sleep(50);
  }
  return { display: `:${number}` };
}
function display() {
  xServer ??= startDisplay();
  return xServer;
}

// One WebDriver command; a driver that does not answer within `seconds`
// fails it.
async function webdriver(port, method, path, body, seconds = 150) {
  const response = await fetch(`http://127.0.0.1:${port}${path}`, {
    method, headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(seconds * 1000),
  });
  const reply = await response.json();
  if (reply.value?.error) {
    throw new Error(`WebDriver ${method} ${path}: ${reply.value.error}: ${reply.value.message}`);
  }
  return reply.value;
}

// The body of an asynchronous script that applies `fn` (a function, or a
// script's source, run as it stands: the page's policy forbids eval) to its
// arguments and hands back its value as JSON (the driver's own encoding of
// an object does not keep the order of its keys) or its error.
function asyncScript(fn) {
  const call = typeof fn === 'function' ? `(${fn}).apply(null, args)` : `(() => {\n${fn}\n})()`;
  return `const done = arguments[arguments.length - 1];
const args = Array.prototype.slice.call(arguments, 0, -1);
new Promise((resolve) => { resolve(${call}); })
  .then((value) => done({ json: JSON.stringify(value === undefined ? null : value) }),
    (error) => done({ error: String(error && error.stack || error) }));`;
}

class WebKitPage {
  constructor(session) {
    this.session = session;
    this.keyboard = {
      press: (keys) => this.keys(chordActions(keys)),
      pressTimes: (keys, times) => pressInBatches(keys, times, (actions) => this.keys(actions)),
      type: (text) => this.keys([...text].flatMap((value) => [{ type: 'keyDown', value },
        { type: 'keyUp', value }])),
    };
    this.mouse = {
      click: (x, y) => this.command('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
        parameters: { pointerType: 'mouse' }, actions: [
          { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] }),
    };
    this.request = nodeRequest;
    this.frame = null;
  }
  command(method, path, body, seconds) { return this.session.command(method, path, body, seconds); }
  keys(actions) {
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }
  // Errors and console errors come from the browser's own output: classic
  // WebDriver has no events.
  on(event, listener) { this.session.listeners.push({ event, listener }); }
  async goto(url) { await this.command('POST', '/url', { url }); }
  async reload() { await this.command('POST', '/refresh', {}); }
  async evaluate(fn, arg) {
    const reply = await this.command('POST', '/execute/async', { script: asyncScript(fn),
      args: arg === undefined ? [] : [arg] });
    if (reply?.error) throw new Error(reply.error);
    return JSON.parse(reply.json);
  }
  $eval(selector, fn, arg) { return this.evaluateOn(selector, fn, arg, false); }
  $$eval(selector, fn, arg) { return this.evaluateOn(selector, fn, arg, true); }
  async evaluateOn(selector, fn, arg, all) {
    const reply = await this.command('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
const [s, a] = arguments;
new Promise((resolve) => {
  const e = ${all ? '[...document.querySelectorAll(s)]' : 'document.querySelector(s)'};
  if (!e) throw new Error('no element ' + s);
  resolve((${fn})(e, a));
}).then((value) => done({ json: JSON.stringify(value === undefined ? null : value) }),
  (error) => done({ error: String(error && error.stack || error) }));`,
      args: [selector, arg === undefined ? null : arg],
    });
    if (reply?.error) throw new Error(reply.error);
    return JSON.parse(reply.json);
  }
  async waitForSelector(selector, options = {}) {
    const timeout = options.timeout ?? 30000;
    for (const end = Date.now() + timeout; ;) {
      if (await this.evaluate((s) => !!document.querySelector(s), selector)) break;
      if (Date.now() > end) throw new Error(`${selector}: not within ${timeout} ms`);
      await sleep(50);
    }
    return {
      // The frame's document, reached by switching WebDriver's context
      // into it for each question.
      contentFrame: async () => ({
        waitForSelector: async (inner, o = {}) => {
          const t = o.timeout ?? 30000;
          for (const end = Date.now() + t; ;) {
            const found = await this.inFrame(selector, () =>
              this.evaluate((s) => !!document.querySelector(s), inner)).catch(() => false);
            if (found) return true;
            if (Date.now() > end) throw new Error(`${inner}: not within ${t} ms`);
            await sleep(100);
          }
        },
      }),
    };
  }
  async inFrame(selector, body) {
    const element = await this.command('POST', '/element', { using: 'css selector', value: selector });
    await this.command('POST', '/frame', { id: element });
    try {
      return await body();
    } finally {
      await this.command('POST', '/frame/parent', {});
    }
  }
  title() { return this.command('GET', '/title'); }
  focus(selector) { return this.evaluateOn(selector, (e) => { e.focus(); }); }
  async element(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }
  async click(selector) { await this.command('POST', `/element/${await this.element(selector)}/click`, {}); }
  async tap() { throw new Unsupported('WebKit', 'WebKitGTK\'s WebDriver has no touch input'); }
  async $(selector) {
    const id = await this.element(selector).catch(() => null);
    // The element's part of the view, cut from a screenshot of the view, so
    // that a screenshot that never comes is caught as there.
    return id && { screenshot: async ({ path } = {}) => {
      const r = await this.evaluateOn(selector, (e) => {
        e.scrollIntoView({ block: 'nearest' });
        const b = e.getBoundingClientRect();
        return { x: b.left, y: b.top, width: b.width, height: b.height };
      });
      return this.screenshot({ clip: r, path });
    } };
  }
  async $$(selector) {
    const found = await this.command('POST', '/elements', { using: 'css selector', value: selector });
    return found.map((f) => {
      const id = Object.values(f)[0];
      return { fill: async (text) => {
        await this.command('POST', `/element/${id}/clear`, {});
        if (text) await this.command('POST', `/element/${id}/value`, { text });
      } };
    });
  }
  // The view as the driver takes it, cut to `clip` (CSS pixels).
  async screenshot({ clip, path } = {}) {
    let png;
    try {
      png = Buffer.from(await this.command('GET', '/screenshot', undefined, 20), 'base64');
    } catch (error) {
      if (error.name !== 'TimeoutError') throw error;
      throw new Unsupported('WebKit', 'WebKitWebDriver\'s screenshot did not answer within 20 s (it ' +
        'stops answering after some changes of focus: a blur, or boxes typed into and a click)');
    }
    if (clip) {
      const scale = await this.evaluate(() => devicePixelRatio);
      png = encodePng(cropImage(decodePng(png), { x: clip.x * scale, y: clip.y * scale,
        width: clip.width * scale, height: clip.height * scale }));
    }
    if (path) writeFileSync(path, png);
    return png;
  }
  waitForTimeout(ms) { return sleep(ms); }
  async waitForFunction(fn, arg, options = {}) {
    const timeout = options.timeout ?? 30000;
    for (const end = Date.now() + timeout; !(await this.evaluate(fn, arg));) {
      if (Date.now() > end) throw new Error(`waiting for a condition: not within ${timeout} ms`);
      await sleep(50);
    }
  }
  async emulateMedia() {
    throw new Unsupported('WebKit', 'WebDriver has no print media emulation');
  }
  addStyleTag({ content }) { return this.evaluate(adoptStyle, content); }
  close() { return this.session.close(); }
}

// What a WebKit context cannot be asked for.
function refuseInWebKit({ forcedColors, hasTouch, isMobile }) {
  if (forcedColors === 'active') throw new Unsupported('WebKit', 'WebKitGTK has no forced colours to turn on');
  if (hasTouch || isMobile) {
    throw new Unsupported('WebKit', 'WebKitGTK\'s automation emulates no touch screen or mobile viewport');
  }
}

// Every driver still running ends with this process, with its browser and
// their folders: a check that fails ends before it closes its context.
const liveSessions = new Set();
process.on('exit', () => {
  for (const session of liveSessions) {
    try { process.kill(-session.driver.pid, 'SIGKILL'); } catch { /* gone */ }
    session.endBus();
    rmSync(session.home, { recursive: true, force: true });
  }
});

// One WebKitWebDriver with one MiniBrowser session: WebKit's "context".
class WebKitSession {
  constructor(options, proxy) {
    this.options = options;
    this.proxy = proxy;
    this.listeners = [];
    this.page = null;
  }
  async start() {
    const { viewport = { width: 1280, height: 720 }, deviceScaleFactor = 1, colorScheme } = this.options;
    refuseInWebKit(this.options);
    const { display: x } = await display();
    this.home = mkdtempSync(join(tmpdir(), 'quilora-webkit-profile-'));
    const env = { ...process.env, DISPLAY: x, GDK_BACKEND: 'x11', GDK_SCALE: String(deviceScaleFactor),
      HOME: this.home, XDG_RUNTIME_DIR: this.home, XDG_CACHE_HOME: join(this.home, 'cache'),
      XDG_DATA_HOME: join(this.home, 'data'), XDG_CONFIG_HOME: join(this.home, 'config'),
      NO_AT_BRIDGE: '1', WEBKIT_DISABLE_DMABUF_RENDERER: '1' };
    delete env.WAYLAND_DISPLAY;
    // A session bus of its own, ended with the session: one that the browser
    // started itself would leave the process group and outlive it, with the
    // accessibility bus that it starts.
    const bus = join(this.home, 'bus');
    const started = spawnSync('dbus-daemon', ['--session', '--fork', '--print-pid',
      `--address=unix:path=${bus}`], { encoding: 'utf8' });
    this.busPid = Number.parseInt(started.stdout, 10);
    if (started.status !== 0 || !(this.busPid > 0)) {
      throw new Error(`dbus-daemon did not start: ${started.stderr || started.error}`);
    }
    env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${bus}`;
    // A process group of its own: the browser and its helpers end with it.
    this.driver = spawn(kWebKitDriver, ['--port=0'], { env, stdio: ['ignore', 'pipe', 'pipe'],
      detached: true });
    liveSessions.add(this);
    this.output = '';
    const seen = (d) => { this.output += d; this.report(String(d)); };
    this.driver.stdout.on('data', seen);
    this.driver.stderr.on('data', seen);
    for (const end = Date.now() + 10000; !(this.port = listeningPort(this.driver.pid));) {
      if (Date.now() > end || this.driver.exitCode !== null) throw new Error('WebKitWebDriver did not start');
      await sleep(20);
    }
    const args = ['--automation', '--enable-write-console-messages-to-stdout=true'];
    if (this.proxy) args.push(`--proxy=${this.proxy}`);
    if (this.options.clipboard) args.push('--javascript-can-access-clipboard=true');
    if (colorScheme === 'dark') args.push('--dark-mode');
    const created = await webdriver(this.port, 'POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: kMiniBrowser, args } } } });
    this.id = created.sessionId;
    await this.command('POST', '/timeouts', { script: 120000 });
    await this.resize(viewport);
    return this;
  }
  // The session bus ends; what it started for the browser (the
  // accessibility bus) goes when its bus does.
  endBus() {
    if (this.busPid) try { process.kill(this.busPid, 'SIGTERM'); } catch { /* gone */ }
    this.busPid = 0;
  }
  // Console errors and uncaught exceptions, as WebKit writes them.
  report(text) {
    for (const line of text.split('\n')) {
      const m = line.match(/^CONSOLE \S+ (ERROR|LOG|WARN\S*|INFO|DEBUG) (.*)$/);
      if (!m || m[1] !== 'ERROR') continue;
      for (const { event, listener } of this.listeners) {
        if (event === 'console') listener({ type: () => 'error', text: () => m[2] });
      }
    }
  }
  // The window sized so that its view is `viewport`; MiniBrowser's window
  // has a least width (its tool bar's), below which there is no such view.
  async resize({ width, height }) {
    const page = new WebKitPage(this);
    // The view once the window has settled: the window manager applies a
    // new size after the driver's answer.
    const settled = async () => {
      let last = '';
      for (let same = 0, tries = 0; same < 3 && tries < 100; ++tries) {
        const now = JSON.stringify(await page.evaluate(() => [innerWidth, innerHeight]));
        same = now === last ? same + 1 : 0;
        last = now;
        await sleep(30);
      }
      return JSON.parse(last);
    };
    let outer = { width, height };
    let inner = [];
    for (let i = 0; i < 4; ++i) {
      await this.command('POST', '/window/rect', outer);
      const before = inner;
      inner = await settled();
      if (inner[0] === width && inner[1] === height) return;
      if (inner[0] === before[0] && inner[1] === before[1]) break;
      outer = { width: Math.max(1, outer.width + width - inner[0]),
        height: Math.max(1, outer.height + height - inner[1]) };
    }
    await this.close();
    throw new Unsupported('WebKit', `MiniBrowser's view cannot be ${width} x ${height} px ` +
      `(it stays ${inner[0]} x ${inner[1]})`);
  }
  command(method, path, body, seconds) {
    return webdriver(this.port, method, `/session/${this.id}${path}`, body, seconds);
  }
  async close() {
    if (this.id) await webdriver(this.port, 'DELETE', `/session/${this.id}`, undefined, 5).catch(() => {});
    this.id = null;
    if (this.driver && this.driver.exitCode === null) {
      const exited = new Promise((resolve) => { this.driver.once('exit', resolve); });
      try { process.kill(-this.driver.pid, 'SIGTERM'); } catch { /* gone */ }
      await exited;
    }
    // What the browser started late (its accessibility bus) goes too.
    if (this.driver) try { process.kill(-this.driver.pid, 'SIGKILL'); } catch { /* none left */ }
    this.endBus();
    if (this.home) rmSync(this.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    liveSessions.delete(this);
  }
}

// What WebDriver cannot do to requests, a proxy of the context's own does:
// every request of its browser goes through it, the service worker's too.
// It holds or answers the routed ones, and refuses all while offline.
async function startProxy(context) {
  const server = createServer((request, response) => {
    const url = request.url;
    if (context.offline) {
      request.socket.destroy();
      return;
    }
    const forward = () => {
      const target = new URL(url);
      const upstream = httpRequest(target, { method: request.method, headers: request.headers },
        (answer) => {
          response.writeHead(answer.statusCode, answer.rawHeaders);
          answer.pipe(response);
        });
      upstream.on('error', () => request.socket.destroy());
      request.pipe(upstream);
    };
    const route = context.routes.find((r) => r.test(url));
    if (!route) {
      forward();
      return;
    }
    route.handler({
      continue: async () => forward(),
      fulfill: async ({ body, headers = {}, contentType }) => {
        response.writeHead(200, { ...headers, ...(contentType ? { 'Content-Type': contentType } : {}),
          'Content-Length': Buffer.byteLength(body) });
        response.end(body);
      },
    });
  });
  await new Promise((resolve) => { server.listen(0, '127.0.0.1', resolve); });
  return server;
}

class WebKitContext {
  constructor(options) {
    this.options = options;
    this.sessions = [];
    this.routes = [];
    this.offline = false;
    this.proxy = null;
    // Seen in the server's log: a second request for a page it has is
    // answered 200, not 304, and an immutable picture is fetched again.
    this.withoutHttpCache = new Unsupported('WebKit', 'its automation session keeps no HTTP cache, ' +
      'so the service worker downloads again what the page did');
  }
  async newPage() {
    this.proxy ??= await startProxy(this);
    const session = new WebKitSession(this.options, `http://127.0.0.1:${this.proxy.address().port}`);
    this.sessions.push(session);
    await session.start();
    session.page = new WebKitPage(session);
    return session.page;
  }
  pages() { return this.sessions.map((s) => s.page); }
  async route(pattern, handler) { this.routes.push({ test: globTest(pattern), handler }); }
  async addInitScript() {
    throw new Unsupported('WebKit', 'WebDriver runs no script of its own before the page\'s');
  }
  // The clipboard is a setting of the browser it starts.
  async grantPermissions() { this.options = { ...this.options, clipboard: true }; }
  async setOffline(offline) { this.offline = offline; }
  async newCDPSession() {
    throw new Unsupported('WebKit', 'the DevTools protocol (accessibility tree, manifest, heap) is Chromium\'s');
  }
  async close() {
    for (const s of this.sessions) await s.close();
    if (this.proxy) {
      this.proxy.closeAllConnections();
      await new Promise((resolve) => { this.proxy.close(resolve); });
    }
  }
}

export function webkitBrowser() {
  let scratch = null;
  return {
    async newContext(options = {}) {
      refuseInWebKit(options);
      return new WebKitContext(options);
    },
    // A page for work beside the tests (decoding pictures): one window kept
    // for all of it.
    async newPage() {
      scratch ??= new WebKitContext({}).newPage();
      const page = await scratch;
      return { evaluate: (fn, arg) => page.evaluate(fn, arg), close: async () => {} };
    },
    async close() { if (scratch) await (await scratch).close(); },
  };
}
// WebKit's automation keeps a session's data for as long as the session:
// the "profile" is the session's.
export async function webkitPersistent(folder, options = {}) {
  const context = new WebKitContext(options);
  await context.newPage();
  return context;
}
