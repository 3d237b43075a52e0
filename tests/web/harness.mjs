// What the page's tests and the benchmark share: a static server for a
// folder that counts the bytes it sends, and the system's Chromium.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.jpg': 'image/jpeg', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// Serves `folder` on a free port of 127.0.0.1, as any static server would.
export async function serve(folder) {
  const stats = { bytes: 0, requests: 0 };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const file = join(folder, normalize(path.endsWith('/') ? `${path}index.html` : path));
    try {
      const body = await readFile(file);
      stats.bytes += body.length;
      stats.requests += 1;
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, stats, close: () => new Promise((resolve) => server.close(resolve)) };
}

export const kChromium = process.env.QUILORA_CHROMIUM ?? '/usr/bin/chromium';

// Headless, without the browser's own traffic (updates, metrics, sync).
export function launch() {
  return chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-default-apps', '--no-first-run', '--metrics-recording-only',
      '--disable-features=Translate,MediaRouter,OptimizationHints'],
  });
}
