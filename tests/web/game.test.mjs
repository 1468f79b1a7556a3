// The web build played in headless Chromium on a touch screen, against a real game server that serves it.
// Each case is a fresh phone (its own storage and service workers) unless it is about what a phone keeps.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { desktopPicture } from './lib/desktop.mjs';
import { PNG } from 'pngjs';

import { captureFrame, exceptions, frames, holdTouch, newPhone, openGame, pagePointAtFraction, PHONE, state, tap,
  waitForState, waitFrames } from './lib/game.mjs';
import { decodePng, pictureDistance, pictureVariety } from './lib/picture.mjs';
import { componentOf, fieldsOfOnly, findObject, isShown, objectAt, pref, textOf } from './lib/scene.mjs';
import { useSuite } from './lib/suite.mjs';

const DESKTOP = process.env.ORBITSLING_DESKTOP;
/// Where the pictures compared go, to be looked at.
const OUTPUT = process.env.ORBITSLING_TEST_OUTPUT;
const LEADERBOARD = 9904;
/// The desktop picture run's frame of the start screen: PLAY at frame 1, a second on.
const START_SCREEN_FRAME = 61;
// How far the browser's start screen may be from the desktop's, in mean block colour (0..255) and share of
// blocks off by more than 48. Measured: 0.7 and none, from the coins' spin, the flames' particles and the
// two rasterisers' edges. Faults are far above: a run frame with the bloom pass off is 26 from one with it,
// the run in flight 60 from the start screen, the main menu 100.
const PICTURE_MEAN_LIMIT = 3;
const PICTURE_FAR_SHARE_LIMIT = 0.01;

const suite = useSuite();

const rocket = (dump) => objectAt(dump, 'Rocket');
const speed = (dump) => fieldsOfOnly(dump, 'Movement').speed;
const runStarted = (dump) => dump.scene === 'Main' && speed(dump) === 17;

/// From the main menu to a run under way, by touch.
async function startRun(page) {
  await waitForState(page, 'the main menu', (dump) => isShown(dump, 'Canvas/Menu/MainMenu/PlayButton'));
  await tap(page, 'Canvas/Menu/MainMenu/PlayButton');
  await waitForState(page, 'the start screen',
    (dump) => isShown(dump, 'Canvas/StartScreen/StartButton') && !isShown(dump, 'Canvas/Menu/MainMenu'));
  await tap(page, 'Canvas/StartScreen/StartButton');
  return waitForState(page, 'the run to start', runStarted);
}

/// Guest sessions the server has answered so far, from its request log.
const sessionsOpened = () => suite.server.log().split('\n').filter((line) => /POST \/v1\/session 200/.test(line)).length;

/// Yaw of the rocket in degrees, in -180..180.
function yaw(dump) {
  const y = rocket(dump).rotation[1] % 360;
  return y > 180 ? y - 360 : y;
}

