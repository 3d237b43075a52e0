// The page's serving commands answer what they are asked before doing
// anything: help, or a usage error for arguments they cannot take.
//   node scripts_test.mjs REPO_ROOT
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';

const root = process.argv[2];
const web = join(root, 'scripts/web');
const server = join(root, 'web/serve.mjs');
const kCases = [
  { name: 'scripts/web --help', command: [web, '--help'], status: 0, stdout: /^usage: scripts\/web \[PORT\]/ },
  { name: 'scripts/web -h', command: [web, '-h'], status: 0, stdout: /^usage: scripts\/web/ },
  { name: 'scripts/web --port', command: [web, '--port'], status: 2, stderr: /^usage: scripts\/web/ },
  { name: 'scripts/web with a name for a port', command: [web, 'http'], status: 2, stderr: /^usage:/ },
  { name: 'scripts/web with a port too large', command: [web, '65536'], status: 2, stderr: /^usage:/ },
  { name: 'scripts/web with two ports', command: [web, '8000', '8001'], status: 2, stderr: /^usage:/ },
  { name: 'serve.mjs --help', command: ['node', server, '--help'], status: 0,
    stdout: /usage: node web\/serve\.mjs/ },
  { name: 'serve.mjs without a folder', command: ['node', server], status: 2, stderr: /usage:/ },
  { name: 'serve.mjs with a bad port', command: ['node', server, '--port', 'x', '.'], status: 2,
    stderr: /usage:/ },
];
let failures = 0;
for (const c of kCases) {
  const run = spawnSync(c.command[0], c.command.slice(1), { encoding: 'utf8', timeout: 10000 });
  const problems = [run.status !== c.status && `status ${run.status ?? run.signal}`,
    c.stdout && !c.stdout.test(run.stdout) && `stdout ${JSON.stringify(run.stdout)}`,
    c.stderr && !c.stderr.test(run.stderr) && `stderr ${JSON.stringify(run.stderr)}`,
    c.status === 0 && run.stderr !== '' && `stderr ${JSON.stringify(run.stderr)}`].filter(Boolean);
  console.log(problems.length ? `FAIL ${c.name}: ${problems.join(', ')}` : `ok   ${c.name}`);
  failures += problems.length ? 1 : 0;
}
process.exit(failures ? 1 : 0);
