#!/usr/bin/env python3
"""Compares two state dumps of the headless runner (the native one and the WebAssembly one) and says whether
they end in the same state, and if not, where they part: the first of the dumps taken along the way (the
"dump" script action) in which they differ, and the objects, fields and preferences that differ there.

    compare_dumps.py NATIVE.json WEB.json

Numbers are compared exactly: both builds run the same single-precision code on the same inputs, so any
difference is a real one (a maths function or a float's text that differs between the two libraries)."""

import json
import sys


def flatten(value, prefix, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(item, f"{prefix}.{key}" if prefix else key, out)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            flatten(item, f"{prefix}[{index}]", out)
    else:
        out[prefix] = value


def keyed(state):
    """The state with objects keyed by path and preferences by key, so a missing object shows as one."""
    flat = {}
    flatten({k: v for k, v in state.items() if k not in ("objects", "prefs", "outputs", "log")}, "", flat)
    for obj in state.get("objects", []):
        flatten(obj, f"objects[{obj['path']}]", flat)
    for entry in state.get("prefs", []):
        flat[f"prefs[{entry['key']}]"] = entry.get("value")
    flat["log.lines"] = len(state.get("log", []))
    return flat


def differences(a, b):
    fa, fb = keyed(a), keyed(b)
    return sorted(k for k in fa.keys() | fb.keys() if fa.get(k) != fb.get(k))


def states_along(dump):
    along = [o for o in dump.get("outputs", []) if isinstance(o, dict) and "objects" in o]
    return along + [dump]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    native, web = (json.load(open(path)) for path in sys.argv[1:])
    pairs = list(zip(states_along(native), states_along(web)))
    for index, (a, b) in enumerate(pairs):
        diff = differences(a, b)
        if diff:
            since = pairs[index - 1][0].get("frame") if index > 0 else 0
            print(f"the two part after frame {since}, by frame {a.get('frame')}: {len(diff)} values differ, first:")
            fa, fb = keyed(a), keyed(b)
            for key in diff[:12]:
                print(f"  {key}: native {fa.get(key)!r}, web {fb.get(key)!r}")
            end = differences(*pairs[-1])
            fa, fb = keyed(pairs[-1][0]), keyed(pairs[-1][1])
            print(f"at the end (frame {pairs[-1][0].get('frame')}) {len(end)} values differ, first:")
            for key in end[:12]:
                print(f"  {key}: native {fa.get(key)!r}, web {fb.get(key)!r}")
            return 1
    print(f"same state at the end (frame {native.get('frame')}) and at every dump along the way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
