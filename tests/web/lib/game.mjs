// Playing the web build as a phone does: Debian's Chromium, headless, through playwright-core, in a
// touch-enabled mobile context. The game's state is read through window.orbitsling.state(), the same JSON
// dump the headless runner writes, so the tests see what the game knows and not pixels alone.

import { chromium } from 'playwright-core';
import { objectAt, screenPointOfObject, screenPointOfUi } from './scene.mjs';

/// A portrait phone small enough for the software renderer to keep its frames quick.
export const PHONE = { width: 270, height: 480 };

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Sound may start once the page has been touched, as on a phone, but there is no device to play on.
    args: ['--autoplay-policy=user-gesture-required', '--mute-audio'],
  });
}

/// A fresh phone: its own storage, service workers and network switch.
export async function newPhone(browser, { viewport = PHONE, deviceScaleFactor = 1 } = {}) {
  return browser.newContext({ viewport, deviceScaleFactor, hasTouch: true, isMobile: true });
}

/// A desktop browser's window: a mouse and a keyboard, no touch screen.
export async function newDesktop(browser, { viewport = { width: 480, height: 640 } } = {}) {
  return browser.newContext({ viewport });
}

/// The uncaught exceptions among what a page reported (openGame collects console errors too).
export const exceptions = (problems) => problems.filter((problem) => problem.startsWith('exception:'));

/// Opens the game at `url` and waits for its first frame. Every console error and uncaught exception the
/// page reports is collected in `problems`.
export async function openGame(context, url, { timeout = 60_000 } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()} (${message.location().url})`);
  });
  page.on('pageerror', (error) => problems.push(`exception: ${error.message}`));
  await page.goto(url, { waitUntil: 'load', timeout });
  await gameReady(page, { timeout });
  return { page, problems };
}

export async function gameReady(page, { timeout = 60_000 } = {}) {
  await page.waitForFunction(() => window.orbitsling !== undefined, null, { timeout, polling: 100 });
  await page.evaluate(() => window.orbitsling.ready);
}

/// The game's state dump, parsed.
export async function state(page) {
  return JSON.parse(await page.evaluate(() => window.orbitsling.state()));
}

export async function frames(page) {
  return page.evaluate(() => window.orbitsling.frames());
}

/// Reads the state every `interval` ms until `predicate(state)` holds; returns that state. On timeout the
/// error says what was awaited and shows the last log lines the game wrote.
export async function waitForState(page, what, predicate, { timeout = 30_000, interval = 100 } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await state(page);
    if (predicate(last)) return last;
    if (Date.now() > deadline) {
      const log = (last.log || []).slice(-12).map((line) => `  [${line.level}] ${line.text}`).join('\n');
      throw new Error(`timed out after ${timeout} ms waiting for ${what} (frame ${last.frame}, scene ${last.scene});` +
        ` last log lines:\n${log}`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

/// The picture of one frame and the state of that same frame. Taken in an animation-frame callback asked
/// for now, which runs after the game's own callback of the next frame (asked for earlier) has drawn it, and
/// before the browser shows and clears the canvas; a page screenshot would catch some later frame.
export async function captureFrame(page) {
  const { picture, dump } = await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => {
      resolve({ picture: document.querySelector('canvas').toDataURL('image/png'), dump: window.orbitsling.state() });
    });
  }));
  return { png: Buffer.from(picture.slice(picture.indexOf(',') + 1), 'base64'), state: JSON.parse(dump) };
}

/// Waits until the game has run `count` more frames than it had.
export async function waitFrames(page, count, { timeout = 30_000 } = {}) {
  const target = (await frames(page)) + count;
  await page.waitForFunction((n) => window.orbitsling.frames() >= n, target, { timeout, polling: 'raf' });
}

/// The drawing buffer's size and where the canvas sits on the page, for turning game pixels into touches.
async function canvasBox(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    return { left: box.left, top: box.top, cssWidth: box.width, cssHeight: box.height,
      width: canvas.width, height: canvas.height };
  });
}

/// Game pixels (origin bottom-left, y up, in the drawing buffer) to page coordinates.
function toPage(box, point) {
  return { x: box.left + (point.x * box.cssWidth) / box.width,
    y: box.top + ((box.height - point.y) * box.cssHeight) / box.height };
}

/// Where on the page a player touches the UI control or the 3D object at `path` of the current scene.
export async function pagePointOf(page, path) {
  const [dump, box] = await Promise.all([state(page), canvasBox(page)]);
  const object = objectAt(dump, path);
  if (!object.activeInHierarchy) throw new Error(`${path} is hidden; the player cannot touch it`);
  const screen = { width: box.width, height: box.height };
  const isUi = object.components.some((component) => component.type === 'UiRect');
  return toPage(box, isUi ? screenPointOfUi(dump, path, screen) : screenPointOfObject(dump, path, screen));
}

/// A point on the game's canvas, given as fractions of its width and height from the top-left corner.
export async function pagePointAtFraction(page, across, down) {
  const box = await canvasBox(page);
  return { x: box.left + across * box.cssWidth, y: box.top + down * box.cssHeight };
}

/// A finger's tap on the control or object at `path`.
export async function tap(page, path) {
  const point = await pagePointOf(page, path);
  await page.touchscreen.tap(point.x, point.y);
  return point;
}

/// A mouse click on the control or object at `path`, as on a desktop browser.
export async function click(page, path) {
  const point = await pagePointOf(page, path);
  await page.mouse.click(point.x, point.y);
  return point;
}

/// A finger held on the screen at page coordinates until the returned release() is called; moves and
/// other fingers go through the same DevTools session, as a touch screen sends them.
export async function holdTouch(page, point) {
  const session = await page.context().newCDPSession(page);
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: point.x, y: point.y, id: 1 }] });
  return {
    session,
    async release() {
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await session.detach();
    },
  };
}
