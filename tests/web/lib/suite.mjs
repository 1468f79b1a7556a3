// What every case file of the browser suite shares: one game server serving the web build and one headless
// Chromium, ready before its first case and ended after its last. run.sh starts the server once for the
// whole suite and names it in ORBITSLING_TEST_SERVER_URL (its output in ORBITSLING_TEST_SERVER_LOG); a case
// file run on its own starts one of its own.

import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { launchBrowser } from './game.mjs';
import { sharedServer } from './server.mjs';

/// Registers the file's setup; the returned object holds `server` and `browser` once its cases run.
export function useSuite() {
  const suite = { server: undefined, browser: undefined };
  before(async () => {
    assert.ok(process.env.ORBITSLING_SERVER && process.env.ORBITSLING_WEB_DIR,
      'run through tests/web/run.sh, which finds the server and the web build');
    // One after the other, so that when one fails to start the other is already there for after() to end.
    suite.server = await sharedServer();
    suite.browser = await launchBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.stop();
  });
  return suite;
}
