#!/usr/bin/env python3
"""Writes src/screen/fonts.cpp: the 8 x 16 CellFont and the 6 x 8 SmallFont.

CellFont: the box-drawing and block characters (0xB0-0xDF) are drawn here to
one geometry so that neighbouring cells join (single lines 2 pixels thick in
columns 3-4 and rows 7-8, double lines in columns 3 and 5 and rows 6 and 8,
rounded corners); a few glyphs are fixed by hand; every other glyph is
converted from Terminus bold 8 x 16 in its CP437 encoding (Debian package
xfonts-terminus-dos, SIL Open Font License, see Terminus-OFL.txt here).

SmallFont: printable ASCII drawn here as 5 x 7 pictures; each glyph is six
column bytes, column 0 blank, bit 0 the top row.

Usage: tools/fonts/make_fonts.py [PCF] > src/screen/fonts.cpp
       tools/fonts/make_fonts.py --check-lines src/screen/fonts.cpp
  (the line glyphs drawn from src/editing/line_chars.h match the font)
Python 3 standard library only. The output is committed, so building Yoz
does not need the font package.
"""

import os
import re
import sys

from pcf import read_pcf

DEFAULT_PCF = "/usr/share/fonts/X11/misc/ter-u16b_ibm437.pcf.gz"

# ---- Reading a PCF bitmap font ---------------------------------------------

def read_pcf_cells(path):
    """Returns {code: [16 row bytes]} for the font's 8-pixel glyphs of the
    codes 0-255, bit 7 the leftmost pixel."""
    return {code: rows for code, (wide, rows) in read_pcf(path, 255).items() if not wide}


# ---- Line and block characters ---------------------------------------------

# Arms of each line character: (up, down, left, right), 0 none, 1 single,
# 2 double. They are read from the editor's own table, so that the glyphs,
# line drawing and the font tests share one description.
ARMS_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "editing", "line_chars.h")


def read_arms(path=ARMS_SOURCE):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("LineCharacterArms[] = {"):]
    body = body[:body.index("};")]
    rows = re.findall(r"\{0x([0-9A-Fa-f]{2}), ([012]), ([012]), ([012]), ([012])\}", body)
    arms = {int(code, 16): tuple(int(a) for a in rest) for code, *rest in rows}
    assert sorted(arms) == list(range(0xB3, 0xDB)), "line characters 0xB3-0xDA expected in " + path
    return arms


ARMS = read_arms()
LINE_COLUMNS = {1: (3, 4), 2: (3, 5)}  # pixel columns of a vertical line
LINE_ROWS = {1: (7, 8), 2: (6, 8)}     # pixel rows of a horizontal line

# Rounded corners with arms right and down, by (horizontal, vertical) style;
# the other three corners are mirror images of these.
CORNERS = {
    (1, 1): """
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        .......#
        .....###
        ....###.
        ....##..
        ...###..
        ...##...
        ...##...
        ...##...
        ...##...""",
    (2, 2): """
        ........
        ........
        ........
        ........
        ........
        ........
        .......#
        .....##.
        ....#..#
        ....#.#.
        ...#.#..
        ...#.#..
        ...#.#..
        ...#.#..
        ...#.#..
        ...#.#..""",
    (2, 1): """
        ........
        ........
        ........
        ........
        ........
        ........
        .....###
        ....#...
        ....#.##
        ...#.#..
        ...##...
        ...##...
        ...##...
        ...##...
        ...##...
        ...##...""",
    (1, 2): """
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        ......##
        ....##.#
        ...#..#.
        ...#.#..
        ...#.#..
        ...#.#..
        ...#.#..
        ...#.#..
        ...#.#..""",
}


def picture(text):
    """Pixels {(row, column)} of a picture of '#' and '.' rows."""
    rows = [line.strip() for line in text.strip().splitlines()]
    return {(r, c) for r, line in enumerate(rows) for c, ch in enumerate(line) if ch == "#"}


def mirror(pixels, horizontal, vertical, style_v, style_h):
    """Mirrors a right-and-down corner to face left and/or up. A line's
    pixels map onto the same line: single lines mirror about their middle
    (k -> 7 - k, r -> 15 - r), double ones about their gap (k -> 8 - k,
    r -> 14 - r). Pixels pushed past an edge are dropped; fill_arms puts the
    arm ends back."""
    out = set()
    for r, c in pixels:
        if horizontal:
            c = (7 - c) if style_v == 1 else (8 - c)
        if vertical:
            r = (15 - r) if style_h == 1 else (14 - r)
        if 0 <= r < 16 and 0 <= c < 8:
            out.add((r, c))
    return out


