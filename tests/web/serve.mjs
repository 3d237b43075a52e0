// A server for one folder on a free port of 127.0.0.1, in a process of its
// own so that a busy test driver does not slow its answers. Started by
// harness.mjs, to which it reports its port and every response (path,
// status, bytes of the body sent).
//   node serve.mjs FOLDER [host|plain]
// "host" (the default) serves as web/serve.mjs does, the way the page asks
// hosts to; "plain" as a host that knows nothing of the page: only
// Last-Modified, no Cache-Control, nothing compressed (Python's http.server).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { siteHandler } from '../../web/serve.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.jpg': 'image/jpeg', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

const [folder, kind = 'host'] = process.argv.slice(2);
const report = (m) => process.send(m);

async function plain(request, response) {
  const path = new URL(request.url, 'http://x').pathname;
  const file = join(folder, normalize(path.endsWith('/') ? `${path}index.html` : path));
  try {
    const info = await stat(file);
    const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    if (since >= modified.getTime()) {
      response.writeHead(304, { 'Last-Modified': modified.toUTCString() });
      response.end();
      report({ path, status: 304, bytes: 0 });
      return;
    }
    const body = await readFile(file);
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
      'Content-Length': body.length, 'Last-Modified': modified.toUTCString() });
    response.end(body);
    report({ path, status: 200, bytes: body.length });
  } catch {
    response.writeHead(404);
    response.end();
    report({ path, status: 404, bytes: 0 });
  }
}

const server = createServer(kind === 'plain' ? plain : siteHandler(folder, { onResponse: report }));
server.listen(0, '127.0.0.1', () => process.send({ port: server.address().port }));
process.on('disconnect', () => process.exit(0));
