#!/usr/bin/env python3
"""Folder-level include graph of game/: every arrow with its count, and those that run back up.

usage: scripts/include-graph.py [SOURCE_ROOT]   (default: the repository this script is in)
"""
import pathlib
import re
import sys
from collections import Counter

# Layer of each room, lowest first; a room may include its own layer's rooms and lower ones.
LAYERS = [
    ("base", ["util", "events", "extensions", "AppSettings", "Assets", "AssetEmbeds_1x",
              "EmbeddedAsset", "AssetNotFound"]),
    ("services", ["manager", "net"]),
    ("ui", ["ui"]),
    ("objects", ["objects"]),
    ("screens", ["screens"]),
    ("top", ["Main", "Game", "ProgramEntry", "bot", "main"]),
]
RANK = {room: i for i, (_, rooms) in enumerate(LAYERS) for room in rooms}
# ui and objects stand side by side: neither may include the other.
SIDE_BY_SIDE = {("ui", "objects"), ("objects", "ui")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.M)


def room(path):
    parts = path.split("/")
    return parts[0] if len(parts) > 1 else pathlib.Path(parts[0]).stem


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1])
    game = root / "game"
    edges = Counter()
    for f in sorted(game.rglob("*")):
        if f.suffix not in (".h", ".cpp"):
            continue
        src = room(str(f.relative_to(game)))
        for inc in INCLUDE.findall(f.read_text(errors="replace")):
            dst = room(inc)
            if src != dst:
                edges[(src, dst)] += 1
    up = []
    for (src, dst), n in sorted(edges.items()):
        rs, rd = RANK.get(src, -1), RANK.get(dst, -1)
        back = rd > rs or (src, dst) in SIDE_BY_SIDE or -1 in (rs, rd)
        print(f"{src:>16} -> {dst:<16} {n:3}{'   BACK UP' if back else ''}")
        if back:
            up.append((src, dst, n))
    print(f"\n{len(edges)} arrows, {len(up)} run back up "
          f"({sum(n for *_, n in up)} includes)")
    return 1 if up else 0


if __name__ == "__main__":
    sys.exit(main())
