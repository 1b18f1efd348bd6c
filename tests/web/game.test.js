// The web build on a phone: loading, playing with touch, winning, the back gesture, and the
// progress and coins that the browser's storage keeps over reloads and across tabs. Each test
// gets a fresh browser profile (its own storage) against one tabby-server serving the bundle.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const phone = require('./support/phone');
const { root } = require('./support/server');
const { shareServerAndBrowser } = require('./support/session');
const { readLevel } = require('./support/levels');
const figures = require('./support/figures');
const { PLAY_BUTTON, PLAY_BUTTON_SIDE, PAUSE_BUTTON, HINT_BUTTON, PALETTE, tileCorner, isCat, openGame, startScreen,
        playNow, winLevel, storedInts, coinCounter } = require('./support/screens');

const shared = shareServerAndBrowser();

test('a phone loads the game, plays level 1 with touch, wins, and keeps the progress over a reload', async t => {
  const context = await phone.newPhone(shared.browser);
  const { page, failures } = await openGame(context, shared.server.url);

  await startScreen(page, 1);
  const interactive = await page.evaluate(() => window.firstDrawnAt['Play · Level 1']);
  figures.record('first interactive frame (ms from navigation)', interactive);
  const artAt = await phone.waitForColours(page, [PLAY_BUTTON_SIDE], ([c]) => phone.near(c, PALETTE.button), 'the Play button');
  figures.record('start screen with its art (ms from navigation, polled)', artAt);

  const cells = await playNow(page, 1);
  const level = readLevel(1);
  // Half the path: the cat walks from the start cell to the next one of the solution.
  await phone.drag(page, [cells[level.solution[0]], cells[level.solution[1]]]);
  const head = cells[level.solution[1]], untouched = level.solution.slice(2).map(i => cells[i]);
  await phone.waitForColours(page, [head], ([c]) => isCat(c), 'the cat on the second cell');

  fs.mkdirSync(figures.outputFolder, { recursive: true });
  const shot = path.join(figures.outputFolder, 'web_play.png');
  await page.screenshot({ path: shot, scale: 'css' });
  t.diagnostic(`play screen saved to ${path.relative(root, shot)}`);
  const expected = [
    [head, isCat, 'the cat'],
    ...untouched.map(cell => [tileCorner(cell), c => phone.near(c, PALETTE.tile, 20), 'an open tile']),
    [[0, 500], c => phone.near(c, PALETTE.playBackground, 20), 'the background'],
    [PAUSE_BUTTON, c => phone.near(c, PALETTE.button), 'the pause button'],
  ];
  const seen = await phone.probe(page, expected.map(([point]) => point));
  expected.forEach(([point, looksRight, what], i) => assert.ok(looksRight(seen[i]), `${what} at ${point}: ${seen[i]}`));
  const [bar] = await phone.probe(page, [[0, 1000]]);  // above the screen's top edge (960)
  assert.ok(phone.near(bar, PALETTE.bars, 4), `the letterbox above the 9:16 screen: ${bar}`);

  // A steady frame of the play screen: the game's whole frame (update and drawing calls).
  await page.evaluate(() => { window.frameScriptMs.length = 0; });
  await page.waitForTimeout(3000);
  const frames = await page.evaluate(() => window.frameScriptMs.slice());
  assert.ok(frames.length >= 60, `the play screen kept drawing: ${frames.length} frames in 3 s`);
  figures.recordFrames('play-screen frame script time (ms)', frames);

  await winLevel(page, 1, cells);
  assert.equal((await storedInts(page)).LevelN1, 1, 'the win is in the browser storage');

  await page.reload();
  await playNow(page, 2);
  assert.deepEqual(failures, []);
  await context.close();
});

test('touches, resizes and back gestures before the game has started are let go', async () => {
  const context = await phone.newPhone(shared.browser);
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', e => failures.push(e.stack));
  // The WebAssembly held back, so the page's script is up but the game is not.
  let release;
  const held = new Promise(resolve => { release = resolve; });
  await page.route('**/tabby.wasm', async route => { await held; await route.continue(); });
  await page.goto(shared.server.url);
  await page.waitForFunction(() => typeof window.Module?._tabby_resize === 'function');
  await page.setViewportSize({ width: phone.VIEWPORT.width, height: phone.VIEWPORT.height - 1 });
  await page.setViewportSize(phone.VIEWPORT);
  await phone.tap(page, PLAY_BUTTON);
  await page.evaluate(() => history.back());
  await page.keyboard.press('Escape');
  await page.waitForTimeout(100);
  assert.deepEqual(failures, []);
  release();
  await playNow(page, 1);
  assert.deepEqual(failures, []);
  await context.close();
});

test('the back gesture closes the open panel, and comes back to the game every time', async () => {
  const context = await phone.newPhone(shared.browser);
  const { page, failures } = await openGame(context, shared.server.url);
  await playNow(page, 1);
  const address = page.url();
  for (let i = 0; i < 2; ++i) {
    await phone.tapUntil(page, PAUSE_BUTTON, () => phone.waitForText(page, /^Resume$/, 3000).then(() => true, () => false));
    await page.evaluate(() => history.back());
    await phone.waitForNoText(page, /^Resume$/);
    await phone.waitForText(page, /^Exercise 1$/);
    assert.equal(page.url(), address, 'the page stays');
  }
  assert.deepEqual(failures, []);
  await context.close();
});

test('a second tab and a reload keep the coins and the progress', async () => {
  const context = await phone.newPhone(shared.browser);
  const first = await openGame(context, shared.server.url);
  for (const level of [1, 2]) {
    await winLevel(first.page, level, await playNow(first.page, level));
    await first.page.reload();
  }
  // Level 3 is the first without the tutorial's drawn-out path, where a hint costs coins.
  await playNow(first.page, 3);
  const before = await coinCounter(first.page);
  await phone.tapUntil(first.page, HINT_BUTTON, () => first.page.waitForFunction(
    shown => window.lastTexts.some(t => /^\d+$/.test(t) && t !== shown), before, { timeout: 3000 }).then(() => true, () => false));
  const coins = await coinCounter(first.page);
  assert.ok(Number(coins) < Number(before), `the hint cost coins: ${before} -> ${coins}`);

  const second = await openGame(context, shared.server.url);
  await playNow(second.page, 3);
  assert.equal(await coinCounter(second.page), coins, 'the second tab has the coins the hint left');
  await first.page.reload();
  await playNow(first.page, 3);
  assert.equal(await coinCounter(first.page), coins, 'so has the reload');
  assert.deepEqual([...first.failures, ...second.failures], []);
  await context.close();
});

test('a tab in the background that another tab has played past starts from the newer progress when shown', async () => {
  const context = await phone.newPhone(shared.browser);
  const first = await openGame(context, shared.server.url);
  await winLevel(first.page, 1, await playNow(first.page, 1));
  const second = await openGame(context, shared.server.url);
  await startScreen(second.page, 2);
  await phone.setHidden(second.page, true);

  await first.page.reload();
  await winLevel(first.page, 2, await playNow(first.page, 2));
  assert.equal((await storedInts(first.page)).LevelN1, 2);

  await phone.setHidden(second.page, false);
  await playNow(second.page, 3);
  assert.equal((await storedInts(second.page)).LevelN1, 2, 'the second tab has not put its older progress back');
  assert.deepEqual([...first.failures, ...second.failures], []);
  await context.close();
});
