// Comparing pictures of the game: the browser's against the desktop game's of the same frame.
//
// The two are drawn by different rasterisers (the browser's software WebGL against Mesa's), with different
// multisampling and bloom passes, and the browser's frames are not clocked to the exact 1/60 s the desktop
// picture run steps, so edges, fine text and moving flames never agree pixel for pixel. What must agree is
// the picture a player sees: where the track, the rocket, the planet and the screen's texts are and their
// colours. The comparison therefore averages both pictures over blocks (a block is 1/16 of the width, so an
// edge that moves by a few pixels changes a block only a little) and looks at the blocks' colour differences.

import { readFileSync } from 'node:fs';
import { PNG } from 'pngjs';

export function readPng(file) {
  return PNG.sync.read(readFileSync(file));
}

export function decodePng(buffer) {
  return PNG.sync.read(buffer);
}

/// Mean colour (0..255 per channel) of each block of a `blocks` × n grid covering the picture.
function blockMeans(png, blocks) {
  const side = png.width / blocks;
  const rows = Math.floor(png.height / side);
  const means = [];
  for (let by = 0; by < rows; by++) {
    for (let bx = 0; bx < blocks; bx++) {
      const sum = [0, 0, 0];
      let count = 0;
      for (let y = Math.floor(by * side); y < Math.floor((by + 1) * side); y++) {
        for (let x = Math.floor(bx * side); x < Math.floor((bx + 1) * side); x++) {
          const i = (y * png.width + x) * 4;
          sum[0] += png.data[i];
          sum[1] += png.data[i + 1];
          sum[2] += png.data[i + 2];
          count++;
        }
      }
      means.push(sum.map((s) => s / count));
    }
  }
  return means;
}

/// How far apart two pictures of the same size are: the mean over blocks of the largest channel difference
/// (0..255), and the share of blocks whose colour is off by more than `far` in some channel.
export function pictureDistance(a, b, { blocks = 16, far = 48 } = {}) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`pictures differ in size: ${a.width}x${a.height} against ${b.width}x${b.height}`);
  }
  const ma = blockMeans(a, blocks);
  const mb = blockMeans(b, blocks);
  let total = 0;
  let farBlocks = 0;
  for (let i = 0; i < ma.length; i++) {
    const d = Math.max(...[0, 1, 2].map((c) => Math.abs(ma[i][c] - mb[i][c])));
    total += d;
    if (d > far) farBlocks++;
  }
  return { mean: total / ma.length, farShare: farBlocks / ma.length };
}

/// What a blank or failed picture lacks: the spread of its pixels' brightness (0..255) and how many
/// distinct colours it has.
export function pictureVariety(png) {
  const colours = new Set();
  let sum = 0;
  let sumSquares = 0;
  const n = png.width * png.height;
  for (let i = 0; i < n * 4; i += 4) {
    const luma = 0.2126 * png.data[i] + 0.7152 * png.data[i + 1] + 0.0722 * png.data[i + 2];
    sum += luma;
    sumSquares += luma * luma;
    colours.add((png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2]);
  }
  const mean = sum / n;
  return { spread: Math.sqrt(Math.max(0, sumSquares / n - mean * mean)), colours: colours.size };
}