def fill_arms(pixels, up, down, left, right):
    """Extends every arm's lines from the cell edge inwards to the first
    pixel already drawn, so that each arm meets its edge."""
    for style, edge_rows in ((up, range(0, 16)), (down, range(15, -1, -1))):
        for c in LINE_COLUMNS.get(style, ()):
            for r in edge_rows:
                if (r, c) in pixels:
                    break
                pixels.add((r, c))
    for style, edge_columns in ((left, range(0, 8)), (right, range(7, -1, -1))):
        for r in LINE_ROWS.get(style, ()):
            for c in edge_columns:
                if (r, c) in pixels:
                    break
                pixels.add((r, c))


def vertical_line(pixels, style, top, bottom):
    for c in LINE_COLUMNS[style]:
        for r in range(top, bottom + 1):
            pixels.add((r, c))


def horizontal_line(pixels, style, first, last):
    for r in LINE_ROWS[style]:
        for c in range(first, last + 1):
            pixels.add((r, c))


def corner(up, down, left, right):
    v, h = up or down, left or right
    pixels = mirror(picture(CORNERS[(h, v)]), bool(left), bool(up), v, h)
    fill_arms(pixels, up, down, left, right)
    return pixels


def tee_or_cross(up, down, left, right):
    """Three or four arms: one straight line goes through, the others meet
    it. Single lines meet with one-pixel fillets, double lines with cut
    corners."""
    pixels = set()
    if up and down:  # vertical through
        v = up
        vertical_line(pixels, v, 0, 15)
        for side, h in (("left", left), ("right", right)):
            if not h:
                continue
            outer = LINE_COLUMNS[v][0] if side == "left" else LINE_COLUMNS[v][1]
            span = range(0, outer) if side == "left" else range(outer + 1, 8)
            if v == 2 and h == 1 and left and right:
                span = range(0, 8)  # a single line crossing a double one
            if v == 2 and h == 2:
                # The near vertical line opens between the two horizontal
                # ones; they meet it diagonally.
                for r in range(LINE_ROWS[2][0], LINE_ROWS[2][1] + 1):
                    pixels.discard((r, outer))
            for r in LINE_ROWS[h]:
                for c in span:
                    pixels.add((r, c))
            if h == 1:
                fillet = outer - 1 if side == "left" else outer + 1
                pixels |= {(6, fillet), (9, fillet)}
    else:  # horizontal through
        h = left
        horizontal_line(pixels, h, 0, 7)
        for side, v in (("up", up), ("down", down)):
            if not v:
                continue
            outer = LINE_ROWS[h][0] if side == "up" else LINE_ROWS[h][1]
            span = range(0, outer) if side == "up" else range(outer + 1, 16)
            if h == 2 and v == 2:
                for c in range(LINE_COLUMNS[2][0], LINE_COLUMNS[2][1] + 1):
                    pixels.discard((outer, c))
            for c in LINE_COLUMNS[v]:
                for r in span:
                    pixels.add((r, c))
            if h == 1:
                fillet = outer - 1 if side == "up" else outer + 1
                a, b = LINE_COLUMNS[v]
                pixels |= {(fillet, a - 1), (fillet, b + 1)}
    return pixels


def line_glyph(code):
    up, down, left, right = ARMS[code]
    arms = sum(1 for a in (up, down, left, right) if a)
    pixels = set()
    if arms == 2 and up and down:
        vertical_line(pixels, up, 0, 15)
    elif arms == 2 and left and right:
        horizontal_line(pixels, left, 0, 7)
    elif arms == 2:
        pixels = corner(up, down, left, right)
    else:
        pixels = tee_or_cross(up, down, left, right)
    rows = [0] * 16
    for r, c in pixels:
        rows[r] |= 0x80 >> c
    return rows


def check_edges(code, rows):
    """Every arm meets its edge on exactly its lines, and nothing else
    touches an edge: this is what makes neighbouring cells join."""
    up, down, left, right = ARMS[code]
    expect_columns = lambda s: sum(0x80 >> c for c in LINE_COLUMNS.get(s, ()))
    assert rows[0] == expect_columns(up), hex(code)
    assert rows[15] == expect_columns(down), hex(code)
    for style, bit in ((left, 0x80), (right, 0x01)):
        touching = {r for r in range(16) if rows[r] & bit}
        assert touching == set(LINE_ROWS.get(style, ())), hex(code)


