// The player's name typed in the web build's leaderboard. A phone shows its on-screen keyboard only for a
// focused text input of the page, so while the game edits its name field the page focuses a hidden input
// of its own; these cases play that as a phone does (headless Chromium, touch screen, mobile viewport)
// and as a desktop browser does, against a real game server serving the build, and read the game through
// window.orbitsling.state(), the headless runner's state dump.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { chromium } from 'playwright-core';

const SERVER = process.env.ORBITSLING_SERVER;
const WEB_DIR = process.env.ORBITSLING_WEB_DIR;
const OUTPUT = process.env.ORBITSLING_TEST_OUTPUT;
/// A portrait phone small enough for the software renderer to keep its frames quick.
const PHONE = { width: 270, height: 480 };
const FIELD = 'Canvas/NameField';
const NAME_SET = 'succesfully set player name';

let server;
let browser;

/// A real orbitsling-server on a free loopback port, serving the build, with a database of its own.
async function startServer() {
  const dataDir = mkdtempSync(join(tmpdir(), 'orbitsling-keyboard-test-'));
  const child = spawn(SERVER, ['--port', '0', '--db', join(dataDir, 'server.sqlite3'), '--web', WEB_DIR],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    const seen = (chunk) => {
      output += chunk;
      const match = /listening on (http:\/\/\S+)/.exec(output);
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
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

before(async () => {
  assert.ok(SERVER && WEB_DIR, 'run through tests/web-keyboard/run.sh, which finds the server and the web build');
  server = await startServer();
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--mute-audio'] });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

async function state(page) {
  return JSON.parse(await page.evaluate(() => window.orbitsling.state()));
}

const objectAt = (dump, path) => {
  const object = dump.objects.find((o) => o.path === path);
  if (!object) throw new Error(`no object ${path} in scene ${dump.scene}`);
  return object;
};
const componentOf = (object, type) => object.components.find((component) => component.type === type);
const fieldText = (dump) => componentOf(objectAt(dump, FIELD), 'InputField').fields.text;
const logTexts = (dump) => (dump.log || []).map((line) => line.text);

async function waitForState(page, what, predicate, timeout = 30_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const dump = await state(page);
    if (predicate(dump)) return dump;
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what} (frame ${dump.frame}, scene ${dump.scene}); last log lines:\n` +
        logTexts(dump).slice(-10).join('\n'));
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/// The centre of a UI control on the page: its rectangle is laid out in its parents' from the Canvas,
/// whose reference resolution is scaled to the drawing buffer, as the engine does.
async function pagePointOf(page, path) {
  const [dump, box] = await Promise.all([state(page), page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height, width: canvas.width, height: canvas.height };
  })]);
  const layout = (p) => {
    const object = objectAt(dump, p);
    const canvas = componentOf(object, 'Canvas');
    if (canvas) {
      const [rw, rh] = canvas.fields.referenceResolution;
      const wr = box.width / rw;
      const hr = box.height / rh;
      const match = Math.min(1, Math.max(0, canvas.fields.matchWidthOrHeight || 0));
      const scale = canvas.fields.scaleMode === 'Expand' ? Math.min(wr, hr)
        : 2 ** (Math.log2(wr) + (Math.log2(hr) - Math.log2(wr)) * match);
      return { x: 0, y: 0, width: box.width / scale, height: box.height / scale, scale };
    }
    const parent = layout(p.slice(0, p.lastIndexOf('/')));
    const rect = componentOf(object, 'UiRect');
    if (!rect) return parent;
    const f = rect.fields;
    const lowX = parent.x + f.anchorMin[0] * parent.width;
    const lowY = parent.y + f.anchorMin[1] * parent.height;
    const spanX = (f.anchorMax[0] - f.anchorMin[0]) * parent.width;
    const spanY = (f.anchorMax[1] - f.anchorMin[1]) * parent.height;
    const width = spanX + f.sizeDelta[0];
    const height = spanY + f.sizeDelta[1];
    return { x: lowX + spanX * f.pivot[0] + f.anchoredPosition[0] - width * f.pivot[0],
      y: lowY + spanY * f.pivot[1] + f.anchoredPosition[1] - height * f.pivot[1], width, height, scale: parent.scale };
  };
  const own = layout(path);
  const x = (own.x + own.width / 2) * own.scale;
  const y = (own.y + own.height / 2) * own.scale;
  return { x: box.left + (x * box.cssWidth) / box.width, y: box.top + ((box.height - y) * box.cssHeight) / box.height };
}

/// Opens the game and goes from the main menu to the leaderboard, once the guest session is open (the
/// name is sent under it).
async function openLeaderboard({ touch }) {
  const context = await browser.newContext(touch
    ? { viewport: PHONE, deviceScaleFactor: 1, hasTouch: true, isMobile: true }
    : { viewport: { width: 480, height: 640 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.orbitsling !== undefined, null, { polling: 100 });
  await page.evaluate(() => window.orbitsling.ready);
  const press = async (path) => {
    const point = await pagePointOf(page, path);
    if (touch) await page.touchscreen.tap(point.x, point.y);
    else await page.mouse.click(point.x, point.y);
  };
  await waitForState(page, 'the main menu', (dump) =>
    dump.objects.some((o) => o.path === 'Canvas/Menu/MainMenu/LeaderboardButton' && o.activeInHierarchy));
  await press('Canvas/Menu/MainMenu/LeaderboardButton');
  await waitForState(page, 'the leaderboard with a guest session', (dump) => dump.scene === 'Leaderboard' &&
    (dump.prefs || []).some((p) => p.key === 'PlayerID' && p.value !== ''));
  return { context, page, problems, press };
}

/// What the page's keyboard input is and does now.
const keyboardInput = (page) => page.evaluate(() => {
  const input = document.getElementById('keyboard');
  return input && {
    focused: document.activeElement === input,
    value: input.value,
    label: input.getAttribute('aria-label'),
    fontSize: parseFloat(getComputedStyle(input).fontSize),
    autocapitalize: input.getAttribute('autocapitalize'),
    autocorrect: input.getAttribute('autocorrect'),
    enterkeyhint: input.getAttribute('enterkeyhint'),
    scrolled: window.scrollX !== 0 || window.scrollY !== 0 || document.scrollingElement.scrollTop !== 0,
    zoom: window.visualViewport ? window.visualViewport.scale : 1,
  };
});

const waitForKeyboard = (page, focused) => page.waitForFunction(
  (want) => (document.activeElement === document.getElementById('keyboard')) === want, focused, { polling: 'raf' });

describe('the player types a name on a phone', () => {
  test('tapping the name field brings up the keyboard; typing, deleting and Enter set the name', async () => {
    const { context, page, problems, press } = await openLeaderboard({ touch: true });
    try {
      assert.notEqual((await keyboardInput(page))?.focused, true, 'no keyboard before the field is tapped');
      await press(FIELD);
      await waitForKeyboard(page, true);
      const input = await keyboardInput(page);
      assert.equal(input.label, 'Player name');
      assert.ok(input.fontSize >= 16, `the input's ${input.fontSize}px text would make a phone zoom in`);
      assert.deepEqual([input.autocapitalize, input.autocorrect, input.enterkeyhint], ['off', 'off', 'done']);

      await page.keyboard.type('Zoe Q');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      // A phone's keyboard hands over whole words, and composes each word before it commits it.
      await page.keyboard.insertText('-Ré');
      const session = await context.newCDPSession(page);
      for (const partial of ['E', 'El', 'Ele']) {
        await session.send('Input.imeSetComposition', { text: partial, selectionStart: partial.length,
          selectionEnd: partial.length });
      }
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assert.equal(fieldText(await state(page)), 'Zoe-Ré', 'a word being composed is not typed yet');
      await session.send('Input.insertText', { text: 'Élan' });
      await session.detach();
      let dump = await waitForState(page, 'the typed text in the field', (d) => fieldText(d) === 'Zoe-RéÉlan');
      assert.ok(!logTexts(dump).includes(NAME_SET), 'the name is sent only when the edit ends');

      mkdirSync(OUTPUT, { recursive: true });
      await page.screenshot({ path: join(OUTPUT, 'keyboard-name-typed.png') });
      await page.keyboard.press('Enter');
      await waitForKeyboard(page, false);
      dump = await waitForState(page, 'the name to be set', (d) => logTexts(d).includes(NAME_SET));
      assert.equal(fieldText(dump), 'Zoe-RéÉlan');
      const after = await keyboardInput(page);
      assert.equal(after.scrolled, false, 'the page scrolled');
      assert.equal(after.zoom, 1, 'the page zoomed');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a new edit starts from the text the field holds, so deleting deletes it', async () => {
    const { context, page, press } = await openLeaderboard({ touch: true });
    try {
      await press(FIELD);
      await waitForKeyboard(page, true);
      await page.keyboard.type('abc');
      await waitForState(page, 'abc in the field', (d) => fieldText(d) === 'abc');
      await page.keyboard.press('Enter');
      await waitForKeyboard(page, false);
      await press(FIELD);
      await waitForKeyboard(page, true);
      assert.equal((await keyboardInput(page)).value, 'abc');
      await page.keyboard.press('Backspace');
      await page.keyboard.type('x');
      await waitForState(page, 'the edit of the kept text', (d) => fieldText(d) === 'abx');
    } finally {
      await context.close();
    }
  });

  test('putting the keyboard away or touching elsewhere ends the edit and sends the name', async () => {
    const { context, page, press } = await openLeaderboard({ touch: true });
    try {
      await press(FIELD);
      await waitForKeyboard(page, true);
      await page.keyboard.type('Kay');
      // The phone's own button that puts the keyboard away takes the focus from the input.
      await page.evaluate(() => document.getElementById('keyboard').blur());
      let dump = await waitForState(page, 'the name sent', (d) => logTexts(d).includes(NAME_SET));
      assert.equal(fieldText(dump), 'Kay');
      const sent = logTexts(dump).filter((t) => t === NAME_SET).length;

      await press(FIELD);
      await waitForKeyboard(page, true);
      await page.keyboard.type('o');
      await page.touchscreen.tap(PHONE.width / 2, 10);
      await waitForKeyboard(page, false);
      dump = await waitForState(page, 'the name sent again',
        (d) => logTexts(d).filter((t) => t === NAME_SET).length > sent);
      assert.equal(fieldText(dump), 'Kayo');
    } finally {
      await context.close();
    }
  });
});

describe('the player types a name on a desktop browser', () => {
  test('each key reaches the field once and Enter sets the name', async () => {
    const { context, page, problems, press } = await openLeaderboard({ touch: false });
    try {
      await press(FIELD);
      await waitForKeyboard(page, true);
      await page.keyboard.type('Desk');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Enter');
      const dump = await waitForState(page, 'the name to be set', (d) => logTexts(d).includes(NAME_SET));
      assert.equal(fieldText(dump), 'Des');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
