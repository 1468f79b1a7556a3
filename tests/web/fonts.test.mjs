// Names in Japanese, Chinese or Korean on the leaderboard: the game's own typeface (DejaVu) has no glyphs
// for them, so the page fetches the fallback font once the game first needs it, and the game draws those
// lines again with it. A player whose browser cannot fetch it still plays, with boxes for those letters.

import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { PNG } from 'pngjs';

import { captureFrame, exceptions, frames, gameReady, newPhone, openGame, tap, waitForState, waitFrames }
  from './lib/game.mjs';
import { decodePng } from './lib/picture.mjs';
import { componentOf, isShown, objectAt, screenRectOfUi, textOf } from './lib/scene.mjs';
import { useSuite } from './lib/suite.mjs';

const OUTPUT = process.env.ORBITSLING_TEST_OUTPUT;
const LEADERBOARD = 9904;
/// Above any score the suite's runs make, so the name is on the board's first line.
const TOP_SCORE = 987654;
const NAME = 'さくら';
const NAMES = 'Canvas/Board/Names';
const NAME_FIELD = 'Canvas/NameField';
const FONT_IN = 'the fallback font is in: characters the game\'s font lacks are drawn with it';
const FONT_FAILED = 'the fallback font could not be fetched';
const FONT_FILE = /\/DroidSansFallbackFull\.[0-9a-f]{10}\.ttf$/;
// Text pixels of the name's line that must differ between boxes and glyphs, and that may differ between two
// frames of the same line. Measured at this phone's size: the three glyphs against DejaVu's three boxes
// differ in 165; two frames of the boxes in none, whatever moves behind them.
const GLYPHS_DIFFER_IN = 60;
const SAME_TEXT_DIFFERS_IN = 5;

const suite = useSuite();

/// A player of the suite's server named `name` with `score` on the game's leaderboard, through the API
/// the game uses.
async function playerOnTheBoard(name, score) {
  const call = async (path, body, token) => {
    const response = await fetch(`${suite.server.url}${path}`, { method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
      body: JSON.stringify(body) });
    const text = await response.text();
    assert.equal(response.status, 200, `${path} was refused: ${text}`);
    return JSON.parse(text);
  };
  const { token } = await call('/v1/session', { device_id: randomBytes(16).toString('hex') });
  await call('/v1/player/name', { name }, token);
  await call(`/v1/leaderboards/${LEADERBOARD}/scores`, { score }, token);
}

const logTexts = (dump) => (dump.log || []).map((line) => line.text);
const logged = (dump, start) => logTexts(dump).some((text) => text.startsWith(start));

/// From the main menu to the leaderboard, waiting for the board's first line to hold the name.
async function openBoard(page) {
  await waitForState(page, 'the main menu', (dump) => isShown(dump, 'Canvas/Menu/MainMenu/LeaderboardButton'));
  await tap(page, 'Canvas/Menu/MainMenu/LeaderboardButton');
  return waitForState(page, `the leaderboard with ${NAME} first`, (dump) => dump.scene === 'Leaderboard' &&
    textOf(dump, NAMES).split('\n')[0].includes(NAME));
}

/// The board's first line as drawn: the frame cropped to the top line of the names' box, as RGB rows.
async function firstLineOfNames(page, file) {
  const { png, state: dump } = await captureFrame(page);
  const picture = decodePng(png);
  if (OUTPUT) {
    mkdirSync(OUTPUT, { recursive: true });
    writeFileSync(join(OUTPUT, file), PNG.sync.write(picture));
  }
  const box = screenRectOfUi(dump, NAMES, { width: picture.width, height: picture.height });
  const lineHeight = Math.ceil(componentOf(objectAt(dump, NAMES), 'Text').fields.fontSize * box.scale * 1.4);
  const top = Math.max(0, Math.floor(picture.height - (box.y + box.height)));
  const left = Math.max(0, Math.floor(box.x));
  const width = Math.min(picture.width - left, Math.ceil(box.width));
  const rows = [];
  for (let y = top; y < Math.min(picture.height, top + lineHeight); y++) {
    const row = [];
    for (let x = left; x < left + width; x++) {
      const i = (y * picture.width + x) * 4;
      row.push([picture.data[i], picture.data[i + 1], picture.data[i + 2]]);
    }
    rows.push(row);
  }
  return rows;
}

/// The names are drawn in white: a light, grey pixel is text, and the sky, a planet passing behind or the
/// board's panel are not.
const isText = ([r, g, b]) => Math.min(r, g, b) > 150 && Math.max(r, g, b) - Math.min(r, g, b) < 40;