def shade(pattern):
    return [pattern[r % len(pattern)] for r in range(16)]


BLOCKS = {
    0xB0: shade([0x92, 0x00, 0x49, 0x00]),  # light shade
    0xB1: shade([0xAA, 0x55]),              # medium shade
    0xB2: shade([0x6D, 0xFF, 0xB6, 0xFF]),  # dark shade: light shade inverted
    0xDB: [0xFF] * 16,                      # full block
    0xDC: [0x00] * 8 + [0xFF] * 8,          # lower half
    0xDD: [0xF0] * 16,                      # left half
    0xDE: [0x0F] * 16,                      # right half
    0xDF: [0xFF] * 8 + [0x00] * 8,          # upper half
}

# Glyphs given exactly (row 0 first), and glyphs the source font lacks.
FIXED = {
    0x41: [0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00],
    0x00: [0x00] * 16,  # blank, not the source's missing-glyph box
    0x07: [0x00] * 6 + [0x18, 0x3C, 0x3C, 0x18] + [0x00] * 6,  # bullet
    0x0E: [0x00, 0x00, 0x3F, 0x3F, 0x21, 0x21, 0x21, 0x21, 0x23, 0x67, 0xE7, 0xE6, 0xC0, 0x00, 0x00, 0x00],
}

# The glyphs whose exact rows are fixed; the generator refuses to write a
# font that differs from them.
TELLING = {
    0x41: FIXED[0x41],
    0xB3: [0x18] * 16,
    0xBA: [0x14] * 16,
    0xC4: [0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0],
    0xCD: [0, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0],
    0xDA: [0, 0, 0, 0, 0, 0, 0, 0x01, 0x07, 0x0E, 0x0C, 0x1C, 0x18, 0x18, 0x18, 0x18],
    0xC9: [0, 0, 0, 0, 0, 0, 0x01, 0x06, 0x09, 0x0A, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14],
    0xC5: [0x18] * 6 + [0x3C, 0xFF, 0xFF, 0x3C] + [0x18] * 6,
    0xB0: [0x92, 0x00, 0x49, 0x00] * 4,
    0xDB: [0xFF] * 16,
}


def cell_font(pcf_path):
    source = read_pcf_cells(pcf_path)
    font = []
    for code in range(256):
        if code in ARMS:
            rows = line_glyph(code)
            check_edges(code, rows)
        elif code in BLOCKS:
            rows = BLOCKS[code]
        elif code in FIXED:
            rows = FIXED[code]
        elif code in source:
            rows = source[code]
        else:
            sys.exit("no glyph for 0x%02X" % code)
        font.append(rows)
    for code, rows in TELLING.items():
        assert font[code] == rows, "glyph 0x%02X differs from its fixed rows" % code
    return font


# ---- SmallFont ------------------------------------------------------------

