#!/usr/bin/env python3
"""fold_log folds back-to-back repeats of a line or a short block, and what it writes unfolds to the log."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fold_log import fold  # noqa: E402

LINE_COUNT = re.compile(r"^(.*)  \[(\d+) times\]$")
BLOCK_COUNT = re.compile(r"^\[the (\d+) lines above, (\d+) times in a row\]$")


def unfold(folded):
    """The log that folded lines stand for."""
    lines = []
    for line in folded:
        if match := LINE_COUNT.match(line):
            lines.extend([match.group(1)] * int(match.group(2)))
        elif match := BLOCK_COUNT.match(line):
            length, count = int(match.group(1)), int(match.group(2))
            lines.extend(lines[-length:] * (count - 1))
        else:
            lines.append(line)
    return lines


class FoldLog(unittest.TestCase):
    def test_repeats_fold_and_everything_else_stays_in_order(self):
        offer = ["[info] YOU CAN WATCH A REWARDED AD!", "[info] WATCH ID = 0"]
        cases = [
            ("nothing repeats", ["a", "b", "c"], ["a", "b", "c"]),
            ("one line repeated", ["start", "x", "x", "x", "end"], ["start", "x  [3 times]", "end"]),
            ("a pair every frame", ["start"] + offer * 3600 + ["end"],
             ["start"] + offer + ["[the 2 lines above, 3600 times in a row]", "end"]),
            ("a pair broken by another line", offer * 2 + ["answer"] + offer * 5,
             offer + ["[the 2 lines above, 2 times in a row]", "answer"] + offer +
             ["[the 2 lines above, 5 times in a row]"]),
            ("a line and the pair that holds it twice", ["x", "x", "y"] * 2,
             ["x", "x", "y", "[the 3 lines above, 2 times in a row]"]),
            ("the same line apart", ["x", "y", "x"], ["x", "y", "x"]),
            ("empty", [], []),
        ]
        for name, log, folded in cases:
            with self.subTest(name):
                self.assertEqual(folded, fold(log))

    def test_what_it_writes_unfolds_to_the_whole_log(self):
        offer = ["YOU CAN WATCH A REWARDED AD!", "WATCH ID = 0"]
        logs = [
            ["Ready"] + offer * 221 + ["got the php information"] + offer * 207 + ["logged in"] + offer * 3172,
            [str(i % 7 // 3) for i in range(500)],
            ["a", "b", "a", "b", "a", "c", "c", "a", "b"] * 9,
            [""] * 4 + ["x"],
        ]
        for log in logs:
            with self.subTest(log[:4]):
                self.assertEqual(log, unfold(fold(log)))


if __name__ == "__main__":
    unittest.main()
