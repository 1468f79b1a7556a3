// The desktop game's picture of a frame, for comparing with the browser's: the same scripted start (PLAY at
// frame 1 and, with `start`, START at frame 5), drawn off screen through OpenGL ES 3.0 as WebGL 2 draws.

import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { readPng } from './picture.mjs';

const PLAY = { at: 1, do: 'click', object: 'Canvas/Menu/MainMenu/PlayButton' };
const START = { at: 5, do: 'click', object: 'Canvas/StartScreen/StartButton' };

/// Draws frame `frames` of that run at width × height and returns the decoded picture.
export async function desktopPicture({ binary, width, height, frames, start = true }) {
  const folder = mkdtempSync(join(tmpdir(), 'orbitsling-desktop-picture-'));
  try {
    const script = (start ? [PLAY, START] : [PLAY]).map((line) => `${JSON.stringify(line)}\n`).join('');
    writeFileSync(join(folder, 'start.jsonl'), script);
    const env = { ...process.env };
    if (!env.DISPLAY) env.SDL_VIDEODRIVER = 'offscreen';
    await promisify(execFile)(binary, ['--gles', '--size', `${width}x${height}`, '--frames', String(frames),
      '--script', join(folder, 'start.jsonl'), '--screenshot', join(folder, 'picture.png')], { env });
    return readPng(join(folder, 'picture.png'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
