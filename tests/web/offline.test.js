// A page that loses its network keeps playing and says so once, whether the browser reports
// the loss or the backend's calls simply stop getting answers.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const phone = require('./support/phone');
const { shareServerAndBrowser } = require('./support/session');
const { NEXT_BUTTON, openGame, playNow, levelShown, winLevel } = require('./support/screens');

const shared = shareServerAndBrowser();

const NOTICE = 'Offline: playing without the online features';

// How the network goes, and whether the page can tell before a call fails.
const losses = [
  { how: 'the browser reports that the network is gone', toldAtOnce: true, cut: context => context.setOffline(true) },
  { how: 'the backend stops answering', toldAtOnce: false,
    cut: (context, page) => page.route('**/v1/**', route => route.abort('internetdisconnected')) },
];

for (const { how, toldAtOnce, cut } of losses) {
  test(`offline when ${how}: the game plays on and says so once`, async () => {
    const context = await phone.newPhone(shared.browser);
    const { page } = await openGame(context, shared.server.url);
    const refused = [];
    page.on('requestfailed', r => { if (new URL(r.url()).pathname.startsWith('/v1/')) refused.push(r.url()); });
    const cells = await playNow(page, 1);
    assert.equal(await page.evaluate(text => text in window.firstDrawnAt, NOTICE), false, 'no notice while online');

    await cut(context, page);
    const notice = new RegExp(`^${NOTICE}$`);
    if (toldAtOnce) {
      await phone.waitForText(page, notice);
      assert.deepEqual(refused, [], 'told before any call failed');
    }
    await winLevel(page, 1, cells);  // the win's score goes to the backend, and gets no answer
    assert.ok(refused.length > 0, 'the win tried the backend');
    if (!toldAtOnce) await phone.waitForText(page, notice);
    await phone.waitForNoText(page, notice);
    const noticeGone = await page.evaluate(() => performance.now());
    const refusedBefore = refused.length;

    await phone.tap(page, NEXT_BUTTON);
    await winLevel(page, 2, await levelShown(page, 2));
    await page.waitForTimeout(1000);
    assert.ok(refused.length > refusedBefore, 'the second win tried the backend too');
    const lastNotice = await page.evaluate(text => window.lastDrawnAt[text], NOTICE);
    assert.ok(lastNotice < noticeGone, 'the notice came once');
    await context.close();
  });
}
