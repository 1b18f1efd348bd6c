// A phone in headless Chromium: a portrait viewport with touch, and the game's screen on it.
// Points on the game are given in canvas units, as the scenes place things: 1080 x 1920,
// origin at the screen's centre, y up. The 9:16 screen is letterboxed into the viewport.
'use strict';

const { chromium } = require('playwright-core');

const VIEWPORT = { width: 393, height: 851 };
const DEVICE_SCALE = 2.75;
const CANVAS = { width: 1080, height: 1920 };

// The board's framing: a level's outline is centred on the screen and its cells are as
// large as fit the play area, up to a largest size (board/BoardFraming.h).
const BOARD = { halfWidth: 480, halfHeight: 650, largestCell: 210 };

function launch() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
}

// Before the page's own scripts, two records of what the game does on each frame:
// - every animation-frame callback (the game's frame) timed with performance.now(), the last
//   few hundred kept in window.frameScriptMs;
// - the texts the game drew on its last frame (window.lastTexts), and when each text was
//   first and last drawn (window.firstDrawnAt, window.lastDrawnAt: ms since navigation), from
//   the page's drawing calls.
function recordFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.frameScriptMs = [];
  window.requestAnimationFrame = callback => raf(t => {
    const start = performance.now();
    try { callback(t); } finally {
      window.frameScriptMs.push(performance.now() - start);
      if (window.frameScriptMs.length > 600) window.frameScriptMs.shift();
    }
  });
  window.lastTexts = [];
  window.firstDrawnAt = {};
  window.lastDrawnAt = {};
  let texts = [];
  let page;
  Object.defineProperty(window, 'tabbyPage', {
    configurable: true,
    get: () => page,
    set: value => {
      page = value;
      const drawText = page.drawText, endFrame = page.endFrame;
      page.drawText = function (text, ...rest) { texts.push(text); return drawText.call(this, text, ...rest); };
      page.endFrame = function () {
        endFrame.call(this);
        const now = performance.now();
        for (const text of texts) {
          if (!(text in window.firstDrawnAt)) window.firstDrawnAt[text] = now;
          window.lastDrawnAt[text] = now;
        }
        window.lastTexts = texts;
        texts = [];
      };
    },
  });
}

async function newPhone(browser) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: DEVICE_SCALE, hasTouch: true,
                                             isMobile: true });
  await context.addInitScript(recordFrames);
  return context;
}

// The game screen inside the viewport, CSS pixels.
function screenBox() {
  const width = Math.min(VIEWPORT.width, VIEWPORT.height * 9 / 16);
  const height = width * 16 / 9;
  return { x: (VIEWPORT.width - width) / 2, y: (VIEWPORT.height - height) / 2, width, height };
}

// A canvas-unit point as a viewport point (CSS pixels).
function toViewport([cx, cy]) {
  const box = screenBox();
  const scale = box.width / CANVAS.width;
  return { x: box.x + box.width / 2 + cx * scale, y: box.y + box.height / 2 - cy * scale };
}

// The centres of a level's cells, in canvas units, where the board frames it.
function cellCentres(level) {
  const rows = level.cells.map(c => c.row), columns = level.cells.map(c => c.column);
  const low = { row: Math.min(...rows), column: Math.min(...columns) };
  const high = { row: Math.max(...rows), column: Math.max(...columns) };
  const size = Math.min(BOARD.largestCell, 2 * BOARD.halfWidth / (high.column - low.column + 1),
                        2 * BOARD.halfHeight / (high.row - low.row + 1));
  const middle = { row: (low.row + high.row) / 2, column: (low.column + high.column) / 2 };
  return level.cells.map(c => [(c.column - middle.column) * size, -(c.row - middle.row) * size]);
}

async function tap(page, point) {
  const p = toViewport(point);
  await page.touchscreen.tap(p.x, p.y);
}

