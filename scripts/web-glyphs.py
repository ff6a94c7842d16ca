#!/usr/bin/env python3
"""Prints every character the game can show: printable ASCII, and each other character written
in the game's and engine's sources and the server's default content. The web build's fonts keep
only these."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
chars = {chr(c) for c in range(0x20, 0x7F)}
for folder, patterns in (("game", ("*.cpp", "*.h")), ("engine", ("*.cpp", "*.h")),
                         ("server/content", ("*.json",))):
    for pattern in patterns:
        for path in sorted((root / folder).rglob(pattern)):
            for ch in path.read_text(encoding="utf-8", errors="ignore"):
                if ord(ch) > 0x7F and ch.isprintable():
                    chars.add(ch)
sys.stdout.write("".join(sorted(chars)) + "\n")
