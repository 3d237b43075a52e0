// Serves the page's folder as a host should: the headers of its _headers
// file, compressed (brotli or gzip, as the browser accepts), validated by
// ETag, over HTTP/1.1. scripts/web runs it; the page's tests serve through it.
//   node web/serve.mjs [--port PORT] [--host HOST] SITE_DIR
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFileSync, statSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm', '.jpg': 'image/jpeg',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};
// Pictures are compressed already.
const kCompressible = new Set(['.html', '.css', '.js', '.wasm', '.svg', '.webmanifest', '.json']);

// The rules of a _headers file: a path ("/", "/sw.js") or a prefix ending in
// "*" ("/assets/*") on a line of its own, then its headers indented below.
export function parseHeaders(text) {
  const rules = [];
  for (const line of text.split('\n')) {
    if (/^\s*(#|$)/.test(line)) continue;
    if (!/^\s/.test(line)) {
      rules.push({ path: line.trim(), headers: [] });
      continue;
    }
    const colon = line.indexOf(':');
    if (!rules.length || colon < 0) throw new Error(`not a header rule: ${line}`);
    rules.at(-1).headers.push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
  }
  return rules;
}

// Every rule's headers that apply to the path, in the file's order.
export function headersFor(rules, path) {
  const out = {};
  for (const rule of rules) {
    const matches = rule.path.endsWith('*') ? path.startsWith(rule.path.slice(0, -1))
      : path === rule.path;
    if (matches) for (const [name, value] of rule.headers) out[name] = value;
  }
  return out;
}

function extension(path) {
  const dot = path.lastIndexOf('.');
  return dot > path.lastIndexOf('/') ? path.slice(dot) : '';
}

// The coding to send: brotli where accepted, else gzip, else none.
function coding(accept = '') {
  const offered = new Map(accept.split(',').map((part) => {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return [name, q ? Number(q.slice(2)) : 1];
  }));
  for (const name of ['br', 'gzip']) if ((offered.get(name) ?? offered.get('*') ?? 0) > 0) return name;
  return null;
}

// A request handler for the folder. onResponse, if given, hears of every
// response: { path, status, bytes } (bytes of the body as sent).
export function siteHandler(folder, { onResponse = () => {} } = {}) {
  const root = resolve(folder);
  const compressed = new Map();  // "coding path" -> { key, body }
  let rules = [];
  let rulesKey = '';
  function currentRules() {
    try {
      const s = statSync(join(root, '_headers'));
      const key = `${s.mtimeMs} ${s.size}`;
      if (key !== rulesKey) {
        rules = parseHeaders(readFileSync(join(root, '_headers'), 'utf8'));
        rulesKey = key;
      }
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
      rules = [];
      rulesKey = '';
    }
    return rules;
  }

  return async (request, response) => {
    const send = (status, headers, body = '') => {
      const bytes = request.method === 'HEAD' ? 0 : Buffer.byteLength(body);
      response.writeHead(status, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
      onResponse({ path, status, bytes });
    };
    let path = '/';
    try {
      path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      return send(400, { 'Content-Type': 'text/plain' }, 'Bad request\n');
    }
    const headers = headersFor(currentRules(), path);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      return send(405, { ...headers, Allow: 'GET, HEAD', 'Content-Type': 'text/plain' },
        'Method not allowed\n');
    }
    // Only the folder's own files: no way out of it, no dot files, not the
    // headers file itself.
    const file = resolve(root, `.${path.endsWith('/') ? `${path}index.html` : path}`);
    const hidden = path.includes('\0') || /\/(\.|_headers$)/.test(path);
    let body, info;
    try {
      if (hidden || !file.startsWith(root + sep)) throw new Error('outside');
      info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      body = await readFile(file);
    } catch {
      return send(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }, 'Not found\n');
    }
    const type = extension(file);
    const etag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
    Object.assign(headers, { 'Content-Type': kTypes[type] ?? 'application/octet-stream', ETag: etag,
      'Last-Modified': info.mtime.toUTCString() });
    if (kCompressible.has(type)) headers.Vary = 'Accept-Encoding';
    if (request.headers['if-none-match']?.split(',').some((t) => t.trim() === etag)) {
      return send(304, headers);
    }
    const use = kCompressible.has(type) ? coding(request.headers['accept-encoding']) : null;
    if (use) {
      const cached = compressed.get(`${use} ${file}`);
      if (cached?.etag === etag) {
        body = cached.body;
      } else {
        body = use === 'br' ? brotliCompressSync(body, { params: {
          [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
          [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }) : gzipSync(body, { level: 9 });
        compressed.set(`${use} ${file}`, { etag, body });
      }
      headers['Content-Encoding'] = use;
    }
    headers['Content-Length'] = body.length;
    send(200, headers, body);
  };
}

const kUsage = `Serves the page's folder with the headers of its _headers file, compressed.
usage: node web/serve.mjs [--port PORT] [--host HOST] SITE_DIR
  --port PORT   the port to listen on (8000; 0 for any free one)
  --host HOST   the address to listen on (127.0.0.1: this machine only)
`;

function main(argv) {
  let port = 8000, host = '127.0.0.1', folder;
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--help' || a === '-h') {
      process.stdout.write(kUsage);
      return;
    }
    if ((a === '--port' || a === '--host') && i + 1 < argv.length) {
      if (a === '--port') port = Number(argv[++i]);
      else host = argv[++i];
    } else if (!a.startsWith('-') && folder === undefined) {
      folder = a;
    } else {
      process.stderr.write(`serve.mjs: unexpected argument "${a}"\n${kUsage}`);
      process.exit(2);
    }
  }
  if (folder === undefined || !Number.isInteger(port) || port < 0 || port > 65535) {
    process.stderr.write(kUsage);
    process.exit(2);
  }
  statSync(join(folder, 'index.html'));
  const server = createServer(siteHandler(folder));
  server.listen(port, host, () => {
    const { port: bound } = server.address();
    const shown = host.includes(':') ? `[${host}]` : host;
    console.log(`Quilora on the web: http://${shown}:${bound}/ (the folder is ${resolve(folder)}; ` +
      'Ctrl+C stops)');
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) main(process.argv.slice(2));
