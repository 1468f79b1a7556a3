// The player's name typed in the web build's leaderboard. A phone shows its on-screen keyboard only for a
// focused text input of the page, so while the game edits its name field the page focuses a hidden input
// of its own; these cases play that as a phone does (headless Chromium, touch screen, mobile viewport)
// and as a desktop browser does, against a real game server serving the build, and read the game through
// window.orbitsling.state(), the headless runner's state dump.

import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { click, exceptions, newDesktop, newPhone, openGame, PHONE, state, tap, waitForState as waitForStateEvery }
  from './lib/game.mjs';
import { componentOf, isShown, objectAt, pref } from './lib/scene.mjs';
import { useSuite } from './lib/suite.mjs';

const OUTPUT = process.env.ORBITSLING_TEST_OUTPUT;
const FIELD = 'Canvas/NameField';
const NAME_SET = 'succesfully set player name';

const suite = useSuite();

const fieldText = (dump) => componentOf(objectAt(dump, FIELD), 'InputField').fields.text;
const logTexts = (dump) => (dump.log || []).map((line) => line.text);
/// Typing shows in the next frame: the state is read more often than in the game's cases.
const waitForState = (page, what, predicate) => waitForStateEvery(page, what, predicate, { interval: 50 });

/// Opens the game and goes from the main menu to the leaderboard, once the guest session is open (the
/// name is sent under it).
async function openLeaderboard({ touch }) {
  const context = await (touch ? newPhone(suite.browser) : newDesktop(suite.browser));
  const { page, problems } = await openGame(context, suite.server.url);
  const press = (path) => (touch ? tap(page, path) : click(page, path));
  await waitForState(page, 'the main menu', (dump) => isShown(dump, 'Canvas/Menu/MainMenu/LeaderboardButton'));
  await press('Canvas/Menu/MainMenu/LeaderboardButton');
  await waitForState(page, 'the leaderboard with a guest session', (dump) => dump.scene === 'Leaderboard' &&
    Boolean(pref(dump, 'PlayerID')));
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
      assert.deepEqual(exceptions(problems), []);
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
      assert.deepEqual(exceptions(problems), []);
    } finally {
      await context.close();
    }
  });
});
