#!/usr/bin/env python3
"""Checks the layering of the source tree from its #include lines.

Every library may include only itself and the libraries below it in LIBRARIES, and the feature folders may not
include each other in a circle (a folder A that includes B, which includes A again, directly or through
others). Prints every offending include and exits with 1 when there is one.

    tools/check_include_layers.py src
"""

import os
import re
import sys

# From the bottom up; a library's folder under src/, and the libraries that live in a folder of another.
LIBRARIES = ["foundation", "net", "sound", "script", "store", "weather", "platform", "actions", "ui", "app"]
NESTED_LIBRARIES = {"foundation/net": "net", "foundation/sound": "sound", "foundation/script": "script"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def library_of(path):
    for folder, library in NESTED_LIBRARIES.items():
        if path.startswith(folder + "/"):
            return library
    return path.split("/", 1)[0]


def read_includes(src):
    """(including file, included file) pairs, both relative to src, for includes of the tree's own headers."""
    pairs = []
    for folder, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as source:
                text = source.read()
            relative = os.path.relpath(path, src)
            for included in INCLUDE.findall(text):
                if os.path.isfile(os.path.join(src, included)):
                    pairs.append((relative, included))
    return pairs


def layer_violations(pairs):
    rank = {library: index for index, library in enumerate(LIBRARIES)}
    found = []
    for including, included in pairs:
        upper, lower = library_of(including), library_of(included)
        if upper in rank and lower in rank and rank[lower] > rank[upper]:
            found.append(f"{including} includes {included}: library {upper} is below {lower}")
    return found


def folder_cycles(pairs):
    """The groups of folders that include each other in a circle (strongly connected components)."""
    edges = {}
    for including, included in pairs:
        a, b = os.path.dirname(including), os.path.dirname(included)
        if a != b:
            edges.setdefault(a, {}).setdefault(b, []).append(f"{including} -> {included}")
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for successor in edges.get(node, {}):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    nodes = set(edges) | {b for targets in edges.values() for b in targets}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    found = []
    for group in groups:
        links = [link for a in group for b in group for link in edges.get(a, {}).get(b, [])[:3]]
        found.append("folders include each other in a circle: " + ", ".join(group) + "\n    " +
                     "\n    ".join(links))
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    sys.setrecursionlimit(10000)
    pairs = read_includes(src)
    problems = layer_violations(pairs) + folder_cycles(pairs)
    for problem in problems:
        print(problem)
    print(f"{len(pairs)} includes checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
