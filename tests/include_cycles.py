#!/usr/bin/env python3
"""Checks that no folder of the sources has an include cycle.

A header and its source are one unit, named by their path without the extension
(editor/undo.h and editor/undo.cpp are editor/undo); a unit depends on every unit whose header
one of its files includes with #include "...". Within each folder the units must form no
cycle: a cycle means that none of them can be read, built or tested without the others. The
direction between folders is the build's to hold (each folder is a library that sees only the
headers of those below it).

usage: include_cycles.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(root, folder):
    """{unit: set of units it includes} for the files of one folder."""
    graph = {}
    for path in sorted((root / folder).glob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = f"{folder}/{path.stem}"
        included = graph.setdefault(unit, set())
        for name in INCLUDE.findall(path.read_text(errors="replace")):
            # A quoted include names a path from the root, or a file beside the includer.
            target = name if (root / name).exists() else f"{folder}/{name}"
            target = str(Path(target).with_suffix(""))
            if target != unit and target.startswith(folder + "/") and "/" not in target[len(folder) + 1:]:
                included.add(target)
    return graph


def find_cycle(graph):
    """One cycle as a list of units, or None."""
    state, stack = {}, []

    def visit(unit):
        state[unit] = "open"
        stack.append(unit)
        for other in sorted(graph.get(unit, ())):
            if state.get(other) == "open":
                return stack[stack.index(other):] + [other]
            if other not in state:
                found = visit(other)
                if found:
                    return found
        stack.pop()
        state[unit] = "done"
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


def source_folders(root):
    """Every folder of the tree that holds C++ sources, build folders and hidden ones aside."""
    folders = set()
    for path in root.rglob("*"):
        parts = path.relative_to(root).parts
        if any(p.startswith((".", "build")) for p in parts):
            continue
        if path.suffix in (".h", ".cpp"):
            folders.add(str(path.parent.relative_to(root)))
    return sorted(folders)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    root = Path(sys.argv[1])
    failed = False
    folders = source_folders(root)
    for folder in folders:
        cycle = find_cycle(units(root, folder))
        if cycle:
            print(f"FAIL: {folder}: include cycle " + " -> ".join(cycle))
            failed = True
    if failed:
        return 1
    print(f"ok: no include cycle in any of {len(folders)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
