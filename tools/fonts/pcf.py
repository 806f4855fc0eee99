"""Reading a PCF bitmap font (the X11 font format Debian's font packages
install): its glyphs as rows of bits, placed in 16-pixel-high cells.
Python 3 standard library only."""

import gzip
import struct
import sys

PCF_ACCELERATORS, PCF_METRICS, PCF_BITMAPS = 1 << 1, 1 << 2, 1 << 3
PCF_BDF_ENCODINGS, PCF_BDF_ACCELERATORS = 1 << 5, 1 << 8


def read_pcf(path, last_code=0xFFFF):
    """Returns {code: (wide, [16 row values])} for the glyphs of the font up
    to `last_code`, each placed in its 8- or 16-pixel cell by the font's
    ascent: a glyph wider than 8 pixels is wide, bit (cell - 1) of a row
    is its leftmost pixel."""
    data = gzip.open(path).read()
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font: " + path)
    count = struct.unpack("<I", data[4:8])[0]
    tables = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack("<IIII", data[8 + 16 * i:24 + 16 * i])
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        fmt = struct.unpack("<I", data[offset:offset + 4])[0]
        return fmt, (">" if fmt & 4 else "<"), offset + 4

    fmt, e, p = table(PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in tables else PCF_ACCELERATORS)
    font_ascent, font_descent = struct.unpack(e + "ii", data[p + 8:p + 16])
    if font_ascent + font_descent != 16:
        sys.exit("not a 16-pixel font")

    fmt, e, p = table(PCF_METRICS)
    metrics = []
    if fmt & 0x100:
        n = struct.unpack(e + "H", data[p:p + 2])[0]
        p += 2
        for i in range(n):
            m = [b - 0x80 for b in data[p + 5 * i:p + 5 * i + 5]]
            metrics.append(m)
    else:
        n = struct.unpack(e + "I", data[p:p + 4])[0]
        p += 4
        for i in range(n):
            metrics.append(list(struct.unpack(e + "hhhhh", data[p + 12 * i:p + 12 * i + 10])))

    fmt, e, p = table(PCF_BITMAPS)
    n = struct.unpack(e + "I", data[p:p + 4])[0]
    p += 4
    offsets = struct.unpack(e + "%dI" % n, data[p:p + 4 * n])
    p += 4 * n + 16
    pad = 1 << (fmt & 3)
    msb_first = bool(fmt & 8)
    bits = data[p:]

    fmt, e, p = table(PCF_BDF_ENCODINGS)
    min2, max2, min1, max1, _ = struct.unpack(e + "5H", data[p:p + 10])
    p += 10
    columns = max2 - min2 + 1
    rows_count = max1 - min1 + 1
    indices = struct.unpack(e + "%dH" % (columns * rows_count), data[p:p + 2 * columns * rows_count])

    glyphs = {}
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            index = indices[(b1 - min1) * columns + (b2 - min2)]
            code = b1 * 256 + b2
            if index == 0xFFFF or code > last_code:
                continue
            left, right, width, ascent, descent = metrics[index]
            wide = width > 8
            cell = 16 if wide else 8
            stride = ((right - left + 7) // 8 + pad - 1) // pad * pad
            rows = [0] * 16
            for y in range(ascent + descent):
                line = bits[offsets[index] + y * stride:offsets[index] + (y + 1) * stride]
                for x in range(right - left):
                    byte = line[x // 8]
                    bit = (byte >> (7 - x % 8)) & 1 if msb_first else (byte >> (x % 8)) & 1
                    cx, cy = left + x, font_ascent - ascent + y
                    if bit and 0 <= cx < cell and 0 <= cy < 16:
                        rows[cy] |= (1 << (cell - 1)) >> cx
            glyphs[code] = (wide, rows)
    return glyphs
