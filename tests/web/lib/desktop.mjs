// The desktop game's picture of a frame of the run, for comparing with the browser's: the same start (PLAY
// at frame 1, START at frame 5, no touch after), drawn off screen through OpenGL ES 3.0 as WebGL 2 draws.

import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { readPng } from './picture.mjs';

const START_FRAME = 5;
const START_Z = 6;
const RUN_SPEED = 17;
const FRAME_SECONDS = 1 / 60;

const START_SCRIPT = [
  { at: 1, do: 'click', object: 'Canvas/Menu/MainMenu/PlayButton' },
  { at: START_FRAME, do: 'click', object: 'Canvas/StartScreen/StartButton' },
].map((line) => JSON.stringify(line)).join('\n');

/// The desktop picture run's frame at whose end the rocket, flying straight from its start, has reached z.
export function runFrameOfRocketZ(z) {
  return START_FRAME + Math.round((z - START_Z) / (RUN_SPEED * FRAME_SECONDS));
}

/// Draws frame `frames` of that run at width × height and returns the decoded picture.
export async function desktopPicture({ binary, width, height, frames }) {
  const folder = mkdtempSync(join(tmpdir(), 'orbitsling-desktop-picture-'));
  try {
    writeFileSync(join(folder, 'start.jsonl'), `${START_SCRIPT}\n`);
    const env = { ...process.env };
    if (!env.DISPLAY) env.SDL_VIDEODRIVER = 'offscreen';
    await promisify(execFile)(binary, ['--gles', '--size', `${width}x${height}`, '--frames', String(frames),
      '--script', join(folder, 'start.jsonl'), '--screenshot', join(folder, 'run.png')], { env });
    return readPng(join(folder, 'run.png'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
