// A level's cells and its solution, read from the level file the bundle was built from.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { root } = require('./server');

// {cells: [{row, column}] in child order, solution: [child index...]}
function readLevel(number) {
  const file = path.join(root, 'assets/levels', String(number).padStart(3, '0') + '.txt');
  const cells = [];
  let solution = null;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const words = line.trim().split(/\s+/);
    if (words[0] === 'cell') cells[Number(words[1])] = { row: Number(words[2]), column: Number(words[3]) };
    if (words[0] === 'hint') solution = words[1].split('-').filter(s => s !== '').map(Number);
  }
  if (!solution || cells.length === 0) throw new Error(`${file} has no cells or no hint`);
  return { cells, solution };
}

module.exports = { readLevel };