/// Pixels that are text in one line and not in the other.
function differingPixels(a, b) {
  let count = 0;
  for (let y = 0; y < Math.min(a.length, b.length); y++) {
    for (let x = 0; x < Math.min(a[y].length, b[y].length); x++) {
      if (isText(a[y][x]) !== isText(b[y][x])) count++;
    }
  }
  return count;
}

describe('a name in Japanese on the leaderboard', () => {
  test('is drawn with the fallback font\'s glyphs once the page has fetched it, and as boxes where it cannot be',
    async () => {
      await playerOnTheBoard(NAME, TOP_SCORE);

      // A phone whose every request for the font fails: the game goes on with boxes and says why.
      const blocked = await newPhone(suite.browser);
      let boxes;
      try {
        // The page's own requests: the worker's install also looks for a copy the browser may hold already,
        // in its cache only.
        let asked = 0;
        await blocked.route(FONT_FILE, (route) => {
          if (!route.request().serviceWorker()) asked++;
          return route.abort('connectionfailed');
        });
        const { page, problems } = await openGame(blocked, suite.server.url);
        assert.equal(asked, 0, 'the start fetches no fallback font');
        await openBoard(page);
        const failed = await waitForState(page, 'the fetch of the font to fail', (dump) => logged(dump, FONT_FAILED));
        assert.equal(failed.log.find((line) => line.text.startsWith(FONT_FAILED)).level, 'warning');
        const before = await frames(page);
        await waitFrames(page, 10);
        assert.ok((await frames(page)) >= before + 10, 'the game runs on');
        boxes = await firstLineOfNames(page, 'fallback-font-blocked.png');
        await waitFrames(page, 30);
        const again = differingPixels(boxes, await firstLineOfNames(page, 'fallback-font-blocked-later.png'));
        assert.ok(again <= SAME_TEXT_DIFFERS_IN, `the same line half a second on is the same (${again} pixels differ)`);
        assert.deepEqual(exceptions(problems), []);
      } finally {
        await blocked.close();
      }

      const phone = await newPhone(suite.browser);
      try {
        const { page, problems } = await openGame(phone, suite.server.url);
        const fetched = [];
        page.on('requestfinished', (request) => {
          if (FONT_FILE.test(new URL(request.url()).pathname)) fetched.push(request);
        });
        await openBoard(page);
        await waitForState(page, 'the fallback font to arrive', (dump) => logged(dump, FONT_IN));
        await waitFrames(page, 3);
        const glyphs = await firstLineOfNames(page, 'fallback-font-drawn.png');
        assert.equal(fetched.length, 1, 'the font is fetched once');
        const response = await fetched[0].response();
        assert.equal(response.headers()['content-type'], 'font/ttf');
        assert.equal(response.headers()['content-encoding'], 'br', 'the font comes compressed');
        const differ = differingPixels(boxes, glyphs);
        assert.ok(differ >= GLYPHS_DIFFER_IN,
          `the name's glyphs are drawn where the boxes were (${differ} pixels of its line differ)`);
        assert.deepEqual(exceptions(problems), []);
      } finally {
        await phone.close();
      }
    });

  test('kept by the service worker, the font is there for a start with the network off', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page, problems } = await openGame(phone, suite.server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The worker keeps what it fetches for the page once it is in control.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 100 });
      await openBoard(page);
      await waitForState(page, 'the fallback font to arrive', (dump) => logged(dump, FONT_IN));

      await phone.setOffline(true);
      await page.reload({ waitUntil: 'load' });
      await gameReady(page);
      const served = [];
      page.on('requestfinished', async (request) => {
        if (!FONT_FILE.test(new URL(request.url()).pathname)) return;
        served.push((await request.response()).fromServiceWorker());
      });
      // Offline the board stays empty: the player's own name in Japanese is what needs the font now.
      await waitForState(page, 'the main menu', (dump) => isShown(dump, 'Canvas/Menu/MainMenu/LeaderboardButton'));
      await tap(page, 'Canvas/Menu/MainMenu/LeaderboardButton');
      await waitForState(page, 'the leaderboard', (dump) => dump.scene === 'Leaderboard' && isShown(dump, NAME_FIELD));
      await tap(page, NAME_FIELD);
      await page.waitForFunction(() => document.activeElement === document.getElementById('keyboard'), null,
        { polling: 'raf' });
      await page.keyboard.insertText(NAME);
      const dump = await waitForState(page, 'the fallback font from the worker', (d) => logged(d, FONT_IN));
      assert.ok(!logged(dump, FONT_FAILED), 'the font was not missed');
      // The request's end reaches the test on its own path: it may come a moment after the game's line.
      for (let waited = 0; served.length === 0 && waited < 5_000; waited += 50) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.deepEqual(served, [true], 'the worker answered for the font');
      assert.deepEqual(exceptions(problems), []);
    } finally {
      await phone.close();
    }
  });
});
