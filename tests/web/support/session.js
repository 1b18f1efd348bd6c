// One tabby-server and one headless Chromium for a test file: started before its first test,
// stopped after its last. Each test opens its own phone (a fresh browser profile) on them.
'use strict';

const { before, after } = require('node:test');
const phone = require('./phone');
const { startServer } = require('./server');

function shareServerAndBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await startServer();
    shared.browser = await phone.launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

module.exports = { shareServerAndBrowser };
