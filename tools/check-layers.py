#!/usr/bin/env python3
"""Refuses includes that break the layer order of the code, and cycles between folders.

Every folder of src/ has a layer; a file may include its own folder and folders of lower
layers only. src/platform includes nothing outside itself, server/ only itself and
src/platform, and no two folders (the platform's sub-folders among them) include each other
round a loop. Prints every offending include line and exits 1; prints one line and exits 0
when the house is in order.
"""
import os
import re
import sys
from collections import defaultdict

# Lowest first. Folders of one layer may include each other as long as there is no loop.
LAYERS = [
    ["platform"],
    ["content", "data", "saves", "services"],
    ["weapons"],
    ["character"],
    ["vehicles", "economy", "sandbox"],
    ["match"],
    ["camera_input"],
    ["ui", "ai"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
APPS_RANK = len(LAYERS)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def sources(top):
    for dirpath, _, names in os.walk(top):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def node_of(include):
    """The folder an include names: "match", "platform/net", ... or None for a local name."""
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def owner_of(path, root):
    rel = os.path.relpath(path, root).split(os.sep)
    if rel[0] == "src":
        if rel[1] == "platform" and len(rel) > 3:
            return "platform/" + rel[2]
        return rel[1]
    return rel[0]  # server, apps


def rank_of(node):
    if node in ("apps",):
        return APPS_RANK
    return RANK.get(node.split("/")[0])


def allowed(owner, target):
    if owner == target:
        return True
    if owner == "server":
        return target == "server" or target.startswith("platform")
    if owner == "apps":
        return target != "tests"
    if target in ("server", "apps", "tests"):
        return False
    if owner.startswith("platform"):
        return target.startswith("platform")
    owner_rank, target_rank = rank_of(owner), rank_of(target)
    if owner_rank is None:
        return True  # a folder the table does not know is reported below
    return target_rank is not None and target_rank <= owner_rank


def find_cycles(edges):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return result


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    edges = defaultdict(set)
    example = {}
    for top in ("src", "server", "apps"):
        for path in sources(os.path.join(root, top)):
            owner = owner_of(path, root)
            if owner_of(path, root) not in ("server", "apps") and rank_of(owner) is None:
                problems.append(f"{os.path.relpath(path, root)}: folder '{owner}' has no layer in tools/check-layers.py")
                continue
            for number, include in includes(path):
                target = node_of(include)
                if target is None or not os.path.exists(os.path.join(root, "src", include)) and target not in (
                        "server", "apps", "tests"):
                    continue
                where = f"{os.path.relpath(path, root)}:{number}: #include \"{include}\""
                if not allowed(owner, target):
                    problems.append(f"{where}  ({owner} may not include {target})")
                if owner != target:
                    edges[owner].add(target)
                    example.setdefault((owner, target), where)
                edges.setdefault(target, set())
    for component in find_cycles(edges):
        problems.append("folders include each other round a loop: " + " -> ".join(component))
        for a in component:
            for b in component:
                if (a, b) in example:
                    problems.append("  " + example[(a, b)])
    if problems:
        print("layer check: the include order is broken:")
        print("\n".join(problems))
        print("order, lowest first: " + " < ".join("/".join(l) for l in LAYERS) + " < apps")
        return 1
    print(f"layer check: {sum(len(v) for v in edges.values())} folder edges, all downward, no loop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
