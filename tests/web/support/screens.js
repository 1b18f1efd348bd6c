// The game's screens as the browser tests see them: where things are, their colours, and the
// steps that take a phone from one screen to the next.
'use strict';

const phone = require('./phone');
const { readLevel } = require('./levels');

// Canvas-unit points of the screens (scene/screens/*.cpp).
const PLAY_BUTTON = [0, -470];
const PLAY_BUTTON_SIDE = [300, -470];  // off its label
const PAUSE_BUTTON = [-455, 835];
const HINT_BUTTON = [0, -820];
const ABOVE_PANELS = [0, 700];  // open background between the top bar and a panel
const NEXT_BUTTON = [0, -420];  // on the win panel
const PALETTE = {
  button: [255, 138, 101],
  playBackground: [241, 211, 179],
  tile: [255, 250, 240],
  bars: [28, 22, 20],  // the page's letterbox, #1c1614
};

// A tile's corner, off the trail's dots.
const tileCorner = ([x, y]) => [x - 70, y + 70];
const isCat = c => !phone.near(c, PALETTE.tile, 40) && !phone.near(c, PALETTE.playBackground, 40);

// A new tab on the game, with a list of what went wrong in it (script errors, failed loads).
async function openGame(context, url) {
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', e => failures.push(e.stack));
  page.on('response', r => { if (r.status() >= 400) failures.push(`${r.status()} ${r.url()}`); });
  await page.goto(url);
  return { page, failures };
}

// Waits for the start screen, its Play button on `level`.
async function startScreen(page, level) {
  await phone.waitForText(page, new RegExp(`^Play · Level ${level}$`));
}

// From the start screen into the next level's play screen; returns its cells' centres.
async function playNow(page, level) {
  await startScreen(page, level);
  await phone.tap(page, PLAY_BUTTON);
  return levelShown(page, level);
}

// Waits for the play screen on `level`; returns its cells' centres.
async function levelShown(page, level) {
  await phone.waitForText(page, new RegExp(`^Exercise ${level}$`));
  const cells = phone.cellCentres(readLevel(level));
  // Faded in: an open tile shows its own colour, and the cat (a skin of any colour) lies on
  // the start cell.
  await phone.waitForColours(page, [cells[0], tileCorner(cells[1])],
                             ([start, tile]) => isCat(start) && phone.near(tile, PALETTE.tile, 20), `level ${level}'s board`);
  await phone.settle(page);
  return cells;
}

// Draws the level's solution and waits for the win panel.
async function winLevel(page, level, cells) {
  await phone.drag(page, readLevel(level).solution.map(i => cells[i]));
  await phone.waitForText(page, /^Level complete$/);
  // The panel dims what is behind it.
  await phone.waitForColours(page, [ABOVE_PANELS], ([c]) => phone.brightness(c) < 0.7 * phone.brightness(PALETTE.playBackground),
                             'the dimmed play screen behind the win panel');
}

// The whole numbers the game keeps in the browser's storage.
async function storedInts(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('tabby.settings') || '{"ints":{}}').ints);
}

// The coin counter of the play screen.
const coinCounter = async page => (await phone.texts(page)).find(t => /^\d+$/.test(t));


module.exports = {
  PLAY_BUTTON, PLAY_BUTTON_SIDE, PAUSE_BUTTON, HINT_BUTTON, NEXT_BUTTON, ABOVE_PANELS, PALETTE, tileCorner, isCat,
  openGame, startScreen, playNow, levelShown, winLevel, storedInts, coinCounter,
};
