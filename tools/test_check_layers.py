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


if __name__ == "__main__":
    unittest.main()
