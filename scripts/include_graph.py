"""The include graph of the program's own units, shared by scripts/include_circles and scripts/check_layers.

A unit is a .h and its .cpp taken together (game/world/level.h and level.cpp are one node). Tests,
fuzz targets, benchmarks and tools are left out: only the program's own include graph counts.
"""
import os
import re

SKIPPED = ("tests", "fuzz", "bench", "tools", "build")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def product_files(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        top = rel.split(os.sep)[0]
        if rel != "." and (top.startswith(".") or top.startswith(SKIPPED)):
            dirs[:] = []
            continue
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.normpath(os.path.join(rel, name))


def unit_of(path):
    return os.path.splitext(path)[0]


def includes(root, files):
    """Each quoted include that names a product file: (file, line number, name as written, included file)."""
    for f in sorted(files):
        here = os.path.dirname(f)
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as src:
            for number, line in enumerate(src, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(1)
                # Quoted includes name a path from the root; a bare name may sit beside the file.
                for candidate in (os.path.normpath(name), os.path.normpath(os.path.join(here, name))):
                    if candidate in files:
                        yield f, number, name, candidate
                        break


def include_graph(root):
    files = set(product_files(root))
    edges = {unit_of(f): set() for f in files}
    for f, _, _, target in includes(root, files):
        if unit_of(target) != unit_of(f):
            edges[unit_of(f)].add(unit_of(target))
    return edges


def strong_groups(edges):
    """Tarjan's algorithm, iterative so deep chains do not hit the recursion limit."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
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
                    work.append((child, iter(sorted(edges[child]))))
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
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                groups.append(sorted(group))
    return groups


def circles(edges):
    """The groups of more than one unit whose includes lead round, largest first."""
    groups = [g for g in strong_groups(edges) if len(g) > 1]
    groups.sort(key=len, reverse=True)
    return groups
