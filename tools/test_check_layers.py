#!/usr/bin/env python3
"""The layer check on small trees: what it lets through, what it reports, and where."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent / "check_layers.py"

TABLE = """\
base :
engine : base
# two folders of one layer may include each other
left right : engine
app : left
"""


def tree(files, table=TABLE):
    """A temporary source folder holding the table and the given files ({path: text})."""
    folder = tempfile.TemporaryDirectory()
    root = pathlib.Path(folder.name)
    (root / "layers.txt").write_text(table)
    for relative, text in files.items():
        (root / relative).parent.mkdir(parents=True, exist_ok=True)
        (root / relative).write_text(text)
    return folder


def run_check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root), str(pathlib.Path(root) / "layers.txt")],
                          capture_output=True, text=True, cwd=root)


HEADERS = {"base/Log.h": "", "engine/Scene.h": "", "engine/detail/Pool.h": "", "left/Run.h": "",
           "right/Session.h": "", "app/Main.h": ""}


class LayerCheckTest(unittest.TestCase):
    def test_includes_down_and_within_a_layer_pass(self):
        files = dict(HEADERS)
        files["app/Main.cpp"] = '#include "app/Main.h"\n#include "left/Run.h"\n#include "base/Log.h"\n'
        files["left/Run.cpp"] = '#include "right/Session.h"\n#include <vector>\n#include "Local.h"\n'
        files["right/Session.cpp"] = '#include "left/Run.h"\n#include "engine/detail/Pool.h"\n'
        with tree(files) as root:
            result = run_check(root)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, "")

    def test_an_upward_include_fails_naming_the_file_and_line(self):
        cases = [
            ("engine/Scene.cpp", '#include "engine/Scene.h"\n\n#include "left/Run.h"\n', 3, "engine", "left"),
            ("engine/detail/Pool.cpp", '#include "app/Main.h"\n', 1, "engine", "app"),
            ("base/Log.cpp", '// comment\n  #  include "engine/Scene.h"\n', 2, "base", "engine"),
            ("left/Run.cpp", '#include "app/Main.h"\n', 1, "left", "app"),
        ]
        for path, text, line, own, other in cases:
            with self.subTest(path=path):
                files = dict(HEADERS)
                files[path] = text
                with tree(files) as root:
                    result = run_check(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{path}:{line}: ", result.stdout)
                self.assertIn(f"{own} may not include {other}", result.stdout)

    def test_a_folder_without_a_line_is_reported(self):
        files = dict(HEADERS)
        files["extra/Thing.cpp"] = '#include "base/Log.h"\n'
        with tree(files) as root:
            result = run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("extra has no line", result.stdout)

    def test_a_broken_table_is_an_error_not_a_pass(self):
        for table in ["engine : base\nbase :\n", "engine base\n", "base :\nbase :\n"]:
            with self.subTest(table=table):
                with tree(HEADERS, table) as root:
                    result = run_check(root)
                self.assertEqual(result.returncode, 2, result.stdout)
                self.assertIn("layers.txt:", result.stderr)


def compiled_check(root, sources):
    """Compiles each source of the tree for its dependencies, as the build does, and checks what was read."""
    depfiles = []
    for number, source in enumerate(sources):
        depfile = pathlib.Path(root) / f"deps{number}.d"
        subprocess.run(["c++", "-fsyntax-only", "-MD", "-MF", str(depfile), "-I", str(root),
                        str(pathlib.Path(root) / source)], check=True, capture_output=True, cwd=root)
        depfiles.append(str(depfile))
    return subprocess.run([sys.executable, str(CHECK), "--depfiles", str(root), str(pathlib.Path(root) / "layers.txt"),
                           *depfiles], capture_output=True, text=True, cwd=root)


class CompiledLayerCheckTest(unittest.TestCase):
    """The check on what the compiler read: every spelling of an upward include is caught."""

    PLANTED = [
        ("angle brackets", {"engine/Planted.cpp": "#include <left/Run.h>\n"}),
        ("a relative path", {"engine/Planted.cpp": '#include "../left/Run.h"\n'}),
        ("a macro", {"engine/Planted.cpp": '#define RUN_HEADER "left/Run.h"\n#include RUN_HEADER\n'}),
        ("an .inl file", {"engine/Planted.cpp": '#include "engine/Planted.inl"\n',
                          "engine/Planted.inl": '#include "left/Run.h"\n'}),
        ("a header of its own folder", {"engine/Planted.cpp": '#include "engine/Scene.h"\n',
                                        "engine/Scene.h": '#include "app/Main.h"\n'}),
    ]

    def test_an_upward_include_of_every_form_fails(self):
        for form, planted in self.PLANTED:
            with self.subTest(form=form):
                files = dict(HEADERS)
                files.update(planted)
                with tree(files) as root:
                    result = compiled_check(root, ["engine/Planted.cpp"])
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("engine/Planted.cpp:1: the compiler read", result.stdout)
                self.assertIn("engine may not include", result.stdout)

    def test_includes_down_and_within_a_layer_pass(self):
        files = dict(HEADERS)
        files["app/Main.cpp"] = "#include <left/Run.h>\n#include \"../base/Log.h\"\n#include <vector>\n"
        files["right/Session.cpp"] = '#define RUN_HEADER "left/Run.h"\n#include RUN_HEADER\n'
        with tree(files) as root:
            result = compiled_check(root, ["app/Main.cpp", "right/Session.cpp"])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_ninja_dependency_logs_are_read_source_first(self):
        sys.path.insert(0, str(CHECK.parent))
        import check_layers
        log = ("src/CMakeFiles/a.dir/engine/A.cpp.o: #deps 2, deps mtime 1 (VALID)\n"
               "    /s/engine/A.cpp\n    /s/left/Run.h\n\n"
               "b.o: #deps 1, deps mtime 1 (STALE)\n    /s/base/B.cpp\n\n")
        self.assertEqual(check_layers.parse_ninja_deps(log),
                         {"src/CMakeFiles/a.dir/engine/A.cpp.o": ["/s/engine/A.cpp", "/s/left/Run.h"],
                          "b.o": ["/s/base/B.cpp"]})


if __name__ == "__main__":
    unittest.main()
