#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the program's include graph against its layers.

A unit is a .cpp file and the .h file of the same name beside it. The folders stand in layers,
lowest first; a unit may include units of its own folder and of lower layers only, the units may
not include each other round a circle, and the font engine includes no header of Qt Widgets or
Qt Print Support.

    check-layers.py SOURCE_DIR [--forbid-dir QT_HEADER_DIR ...]
    check-layers.py --self-test

Exits 1 and names every offending include when the rules are broken.
"""
import os
import re
import sys
import tempfile

# Lower numbers are lower layers; folders of one number may not include each other.
LAYERS = {
    "engine": 0,
    "shell": 1,
    "fonts": 2,
    "sample": 3,
    "print": 3,
    "help": 3,
    "info": 3,
    "app": 4,
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def units_of(root):
    """Maps each unit ('folder/Name') to the files it is made of."""
    units = {}
    for folder in LAYERS:
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            stem, ext = os.path.splitext(name)
            if ext in (".cpp", ".h"):
                units.setdefault(f"{folder}/{stem}", []).append(os.path.join(path, name))
    return units


def resolve(root, folder, target):
    """The project file an include names, as 'folder/Name.ext', or None for a system header."""
    for candidate in (target, f"{folder}/{target}"):
        if os.path.isfile(os.path.join(root, candidate)) and candidate.split("/")[0] in LAYERS:
            return candidate
    return None


def strongly_connected(graph):
    """Tarjan's algorithm, without recursion: the sets of more than one unit, or a unit on itself."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1 or node in graph[node]:
                    result.append(sorted(members))
    return result


def forbidden_headers(dirs):
    names = set()
    for d in dirs:
        module = os.path.basename(os.path.normpath(d))
        if os.path.isdir(d):
            for name in os.listdir(d):
                names.add(name)
                names.add(f"{module}/{name}")
        names.add(module)
    return names


def check(root, forbid_dirs):
    units = units_of(root)
    forbidden = forbidden_headers(forbid_dirs)
    problems = []
    graph = {unit: set() for unit in units}
    for unit, files in units.items():
        folder = unit.split("/")[0]
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for kind, target in INCLUDE.findall(text):
                where = os.path.relpath(path, root)
                if kind == "<":
                    if folder == "engine" and (target in forbidden or target.split("/")[0] in ("QtWidgets", "QtPrintSupport")):
                        problems.append(f"{where}: the engine includes the widget header <{target}>")
                    continue
                found = resolve(root, folder, target)
                if not found:
                    continue
                other_folder = found.split("/")[0]
                other = os.path.splitext(found)[0]
                if other != unit:
                    graph[unit].add(other)
                if other_folder != folder and LAYERS[other_folder] >= LAYERS[folder]:
                    problems.append(f"{where}: {folder}/ includes {found}, which is not in a lower layer")
    for members in strongly_connected(graph):
        problems.append("units that include each other round a circle: " + ", ".join(members))
    edges = sum(len(v) for v in graph.values())
    return problems, len(units), edges


def self_test():
    """The checker finds what it is for: an include upwards, a circle, a widget header in the engine."""
    cases = [
        ({"engine/A.h": "", "shell/B.h": '#include "engine/A.h"\n'}, 0),
        ({"engine/A.h": '#include "shell/B.h"\n', "shell/B.h": ""}, 1),
        ({"fonts/A.cpp": '#include "A.h"\n#include "fonts/B.h"\n', "fonts/A.h": "",
          "fonts/B.cpp": '#include "fonts/A.h"\n', "fonts/B.h": ""}, 1),
        ({"sample/A.h": '#include "print/B.h"\n', "print/B.h": ""}, 1),
        ({"engine/A.cpp": "#include <QWidget>\n"}, 1),
        ({"engine/A.cpp": "#include <QtWidgets/QLabel>\n#include <QImage>\n"}, 1),
        ({"app/A.cpp": '#include "fonts/B.h"\n#include "engine/C.h"\n', "fonts/B.h": "", "engine/C.h": ""}, 0),
    ]
    with tempfile.TemporaryDirectory() as widgets:
        open(os.path.join(widgets, "QWidget"), "w").close()
        failed = 0
        for number, (files, expected) in enumerate(cases):
            with tempfile.TemporaryDirectory() as root:
                for name, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                    with open(os.path.join(root, name), "w") as f:
                        f.write(text)
                problems, _, _ = check(root, [os.path.join(widgets)])
                if len(problems) != expected:
                    failed += 1
                    print(f"case {number}: expected {expected} problem(s), found {problems}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    forbid = []
    args = argv[2:]
    while args:
        if args[0] == "--forbid-dir" and len(args) > 1:
            forbid.append(args[1])
            args = args[2:]
        else:
            print(f"check-layers: unknown argument {args[0]}")
            return 2
    problems, units, edges = check(root, forbid)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} problem(s) in {units} units with {edges} includes between them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
