#!/usr/bin/env python3
"""Game logic's CPU per run frame: the headless runner built to WebAssembly, run under node, against the
native runner, both playing the same autoplay run (same seed, same frames, no drawing).

    sim_cpu.py NATIVE_SIM WASM_SIM_JS [--frames N] [--seed S]

Each runner plays a short run and a long one (N frames more); the CPU time of the difference, over N,
is the cost of a frame with start-up and exit left out. Each pair runs three times and the least is kept
(other work on the machine only ever adds). Target: the WebAssembly runner at most twice the native one.
Then both play the long run again with a state dump every 600 frames, and compare_dumps.py says whether
they end in the same state and, if not, where they part."""

import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
from pathlib import Path

SHORT_FRAMES = 300


def cpu_seconds(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def runner_args(frames, seed, dump, script=None):
    args = ["--scene", "Main", "--frames", str(frames), "--autoplay", "--seed", str(seed), "--dump", dump]
    return args + (["--script", script] if script else [])


def per_frame(prefix, frames, seed, folder):
    dump = str(Path(folder) / "timing.json")
    short = min(cpu_seconds(prefix + runner_args(SHORT_FRAMES, seed, dump)) for _ in range(3))
    long = min(cpu_seconds(prefix + runner_args(SHORT_FRAMES + frames, seed, dump)) for _ in range(3))
    return (long - short) / frames, short


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("native")
    parser.add_argument("wasm")
    # Long by default: node first runs the wasm compiled quickly and only some seconds in the optimised
    # code, so a short run charges that start to every frame.
    parser.add_argument("--frames", type=int, default=72000, help="frames timed (default 72000, 20 minutes)")
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    native = [args.native]
    wasm = ["node", args.wasm]
    with tempfile.TemporaryDirectory(prefix="orbitsling-sim-cpu-") as folder:
        native_frame, native_start = per_frame(native, args.frames, args.seed, folder)
        wasm_frame, wasm_start = per_frame(wasm, args.frames, args.seed, folder)
        print(f"game logic per run frame, autoplay, seed {args.seed}, {args.frames} frames timed:")
        print(f"  native      {native_frame * 1e6:8.1f} us   (start and {SHORT_FRAMES} frames: {native_start * 1e3:.0f} ms)")
        print(f"  WebAssembly {wasm_frame * 1e6:8.1f} us   (start and {SHORT_FRAMES} frames: {wasm_start * 1e3:.0f} ms)")
        ratio = wasm_frame / native_frame if native_frame > 0 else float("inf")
        print(f"  ratio {ratio:.2f} (target at most 2): {'met' if ratio <= 2 else 'MISSED'}")

        total = SHORT_FRAMES + args.frames
        script = Path(folder) / "dumps.jsonl"
        script.write_text("".join(json.dumps({"at": f, "do": "dump"}) + "\n" for f in range(600, total, 600)))
        dumps = []
        for name, prefix in (("native", native), ("web", wasm)):
            dump = str(Path(folder) / f"{name}.json")
            subprocess.run(prefix + runner_args(total, args.seed, dump, str(script)), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            dumps.append(dump)
        compare = Path(__file__).with_name("compare_dumps.py")
        return subprocess.run([sys.executable, str(compare), *dumps]).returncode


if __name__ == "__main__":
    sys.exit(main())