describe('the web build on a phone', () => {
  test('the page loads and runs the main menu with no console error', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page, problems } = await openGame(phone, suite.server.url);
      await waitFrames(page, 30);
      const dump = await state(page);
      assert.equal(dump.scene, 'Main');
      assert.ok(isShown(dump, 'Canvas/Menu/MainMenu/PlayButton'), 'the main menu shows its PLAY button');
      assert.ok(dump.frame >= 30 && (await frames(page)) >= dump.frame);
      assert.ok(!dump.log.some((line) => line.level === 'error'), `the game logged no error:\n${JSON.stringify(
        dump.log.filter((line) => line.level === 'error'))}`);
      assert.deepEqual(problems, []);
    } finally {
      await phone.close();
    }
  });

  test('the page can be installed: its manifest names the game and lists the icons the game drew', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page } = await openGame(phone, suite.server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const session = await phone.newCDPSession(page);
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      // A test browser's contexts are private windows, which never install; nothing else may stand in the way.
      assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
      const { url, errors, data } = await session.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'the manifest reads without a problem');
      const manifest = JSON.parse(data);
      assert.equal(manifest.name, 'Orbitsling');
      const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
      for (const [sizes, purpose] of wanted) {
        const icon = manifest.icons.find((entry) => entry.sizes === sizes && (entry.purpose || 'any').split(' ').includes(purpose));
        assert.ok(icon, `an icon of ${sizes} for ${purpose}`);
        const response = await fetch(new URL(icon.src, url));
        assert.equal(response.status, 200);
        assert.equal(response.headers.get('content-type'), 'image/png');
        const png = decodePng(Buffer.from(await response.arrayBuffer()));
        assert.equal(`${png.width}x${png.height}`, sizes, `${icon.src} is the size the manifest says`);
        // Launchers crop maskable icons to their own shape: the background must reach every edge.
        let transparent = 0;
        for (let i = 3; i < png.data.length; i += 4) if (png.data[i] < 255) transparent++;
        assert.equal(transparent, 0, `${icon.src} is opaque to its edges`);
        assert.ok(pictureVariety(png).colours > 1000, `${icon.src} is a picture, not a flat square`);
      }
    } finally {
      await phone.close();
    }
  });

  test('the page stays put under a finger and the game follows a turn of the phone', async () => {
    // A phone of 3 device pixels per CSS pixel: the canvas is capped at 2, which keeps frames quick.
    const phone = await newPhone(suite.browser, { deviceScaleFactor: 3 });
    try {
      const { page, problems } = await openGame(phone, suite.server.url);
      const drawn = () => page.evaluate(() => {
        const canvas = document.querySelector('canvas');
        return { width: canvas.width, height: canvas.height, cssWidth: innerWidth, cssHeight: innerHeight,
          scrollX, scrollY, zoom: visualViewport.scale, selected: String(getSelection()) };
      });
      const portrait = await drawn();
      assert.deepEqual([portrait.width, portrait.height], [portrait.cssWidth * 2, portrait.cssHeight * 2]);

      await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
      await page.waitForFunction(() => document.querySelector('canvas').width > document.querySelector('canvas').height,
        null, { polling: 'raf' });
      await waitFrames(page, 5);
      const landscape = await drawn();
      assert.deepEqual([landscape.width, landscape.height], [landscape.cssWidth * 2, landscape.cssHeight * 2]);
      await page.setViewportSize(PHONE);
      await page.waitForFunction(() => document.querySelector('canvas').height > document.querySelector('canvas').width,
        null, { polling: 'raf' });
      // The game lays its screen out for the new size: PLAY is still where a finger finds it.
      await startRun(page);
      // A swipe, a long press and a pinch, as a player's fingers wander during a run.
      const session = await phone.newCDPSession(page);
      const touch = (type, touchPoints) => session.send('Input.dispatchTouchEvent', { type, touchPoints });
      await touch('touchStart', [{ x: 130, y: 400, id: 1 }]);
      for (let y = 380; y >= 60; y -= 40) await touch('touchMove', [{ x: 130, y, id: 1 }]);
      await touch('touchEnd', []);
      await touch('touchStart', [{ x: 135, y: 240, id: 1 }]);
      await waitFrames(page, 12);
      await touch('touchEnd', []);
      await touch('touchStart', [{ x: 120, y: 240, id: 1 }, { x: 150, y: 240, id: 2 }]);
      await touch('touchMove', [{ x: 30, y: 240, id: 1 }, { x: 240, y: 240, id: 2 }]);
      await touch('touchEnd', []);
      await waitFrames(page, 3);
      const after = await drawn();
      assert.deepEqual([after.scrollX, after.scrollY, after.zoom, after.selected], [0, 0, 1, ''],
        'no scroll, no zoom, nothing selected');
      assert.deepEqual(exceptions(problems), []);
    } finally {
      await phone.close();
    }
  });

  test('PLAY and START by touch begin a run; holding a touch draws the cable and turns the rocket', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page, problems } = await openGame(phone, suite.server.url);
      const started = await startRun(page);
      assert.ok(!isShown(started, 'Canvas/StartScreen/StartButton'), 'the start screen is gone');
      const z0 = rocket(started).position[2];
      const moving = await waitForState(page, 'the rocket to fly', (dump) => rocket(dump).position[2] > z0 + 2);
      assert.ok(Math.abs(yaw(moving)) < 0.5, 'with no touch the rocket flies straight on');
      assert.equal(componentOf(rocket(moving), 'SpringJoint'), undefined, 'no cable before the touch');

      const finger = await holdTouch(page, await pagePointAtFraction(page, 0.5, 0.7));
      const held = await waitForState(page, 'the cable', (dump) => componentOf(rocket(dump), 'SpringJoint') !== undefined);
      const cable = componentOf(objectAt(held, 'Rocket/GrappleManager'), 'LineRenderer').fields.positions;
      assert.equal(cable.length, 2, 'the cable is drawn from the gun tip to the anchor');
      const joint = componentOf(rocket(held), 'SpringJoint').fields;
      const anchor = fieldsOfOnly(held, 'GrapplingGun').grapplePoint;
      assert.deepEqual(joint.connectedAnchor, anchor, 'the spring pulls towards the grappled anchor');
      const turned = await waitForState(page, 'the rocket to swing round the anchor',
        (dump) => Math.abs(yaw(dump)) > 5 || fieldsOfOnly(dump, 'WallTouch').shake);
      assert.ok(Math.abs(yaw(turned)) > 5, `the rocket turned (yaw ${yaw(turned)}) before any wall`);
      // Towards the anchor: the anchor lies on the side the rocket turns to.
      const side = Math.sign(anchor[0] - rocket(held).position[0]);
      assert.equal(Math.sign(yaw(turned)), side, 'the rocket turns towards the anchor it hangs on');

      await finger.release();
      const released = await waitForState(page, 'the cable to go',
        (dump) => componentOf(rocket(dump), 'SpringJoint') === undefined);
      assert.equal(componentOf(objectAt(released, 'Rocket/GrappleManager'), 'LineRenderer').fields.positions.length, 0);
      assert.deepEqual(exceptions(problems), []);
    } finally {
      await phone.close();
    }
  });

  test('a second finger changes nothing while the first holds the cable', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page } = await openGame(phone, suite.server.url);
      await startRun(page);
      const point = await pagePointAtFraction(page, 0.5, 0.7);
      const finger = await holdTouch(page, point);
      const held = await waitForState(page, 'the cable', (dump) => componentOf(rocket(dump), 'SpringJoint') !== undefined);
      const anchor = fieldsOfOnly(held, 'GrapplingGun').grapplePoint;
      // The second finger lands and wanders over the screen while the first stays down.
      const second = { x: point.x / 2, y: point.y / 3, id: 2 };
      await finger.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...point, id: 1 }, second] });
      await waitFrames(page, 2);
      await finger.session.send('Input.dispatchTouchEvent',
        { type: 'touchMove', touchPoints: [{ ...point, id: 1 }, { ...second, x: second.x + 60, y: second.y + 40 }] });
      await waitFrames(page, 3);
      const after = await state(page);
      const joint = componentOf(rocket(after), 'SpringJoint');
      assert.ok(joint !== undefined || fieldsOfOnly(after, 'WallTouch').shake, 'the cable still holds');
      if (joint) assert.deepEqual(joint.fields.connectedAnchor, anchor, 'on the same anchor');
      await finger.release();
    } finally {
      await phone.close();
    }
  });

  test('a death submits the score to the server and the leaderboard shows it', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page, problems } = await openGame(phone, suite.server.url);
      await startRun(page);
      // The death screen comes up with the wall contact and shows the run's score a moment later.
      const dead = await waitForState(page, 'the death screen with the run\'s score', (dump) =>
        fieldsOfOnly(dump, 'WallTouch').shake && isShown(dump, 'Canvas/DeathScreen/RestartButton') &&
        textOf(dump, 'Canvas/DeathScreen/Score') === String(fieldsOfOnly(dump, 'PointTrigger').PointScore),
      { timeout: 60_000 });
      const score = Number(textOf(dead, 'Canvas/DeathScreen/Score'));
      assert.ok(score > 0, 'the straight flight past the first coins scores');
      assert.equal(pref(dead, 'Highscore'), score);

      const top = async () => (await (await fetch(`${suite.server.url}/v1/leaderboards/${LEADERBOARD}/top`)).json()).entries;
      const deadline = Date.now() + 20_000;
      while (!(await top()).some((entry) => entry.score === score) && Date.now() < deadline) {
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
      assert.ok((await top()).some((entry) => entry.score === score), `the server holds the score ${score}`);

      // The restart goes straight to the start screen; a player opening the game (here on another phone)
      // finds the top 10 from the main menu.
      const other = await newPhone(suite.browser);
      try {
        const { page: viewer, problems: viewerProblems } = await openGame(other, suite.server.url);
        await waitForState(viewer, 'the main menu', (dump) => isShown(dump, 'Canvas/Menu/MainMenu/LeaderboardButton'));
        await tap(viewer, 'Canvas/Menu/MainMenu/LeaderboardButton');
        const board = await waitForState(viewer, 'the leaderboard with the score', (dump) =>
          dump.scene === 'Leaderboard' && textOf(dump, 'Canvas/Board/Scores').split('\n').includes(String(score)));
        assert.ok(textOf(board, 'Canvas/Board/Names').startsWith('1. '), 'on a ranked line');
        assert.deepEqual(exceptions(viewerProblems), []);
      } finally {
        await other.close();
      }
      assert.deepEqual(exceptions(problems), []);
    } finally {
      await phone.close();
    }
  });

  // The reload comes at once after the purchase, before the game's own half-second save and before any
  // IndexedDB write could end: what the page saves as it goes must still be there.
  test('a rocket bought with the daily reward is still owned after a reload', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page, problems } = await openGame(phone, suite.server.url);
      const claim = 'Canvas/Menu/MainMenu/DailyReward/ClaimButton';
      await waitForState(page, 'the daily reward to be ready', (dump) =>
        isShown(dump, claim) && componentOf(objectAt(dump, claim), 'Button').fields.interactable &&
        textOf(dump, 'Canvas/Menu/MainMenu/DailyReward/Status') !== 'Loading');
      await tap(page, claim);
      await waitForState(page, 'the reward paid', (dump) => pref(dump, 'Crystal') === 25);

      await tap(page, 'Canvas/Menu/MainMenu/RocketsButton');
      await waitForState(page, 'the rocket shop', (dump) => dump.scene === 'RocketShop');
      await tap(page, 'RightArrow');
      // The shop's buy button rests at the spot "ButtonAir" while its rocket is in front.
      const atStinger = (dump) => {
        const button = findObject(dump, 'Buttons/BuyButtonStinger');
        const spot = findObject(dump, 'Spots/ButtonAir');
        return button && spot && button.position.every((v, i) => Math.abs(v - spot.position[i]) < 0.05);
      };
      await waitForState(page, 'the Stinger and its buy button in front', atStinger);
      await tap(page, 'Buttons/BuyButtonStinger');
      const bought = await waitForState(page, 'the Stinger bought', (dump) => pref(dump, 'StingerBuy') === 2);
      assert.equal(pref(bought, 'Crystal'), 5, 'the Stinger cost 20 of the 25 crystals');
      const player = pref(bought, 'PlayerID');
      assert.ok(player, 'the guest has its player id from the server');

      const sessionsBefore = sessionsOpened();
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.orbitsling !== undefined, null, { polling: 100, timeout: 60_000 });
      await page.evaluate(() => window.orbitsling.ready);
      const reloaded = await state(page);
      assert.equal(pref(reloaded, 'StingerBuy'), 2, 'the Stinger is still owned');
      assert.equal(pref(reloaded, 'Crystal'), 5, 'and the crystals left are still there');
      // The guest identity is kept too: the session the reloaded game opens is the same player's.
      await waitForState(page, 'the session after the reload', () => sessionsOpened() > sessionsBefore);
      await waitFrames(page, 5);
      assert.equal(pref(await state(page), 'PlayerID'), player, 'the same player comes back');
      assert.deepEqual(exceptions(problems), []);
    } finally {
      await phone.close();
    }
  });

  test('a second start with the network off plays from the service worker', async () => {
    const phone = await newPhone(suite.browser);
    try {
      const { page } = await openGame(phone, suite.server.url);
      // The worker is active once it has kept the whole build.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await phone.setOffline(true);
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.orbitsling !== undefined, null, { polling: 100, timeout: 60_000 });
      await page.evaluate(() => window.orbitsling.ready);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
      await assert.rejects(page.evaluate(() => fetch('/health')), 'the network is off');
      const started = await startRun(page);
      const z0 = rocket(started).position[2];
      await waitForState(page, 'the offline run to fly on', (dump) => rocket(dump).position[2] > z0 + 2);
      assert.deepEqual(problems, [], 'no uncaught exception while offline');
    } finally {
      await phone.close();
    }
  });

  test('the run\'s start screen is the desktop game\'s picture of it, and the run in flight is drawn',
    { skip: !DESKTOP && 'no desktop game built' }, async () => {
      const phone = await newPhone(suite.browser);
      try {
        const { page } = await openGame(phone, suite.server.url);
        await waitForState(page, 'the main menu', (dump) => isShown(dump, 'Canvas/Menu/MainMenu/PlayButton'));
        await tap(page, 'Canvas/Menu/MainMenu/PlayButton');
        await waitForState(page, 'the start screen', (dump) => isShown(dump, 'Canvas/StartScreen/StartButton') &&
          !isShown(dump, 'Canvas/Menu/MainMenu') && dump.time > 1);
        // On the start screen nothing moves but the coins' spin and the flames, so the picture does not
        // depend on how long the browser's frames took. In flight it does: the camera closes a fixed share
        // of its distance to the rocket each frame, so it hangs further behind at the browser's frame rate
        // than at the desktop picture run's 60 frames a second, and no frame of the two runs is the same.
        const startScreen = await captureFrame(page);
        const shot = decodePng(startScreen.png);
        const reference = await desktopPicture({ binary: DESKTOP, width: shot.width, height: shot.height,
          frames: START_SCREEN_FRAME, start: false });
        if (OUTPUT) {
          mkdirSync(OUTPUT, { recursive: true });
          writeFileSync(join(OUTPUT, 'start-screen-browser.png'), PNG.sync.write(shot));
          writeFileSync(join(OUTPUT, 'start-screen-desktop.png'), PNG.sync.write(reference));
        }
        const distance = pictureDistance(shot, reference);
        assert.ok(distance.mean < PICTURE_MEAN_LIMIT && distance.farShare < PICTURE_FAR_SHARE_LIMIT,
          `the browser's start screen is the desktop's (${JSON.stringify(distance)})`);

        await tap(page, 'Canvas/StartScreen/StartButton');
        await waitForState(page, 'the rocket under way', (dump) => runStarted(dump) && rocket(dump).position[2] > 12);
        const flight = await captureFrame(page);
        const flying = decodePng(flight.png);
        if (OUTPUT) writeFileSync(join(OUTPUT, 'run-browser.png'), PNG.sync.write(flying));
        const variety = pictureVariety(flying);
        assert.ok(variety.spread > 20 && variety.colours > 1000, `the run is drawn, not blank (${JSON.stringify(variety)})`);
        assert.ok(pictureDistance(flying, shot).mean > 4, 'and the picture moved on from the start screen');
      } finally {
        await phone.close();
      }
    });
});
