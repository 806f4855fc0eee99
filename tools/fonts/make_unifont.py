#!/usr/bin/env python3
"""Writes the glyph table of GNU Unifont for the Basic Multilingual Plane:
UnifontIndex, one entry a code point (the glyph's offset in UnifontBits
times two, plus 1 for a 16-pixel-wide glyph; NoUnifontGlyph where the font
has none) and UnifontBits, 16 rows a glyph, one byte a row for a narrow
glyph and two (left half first) for a wide one, bit 7 the leftmost pixel.

Run by the build on the installed font (Debian package xfonts-unifont), so
the table is not kept in the repository.

Usage: tools/fonts/make_unifont.py PCF OUTPUT.cpp
Python 3 standard library only.
"""

import sys

from pcf import read_pcf

NONE = 0xFFFFFFFF


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    glyphs = read_pcf(sys.argv[1])
    index = [NONE] * 65536
    blob = bytearray()
    for code in sorted(glyphs):
        wide, rows = glyphs[code]
        index[code] = len(blob) * 2 + (1 if wide else 0)
        for r in rows:
            blob += bytes([r >> 8, r & 0xFF]) if wide else bytes([r])
    out = ["// Made by tools/fonts/make_unifont.py from GNU Unifont: do not edit.",
           '#include "screen/unifont.h"', "",
           "const uint32_t UnifontIndex[65536] = {"]
    for i in range(0, 65536, 8):
        out.append("    " + ", ".join("0x%08X" % v for v in index[i:i + 8]) + ",")
    out.append("};")
    out.append("const uint8_t UnifontBits[%d] = {" % len(blob))
    for i in range(0, len(blob), 24):
        out.append("    " + ",".join("%d" % b for b in blob[i:i + 24]) + ",")
    out.append("};")
    with open(sys.argv[2], "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


main()
