// The game server the browser tests play against: a real orbitsling-server serving the web build beside its
// API, on a free loopback port, with a SQLite file of its own that goes away with it.

import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const LISTENING = /listening on (http:\/\/\S+)/;

/// Starts the server on `webDir`; resolves once it listens, with its address and a stop() that ends it and
/// removes its database. `extraArgs` go to the server as they are.
export async function startServer({ binary, webDir, extraArgs = [] }) {
  const dataDir = mkdtempSync(join(tmpdir(), 'orbitsling-web-test-'));
  const child = spawn(binary, ['--port', '0', '--db', join(dataDir, 'server.sqlite3'), '--web', webDir, ...extraArgs],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    const seen = (chunk) => {
      output += chunk;
      const match = LISTENING.exec(output);
      if (match) resolve(match[1]);
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', seen);
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`orbitsling-server ended (${code}) before listening:\n${output}`)));
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    url,
    log: () => output,
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/// The server run.sh started for the whole suite (ORBITSLING_TEST_SERVER_URL, its output in
/// ORBITSLING_TEST_SERVER_LOG), which stop() leaves running; else a server of its own on ORBITSLING_WEB_DIR.
export async function sharedServer() {
  const { ORBITSLING_TEST_SERVER_URL: url, ORBITSLING_TEST_SERVER_LOG: logFile } = process.env;
  if (url) return { url, log: () => readFileSync(logFile, 'utf8'), async stop() {} };
  return startServer({ binary: process.env.ORBITSLING_SERVER, webDir: process.env.ORBITSLING_WEB_DIR });
}
