// A tabby-server of the native build on a free loopback port, with a data folder of its own,
// serving the web bundle beside the API. Stopped (and its folder removed) by stop().
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..', '..');
const serverBinary = process.env.TABBY_SERVER_BIN || path.join(root, 'build/apps/tabby-server/tabby-server');
const bundle = process.env.TABBY_WEB_BUNDLE || path.join(root, 'build-web/bundle');

async function startServer() {
  for (const needed of [serverBinary, path.join(bundle, 'index.html')]) {
    if (!fs.existsSync(needed)) throw new Error(`${needed} is missing: run scripts/test-web.sh, which builds it`);
  }
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tabby-web-test-'));
  const portFile = path.join(data, 'port');
  const child = spawn(serverBinary, ['--port', '0', '--port-file', portFile, '--database', path.join(data, 'server.db'),
                                     '--web', bundle, '--access-log', 'off'],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', d => { errors += d; });
  const exited = new Promise(resolve => child.once('exit', code => resolve(code)));
  const stop = async () => {
    if (child.exitCode === null) { child.kill('SIGTERM'); await exited; }
    fs.rmSync(data, { recursive: true, force: true });
  };
  for (let i = 0; i < 100; ++i) {
    const port = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8').trim() : '';
    if (port) return { url: `http://127.0.0.1:${port}/`, stop };
    if (child.exitCode !== null) break;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  await stop();
  throw new Error(`tabby-server did not start: ${errors}`);
}

module.exports = { startServer, root };
