#!/usr/bin/env python3
"""Checks every #include under a source tree against the table of allowed layer dependencies.

Usage: check_layers.py [SOURCE_DIR [TABLE]]   (defaults: src and src/layers.txt next to this tool)

Prints one line per include that runs to a folder its own folder may not include, as
"path:line: ...", and exits with status 1 when there is any; 0 when every include keeps to its layer.
"""

import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def read_table(path):
    """Returns {folder: set of folders it may include directly} and the folders in table order."""
    allowed = {}
    order = []
    for number, raw in enumerate(path.read_text().splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if ":" not in line:
            raise ValueError(f"{path}:{number}: a layer line is 'folders : folders below'")
        layer_text, below_text = line.split(":", 1)
        layer = layer_text.split()
        below = set(below_text.split())
        if not layer:
            raise ValueError(f"{path}:{number}: the layer names no folder")
        for folder in layer:
            if folder in allowed:
                raise ValueError(f"{path}:{number}: {folder} is on two lines")
            unknown = [name for name in below if name not in allowed]
            if unknown:
                raise ValueError(f"{path}:{number}: {folder} may include {', '.join(sorted(unknown))}, "
                                 "which is not on an earlier line")
            allowed[folder] = set(layer) | below
            order.append(folder)
    return allowed, order


def closure(allowed):
    """Each folder with everything it may reach, following the table downwards."""
    reach = {}
    for folder in allowed:  # the table lists lower layers first
        reached = {folder}
        for name in allowed[folder]:
            reached.add(name)
            if name in reach:
                reached |= reach[name]
        reach[folder] = reached
    # Folders of one layer reach what their neighbours reach.
    changed = True
    while changed:
        changed = False
        for folder, reached in reach.items():
            more = set().union(*(reach[name] for name in reached if name in reach))
            if not more <= reached:
                reached |= more
                changed = True
    return reach


def folder_of(relative, folders):
    """The table folder a path (relative to the source root) belongs to: the longest one containing it."""
    best = None
    parent = pathlib.PurePosixPath(relative).parent.as_posix()
    for folder in folders:
        if parent == folder or parent.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check(source_dir, table_path):
    allowed, order = read_table(table_path)
    reach = closure(allowed)
    problems = []
    shown = pathlib.Path(os.path.relpath(source_dir))
    for path in sorted(source_dir.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(source_dir).as_posix()
        own = folder_of(relative, order)
        if own is None:
            problems.append(f"{shown / relative}:1: folder {pathlib.PurePosixPath(relative).parent} "
                            f"has no line in {table_path}")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not (source_dir / target).is_file():
                continue  # a header beside the file or from a library, not a project folder
            other = folder_of(target, order)
            if other is None or other in reach[own]:
                continue
            problems.append(f"{shown / relative}:{number}: includes \"{target}\": "
                            f"{own} may not include {other}")
    return problems


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    source_dir = pathlib.Path(argv[1]) if len(argv) > 1 else here.parent / "src"
    table_path = pathlib.Path(argv[2]) if len(argv) > 2 else source_dir / "layers.txt"
    try:
        problems = check(source_dir, table_path)
    except (OSError, ValueError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layer table {table_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