SMALL = {
    "!": "..#..|..#..|..#..|..#..|..#..|.....|..#..",
    '"': ".#.#.|.#.#.|.....|.....|.....|.....|.....",
    "#": ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#.",
    "$": "..#..|.####|#.#..|.###.|..#.#|####.|..#..",
    "%": "##...|##..#|...#.|..#..|.#...|#..##|...##",
    "&": ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#",
    "'": "..#..|..#..|.#...|.....|.....|.....|.....",
    "(": "...#.|..#..|.#...|.#...|.#...|..#..|...#.",
    ")": ".#...|..#..|...#.|...#.|...#.|..#..|.#...",
    "*": ".....|..#..|#.#.#|.###.|#.#.#|..#..|.....",
    "+": ".....|..#..|..#..|#####|..#..|..#..|.....",
    ",": ".....|.....|.....|.....|.....|.##..|..#..|.#...",
    "-": ".....|.....|.....|#####|.....|.....|.....",
    "/": ".....|....#|...#.|..#..|.#...|#....|.....",
    ":": ".....|.##..|.##..|.....|.##..|.##..|.....",
    ";": ".....|.##..|.##..|.....|.##..|..#..|.#...",
    "<": "...#.|..#..|.#...|#....|.#...|..#..|...#.",
    "=": ".....|.....|#####|.....|#####|.....|.....",
    ">": ".#...|..#..|...#.|....#|...#.|..#..|.#...",
    "?": ".###.|#...#|....#|...#.|..#..|.....|..#..",
    "@": ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###.",
    "A": ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    "B": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "C": ".###.|#...#|#....|#....|#....|#...#|.###.",
    "D": "###..|#..#.|#...#|#...#|#...#|#..#.|###..",
    "E": "#####|#....|#....|####.|#....|#....|#####",
    "G": ".###.|#...#|#....|#.###|#...#|#...#|.####",
    "H": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "I": ".###.|..#..|..#..|..#..|..#..|..#..|.###.",
    "J": "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    "K": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    "L": "#....|#....|#....|#....|#....|#....|#####",
    "M": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    "N": "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    "O": ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    "R": "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    "T": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "U": "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    "V": "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    "W": "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",
    "X": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Y": "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",
    "Z": "#####|....#|...#.|..#..|.#...|#....|#####",
    "[": ".###.|.#...|.#...|.#...|.#...|.#...|.###.",
    "\\": ".....|#....|.#...|..#..|...#.|....#|.....",
    "]": ".###.|...#.|...#.|...#.|...#.|...#.|.###.",
    "^": "..#..|.#.#.|#...#|.....|.....|.....|.....",
    "_": ".....|.....|.....|.....|.....|.....|.....|#####",
    "`": ".#...|..#..|.....|.....|.....|.....|.....",
    "a": ".....|.....|.###.|....#|.####|#...#|.####",
    "b": "#....|#....|#.##.|##..#|#...#|#...#|####.",
    "c": ".....|.....|.###.|#....|#....|#...#|.###.",
    "d": "....#|....#|.##.#|#..##|#...#|#...#|.####",
    "e": ".....|.....|.###.|#...#|#####|#....|.###.",
    "f": "..##.|.#..#|.#...|###..|.#...|.#...|.#...",
    "g": ".....|.####|#...#|#...#|.####|....#|.###.",
    "h": "#....|#....|#.##.|##..#|#...#|#...#|#...#",
    "i": "..#..|.....|.##..|..#..|..#..|..#..|.###.",
    "j": "...#.|.....|..##.|...#.|...#.|#..#.|.##..",
    "k": "#....|#....|#..#.|#.#..|##...|#.#..|#..#.",
    "l": ".##..|..#..|..#..|..#..|..#..|..#..|.###.",
    "m": ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#",
    "n": ".....|.....|#.##.|##..#|#...#|#...#|#...#",
    "o": ".....|.....|.###.|#...#|#...#|#...#|.###.",
    "p": ".....|.....|####.|#...#|####.|#....|#....",
    "q": ".....|.....|.##.#|#..##|.####|....#|....#",
    "r": ".....|.....|#.##.|##..#|#....|#....|#....",
    "s": ".....|.....|.###.|#....|.###.|....#|####.",
    "t": ".#...|.#...|###..|.#...|.#...|.#..#|..##.",
    "u": ".....|.....|#...#|#...#|#...#|#..##|.##.#",
    "v": ".....|.....|#...#|#...#|#...#|.#.#.|..#..",
    "w": ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",
    "x": ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    "y": ".....|.....|#...#|#...#|.####|....#|.###.",
    "z": ".....|.....|#####|...#.|..#..|.#...|#####",
    "{": "...#.|..#..|..#..|.#...|..#..|..#..|...#.",
    "|": "..#..|..#..|..#..|..#..|..#..|..#..|..#..",
    "}": ".#...|..#..|..#..|...#.|..#..|..#..|.#...",
    "~": ".....|.....|.#...|#.#.#|...#.|.....|.....",
}

# The FPS counter's glyphs, column bytes as fixed.
SMALL_TELLING = {
    "0": [0x00, 0x3E, 0x51, 0x49, 0x45, 0x3E], "1": [0x00, 0x00, 0x42, 0x7F, 0x40, 0x00],
    "2": [0x00, 0x62, 0x51, 0x49, 0x49, 0x46], "3": [0x00, 0x22, 0x49, 0x49, 0x49, 0x36],
    "4": [0x00, 0x18, 0x14, 0x12, 0x7F, 0x10], "5": [0x00, 0x2F, 0x49, 0x49, 0x49, 0x31],
    "6": [0x00, 0x3C, 0x4A, 0x49, 0x49, 0x30], "7": [0x00, 0x01, 0x71, 0x09, 0x05, 0x03],
    "8": [0x00, 0x36, 0x49, 0x49, 0x49, 0x36], "9": [0x00, 0x06, 0x49, 0x49, 0x29, 0x1E],
    ".": [0x00, 0x00, 0x60, 0x60, 0x00, 0x00], " ": [0x00] * 6,
    "F": [0x00, 0x7F, 0x09, 0x09, 0x09, 0x01], "P": [0x00, 0x7F, 0x09, 0x09, 0x09, 0x06],
    "S": [0x00, 0x26, 0x49, 0x49, 0x49, 0x32],
}


