#!/usr/bin/env python3
"""Checks the includes under a source tree against the table of allowed layer dependencies.

Usage: check_layers.py [SOURCE_DIR [TABLE]]   (defaults: src and src/layers.txt next to this tool)
       check_layers.py --deps BUILD_DIR [SOURCE_DIR [TABLE]]
       check_layers.py --depfiles SOURCE_DIR TABLE DEPFILE...

The first form reads the quoted #include lines of every file. The other two check the headers the
compiler really read for each source file of SOURCE_DIR, so no spelling of an include escapes: <...> or
"...", a relative path, a macro, a header reached through another file. --deps takes them from a Ninja
build's dependency log (ninja -t deps), --depfiles from make-style files as the compiler's -MD writes them.

Prints one line per include that runs to a folder its own folder may not include, as
"path:line: ..." (line 1 for what the compiler read), and exits with status 1 when there is any; 0 when
every include keeps to its layer; 2 when the table, the tree or the build cannot be read.
"""

import os
import pathlib
import re
import subprocess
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


def parse_ninja_deps(text):
    """{object: [files the compiler read, the source first]} from the output of ninja -t deps."""
    deps = {}
    current = None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(line.strip())
    return deps


def parse_depfile(text):
    """The files a make-style dependency file lists after its target, the source first."""
    joined = text.replace("\\\n", " ")
    _, _, files = joined.partition(":")
    return [name.replace("\\ ", " ") for name in re.split(r"(?<!\\)\s+", files.strip()) if name]


def check_read_files(source_dir, table_path, read_lists):
    """Checks lists of files the compiler read (the source first) against the table."""
    allowed, order = read_table(table_path)
    reach = closure(allowed)
    root = source_dir.resolve()
    shown = pathlib.Path(os.path.relpath(source_dir))
    problems = []
    for files in read_lists:
        if not files:
            continue
        source = pathlib.Path(files[0]).resolve()
        if not source.is_relative_to(root):
            continue  # tests, tools and libraries are not layered
        relative = source.relative_to(root).as_posix()
        own = folder_of(relative, order)
        if own is None:
            problems.append(f"{shown / relative}:1: folder {pathlib.PurePosixPath(relative).parent} "
                            f"has no line in {table_path}")
            continue
        for name in files[1:]:
            header = pathlib.Path(name).resolve()
            if not header.is_relative_to(root):
                continue
            target = header.relative_to(root).as_posix()
            other = folder_of(target, order)
            if other is None or other in reach[own]:
                continue
            problems.append(f"{shown / relative}:1: the compiler read \"{target}\": "
                            f"{own} may not include {other}")
    return sorted(set(problems))


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    if len(argv) > 1 and argv[1] in ("--deps", "--depfiles"):
        try:
            if argv[1] == "--deps":
                if len(argv) < 3:
                    raise ValueError("--deps needs the build folder")
                source_dir = pathlib.Path(argv[3]) if len(argv) > 3 else here.parent / "src"
                table_path = pathlib.Path(argv[4]) if len(argv) > 4 else source_dir / "layers.txt"
                log = subprocess.run(["ninja", "-C", argv[2], "-t", "deps"], capture_output=True, text=True,
                                     check=True).stdout
                read_lists = list(parse_ninja_deps(log).values())
                if not read_lists:
                    raise ValueError(f"{argv[2]} has no dependency log yet: build it first")
            else:
                if len(argv) < 5:
                    raise ValueError("--depfiles needs the source folder, the table and dependency files")
                source_dir, table_path = pathlib.Path(argv[2]), pathlib.Path(argv[3])
                read_lists = [parse_depfile(pathlib.Path(name).read_text()) for name in argv[4:]]
            problems = check_read_files(source_dir, table_path, read_lists)
        except (OSError, ValueError, subprocess.CalledProcessError) as error:
            print(f"check_layers: {error}", file=sys.stderr)
            return 2
        return report(problems, table_path)
    source_dir = pathlib.Path(argv[1]) if len(argv) > 1 else here.parent / "src"
    table_path = pathlib.Path(argv[2]) if len(argv) > 2 else source_dir / "layers.txt"
    try:
        problems = check(source_dir, table_path)
    except (OSError, ValueError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    return report(problems, table_path)


def report(problems, table_path):
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layer table {table_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
