// The figures the browser tests measure, printed at the end of the run and written to
// build-web/test-output/figures.json for the README.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { root } = require('./server');

const outputFolder = process.env.TABBY_WEB_OUTPUT || path.join(root, 'build-web/test-output');
const file = path.join(outputFolder, 'figures.json');

function save(name, value) {
  fs.mkdirSync(outputFolder, { recursive: true });
  const all = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  all[name] = value;
  fs.writeFileSync(file, JSON.stringify(all, null, 2) + '\n');
  console.log(`figure: ${name}: ${JSON.stringify(value)}`);
}

const round = v => Math.round(v * 100) / 100;

function record(name, value) { save(name, round(value)); }

// Median, 95th percentile and largest of a set of frame times.
function recordFrames(name, ms) {
  const sorted = ms.slice().sort((a, b) => a - b);
  const at = q => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  save(name, { frames: sorted.length, median: round(at(0.5)), p95: round(at(0.95)), max: round(sorted[sorted.length - 1]) });
}

module.exports = { record, recordFrames, outputFolder };