// Lets the page draw a few more frames (six, and at least 150 ms): what looks settled may
// still be the last moments of a fade, whose clear cover takes touches until it ends.
async function settle(page) {
  await page.evaluate(() => new Promise(done => {
    const start = performance.now();
    let frames = 0;
    const next = () => (++frames >= 6 && performance.now() - start >= 150 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }));
}

// Taps `point` until `happened()` resolves true (it should wait a little itself), at most
// `attempts` times. Right after a screen fades in, its clear cover still takes taps for a
// moment that a slow machine can make long; a tap the cover takes does nothing.
async function tapUntil(page, point, happened, attempts = 8) {
  for (let i = 0; i < attempts; ++i) {
    await tap(page, point);
    if (await happened()) return;
  }
  throw new Error(`a tap at ${JSON.stringify(point)} did nothing in ${attempts} tries`);
}

// One finger pressed on the first point, slid through the others in small steps, lifted.
async function drag(page, points, stepsPerSegment = 6) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  const at = points.map(toViewport);
  await send('touchStart', at[0]);
  for (let i = 1; i < at.length; ++i) {
    for (let s = 1; s <= stepsPerSegment; ++s) {
      const f = s / stepsPerSegment;
      await send('touchMove', { x: at[i - 1].x + (at[i].x - at[i - 1].x) * f, y: at[i - 1].y + (at[i].y - at[i - 1].y) * f });
    }
  }
  await send('touchEnd', null);
  await cdp.detach();
}

// The tab put in the background (true) or shown again (false), as a phone's browser does when
// the player switches tabs; headless Chromium keeps every tab visible, so the page is told.
async function setHidden(page, hidden) {
  await page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The canvas's colour [r, g, b] at each canvas-unit point, as the page last drew it.
async function probe(page, points) {
  const at = points.map(toViewport);
  return page.evaluate(([at, scale]) => {
    const ctx = document.getElementById('game').getContext('2d');
    return at.map(p => Array.from(ctx.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data.slice(0, 3)));
  }, [at, DEVICE_SCALE]);
}

// Polls until `test(colours)` holds for the colours at `points`; returns the time it first
// held (page clock, ms since navigation), or throws with what it saw last.
async function waitForColours(page, points, test, what, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let seen;
  for (;;) {
    seen = await probe(page, points);
    if (test(seen)) return page.evaluate(() => performance.now());
    if (Date.now() > end) throw new Error(`${what}: not seen in ${timeoutMs} ms; the probes read ${JSON.stringify(seen)}`);
    await page.waitForTimeout(20);
  }
}

// Waits until the game's last frame drew a text that matches `pattern` (a RegExp); returns it.
async function waitForText(page, pattern, timeoutMs = 10000) {
  try {
    const handle = await page.waitForFunction(([source, flags]) => {
      const re = new RegExp(source, flags);
      return (window.lastTexts || []).find(t => re.test(t));
    }, [pattern.source, pattern.flags], { timeout: timeoutMs, polling: 20 });
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`${pattern} not drawn in ${timeoutMs} ms; the last frame drew ${JSON.stringify(await texts(page))}`);
  }
}

// Waits until no text of the game's last frame matches `pattern`.
async function waitForNoText(page, pattern, timeoutMs = 10000) {
  try {
    await page.waitForFunction(([source, flags]) => {
      const re = new RegExp(source, flags);
      return window.lastTexts && !window.lastTexts.some(t => re.test(t));
    }, [pattern.source, pattern.flags], { timeout: timeoutMs, polling: 20 });
  } catch (e) {
    throw new Error(`${pattern} still drawn after ${timeoutMs} ms`);
  }
}

const texts = page => page.evaluate(() => window.lastTexts);

// Colour tests for the art's palette.
const near = (c, target, tolerance = 40) => c.every((v, i) => Math.abs(v - target[i]) <= tolerance);
const brightness = c => (c[0] + c[1] + c[2]) / 3;

module.exports = {
  launch, newPhone, VIEWPORT, DEVICE_SCALE, toViewport, cellCentres, tap, tapUntil, settle, drag, setHidden,
  probe, waitForColours, near, brightness, texts, waitForText, waitForNoText,
};
