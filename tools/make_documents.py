#!/usr/bin/env python3
"""Writes data/GEMDRAW.HLP and data/GEMDRAW.INF from their UTF-8 sources in
tools/documents: code page 437 bytes, CR LF line ends, at most 79
columns a line (the viewer shows a line on one screen row).

With --check nothing is written: the exit code is 1 when a shipped document
differs from what its source gives."""
import pathlib
import sys

# Glyphs that code page 437 keeps in its control range. The right arrow is
# left out: its byte, 26 (Ctrl+Z), ends a text file.
LOW_GLYPHS = {"♥": 3, "♦": 4, "♣": 5, "♠": 6, "►": 0x10, "◄": 0x11,
              "↑": 0x18, "↓": 0x19, "←": 0x1B}

root = pathlib.Path(__file__).resolve().parent.parent
check = sys.argv[1:] == ["--check"]
if sys.argv[1:] and not check:
    print(f"usage: {sys.argv[0]} [--check]", file=sys.stderr)
    sys.exit(2)
ok = True
for name in ("GEMDRAW.HLP", "GEMDRAW.INF"):
    source = root / "tools" / "documents" / (name + ".txt")
    out = bytearray()
    for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
        line = line.rstrip()
        if len(line) > 79:
            print(f"{source}:{number}: {len(line)} columns, at most 79", file=sys.stderr)
            ok = False
        for ch in line:
            if ch in LOW_GLYPHS:
                out.append(LOW_GLYPHS[ch])
            else:
                try:
                    out += ch.encode("cp437")
                except UnicodeEncodeError:
                    print(f"{source}:{number}: {ch!r} is not in code page 437", file=sys.stderr)
                    ok = False
        out += b"\r\n"
    target = root / "data" / name
    if not check:
        target.write_bytes(bytes(out))
    elif not target.exists() or target.read_bytes() != bytes(out):
        print(f"{target} differs from {source}: run {sys.argv[0]}", file=sys.stderr)
        ok = False
sys.exit(0 if ok else 1)
