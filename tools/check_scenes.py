#!/usr/bin/env python3
"""Checks that the committed scene files are exactly what the scene generators write today.

Usage: check_scenes.py [REPOSITORY]

Runs every build_*.py generator beside this tool with ORBIT_SCENE_ROOT set to a temporary folder, then
compares what they wrote with scenes/ in the repository. Reports each file that differs (with its first
differing line), each generated file that is not committed and each committed scene no generator writes,
and exits with status 1 when there is any; 0 when the committed scenes are up to date.
"""

import difflib
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent


def scene_files(root):
    folder = root / "scenes"
    return {path.relative_to(folder).as_posix(): path for path in folder.rglob("*.json")} if folder.is_dir() else {}


def first_difference(committed, generated):
    diff = difflib.unified_diff(committed.splitlines(), generated.splitlines(), "committed", "generated",
                                n=0, lineterm="")
    lines = [line for line in diff if line.startswith(("-", "+", "@@")) and not line.startswith(("---", "+++"))]
    return "; ".join(lines[:3])


def check(repository):
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        # Generators that load what they wrote (the outline bake) read the project's resources beside it.
        os.symlink(repository / "resources", pathlib.Path(scratch) / "resources")
        environment = dict(os.environ, ORBIT_SCENE_ROOT=scratch)
        environment.pop("ORBIT_TUNING", None)  # the committed scenes use the generators' own values
        for generator in sorted(HERE.glob("build_*.py")):
            result = subprocess.run([sys.executable, str(generator)], env=environment, capture_output=True,
                                    text=True)
            if result.returncode != 0:
                problems.append(f"tools/{generator.name} failed: {result.stderr.strip()}")
        generated = scene_files(pathlib.Path(scratch))
        committed = scene_files(repository)
        for name in sorted(generated.keys() | committed.keys()):
            if name not in committed:
                problems.append(f"scenes/{name}: written by a generator but not committed")
            elif name not in generated:
                problems.append(f"scenes/{name}: committed but written by no generator in tools/")
            else:
                old = committed[name].read_text()
                new = generated[name].read_text()
                if old != new:
                    problems.append(f"scenes/{name}: differs from what the generators write "
                                    f"({first_difference(old, new)}); run the generators and commit")
    return problems


def main(argv):
    repository = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else HERE.parent
    problems = check(repository)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
