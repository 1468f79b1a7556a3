#!/usr/bin/env python3
"""Copies a log, folding repeats: a line repeated back to back is written once with its count, and so is a
block of a few lines repeated back to back (a pair logged every frame), with a count line after it.

    tools/fold_log.py [IN [OUT]]     (standard input and output by default)
"""

import sys

LONGEST_BLOCK = 8


def repeats(lines, start, length):
    """How many times lines[start:start + length] comes back to back from start (at least 1)."""
    block = lines[start:start + length]
    count = 1
    while lines[start + count * length:start + (count + 1) * length] == block:
        count += 1
    return count


def fold(lines):
    """The folded lines, without line ends."""
    out = []
    at = 0
    while at < len(lines):
        # The block that covers the most lines; the shortest such block on a tie.
        best_length, best_count = 1, 1
        for length in range(1, min(LONGEST_BLOCK, len(lines) - at) + 1):
            count = repeats(lines, at, length)
            if count > 1 and count * length > best_count * best_length:
                best_length, best_count = length, count
        if best_count == 1:
            out.append(lines[at])
        elif best_length == 1:
            out.append(f"{lines[at]}  [{best_count} times]")
        else:
            out.extend(lines[at:at + best_length])
            out.append(f"[the {best_length} lines above, {best_count} times in a row]")
        at += best_length * best_count
    return out


def main(args):
    source = open(args[0], encoding="utf-8", errors="replace") if args else sys.stdin
    with source:
        lines = source.read().splitlines()
    folded = "".join(line + "\n" for line in fold(lines))
    if len(args) > 1:
        with open(args[1], "w", encoding="utf-8") as out:
            out.write(folded)
    else:
        sys.stdout.write(folded)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