def small_glyph(text):
    rows = text.split("|")
    columns = [0] * 6
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            if ch == "#":
                columns[c + 1] |= 1 << r
    return columns


def small_font():
    font = [[0] * 6 for _ in range(256)]
    for ch, text in SMALL.items():
        font[ord(ch)] = small_glyph(text)
    for ch, columns in SMALL_TELLING.items():
        font[ord(ch)] = columns
    assert all(chr(c) in SMALL or chr(c) in SMALL_TELLING for c in range(0x20, 0x7F))
    return font


# ---- Output ---------------------------------------------------------------

def describe(code):
    if 0x20 <= code < 0x7F and code != 0x5C:
        return " '%c'" % code
    return ""


def write(cell, small, out):
    out.write("// The built-in fonts. Written by tools/fonts/make_fonts.py: do not edit by hand.\n")
    out.write("// CellFont: 8 x 16, row 0 first, bit 7 the leftmost pixel. Its glyphs other than\n")
    out.write("// the line and block characters (0xB0-0xDF) and a few drawn by hand are\n")
    out.write("// converted from Terminus bold 8 x 16, under the SIL Open Font License 1.1\n")
    out.write("// (tools/fonts/Terminus-OFL.txt). SmallFont: 6 x 8, one byte per pixel column\n")
    out.write("// left to right, bit 0 the top row.\n")
    out.write('#include "screen/fonts.h"\n\n')
    out.write("const uint8_t CellFont[256 * 16] = {\n")
    for code, rows in enumerate(cell):
        out.write("    " + ", ".join("0x%02X" % b for b in rows) + ",  // 0x%02X%s\n" % (code, describe(code)))
    out.write("};\n\nconst uint8_t SmallFont[256 * 6] = {\n")
    for code, columns in enumerate(small):
        out.write("    " + ", ".join("0x%02X" % b for b in columns) + ",  // 0x%02X%s\n" % (code, describe(code)))
    out.write("};\n")


def preview(cell, path):
    """Writes a 16 x 16 glyph sheet as a PGM picture (for looking at)."""
    width, height = 16 * 9 + 1, 16 * 16
    pixels = bytearray(width * height)
    for code, rows in enumerate(cell):
        x0, y0 = (code % 16) * 9, (code // 16) * 16
        for r in range(16):
            bits = rows[r] << 1 | ((rows[r] & 1) if 0xC0 <= code <= 0xDF else 0)
            for k in range(9):
                if bits >> (8 - k) & 1:
                    pixels[(y0 + r) * width + x0 + k] = 255
    with open(path, "wb") as f:
        f.write(b"P5 %d %d 255\n" % (width, height) + bytes(pixels))


def check_lines(fonts_cpp):
    """Draws every line character from the table, checks that its arms meet
    the cell edges, and compares it with the committed CellFont."""
    committed = {}
    with open(fonts_cpp, encoding="utf-8") as f:
        in_cell = False
        for line in f:
            if line.startswith("const uint8_t CellFont"):
                in_cell = True
            elif line.startswith("};"):
                in_cell = False
            elif in_cell and "//" in line:
                values, comment = line.split("//", 1)
                code = int(comment.split()[0], 16)
                committed[code] = [int(v, 16) for v in values.replace(",", " ").split()]
    wrong = []
    for code in sorted(ARMS):
        rows = line_glyph(code)
        check_edges(code, rows)
        if committed.get(code) != rows:
            wrong.append("0x%02X" % code)
    if wrong:
        sys.exit("glyphs differ from the line table: " + " ".join(wrong))
    print("%d line characters drawn from the table match %s" % (len(ARMS), fonts_cpp))


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--check-lines":
        check_lines(args[1])
        return
    sheet = None
    if len(args) >= 2 and args[0] == "--preview":
        sheet = args[1]
        args = args[2:]
    cell = cell_font(args[0] if args else DEFAULT_PCF)
    if sheet:
        preview(cell, sheet)
    write(cell, small_font(), sys.stdout)


if __name__ == "__main__":
    main()
