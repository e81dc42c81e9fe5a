#!/usr/bin/env python3
"""Draws the HTML view's pictures and cursors as small pixel art:

  BITMAP/1001.bmp  broken image: a yellow rounded square with an exclamation mark
  BITMAP/1005.bmp  its mask: white on the rounded-off corners
  BITMAP/1002.bmp  pending image: a small globe
  CURSOR/1003.cur  a pointing hand, hot spot (13, 9)
  CURSOR/1006.cur  an I-beam that inverts the screen, hot spot (15, 12)

Run from anywhere; the files are written next to this script. Only the
standard library is used.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of a 4-bit bitmap, in the standard order (R, G, B).
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
KEYS = {"k": 0, "o": 3, "n": 4, "s": 7, "g": 8, "y": 11, "b": 12, ".": 15}

BROKEN = [
    "..gggggggggggg..",
    ".gyyyyyyyyyyyyg.",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyyyyyyyyyyg",
    "gyyyyyyyyyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyyyyyyyyyyg",
    ".gyyyyyyyyyyyyg.",
    "..gggggggggggg..",
]

GLOBE = [
    "gggggggggggggggg",
    "g..............g",
    "g....nnnnn.....g",
    "g...nbbobbn....g",
    "g..nbooobbbn...g",
    "g..nbboobbbn...g",
    "g..nbbbbboon...g",
    "g..nbbbbooon...g",
    "g..nobbbbbbn...g",
    "g...nobbbbnss..g",
    "g....nnnnnss...g",
    "g......ssss....g",
    "g..............g",
    "g..............g",
    "g..............g",
    "gggggggggggggggg",
]


def bmp(width, height, bits, colours, rows):
    """A BMP file of index rows (top row first)."""
    stride = ((width * bits + 31) // 32) * 4
    body = b""
    for row in reversed(rows):
        acc, n, line = 0, 0, bytearray()
        for v in row:
            acc = (acc << bits) | v
            n += bits
            if n == 8:
                line.append(acc)
                acc, n = 0, 0
        if n:
            line.append(acc << (8 - n))
        body += bytes(line) + b"\0" * (stride - len(line))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 0, 0, len(colours), 0)
    return header + info + table + body


def cursor(hot, cells):
    """A 32 x 32 monochrome cursor. Cells maps (x, y) to 'black', 'white' or
    'invert'; the rest is transparent."""
    xor_rows, and_rows = [], []
    for y in range(32):
        xr, ar = [], []
        for x in range(32):
            kind = cells.get((x, y))
            ar.append(0 if kind in ("black", "white") else 1)
            xr.append(1 if kind in ("white", "invert") else 0)
        xor_rows.append(xr)
        and_rows.append(ar)

    def plane(rows):
        out = b""
        for row in reversed(rows):
            out += bytes(int("".join(map(str, row[i:i + 8])), 2) for i in range(0, 32, 8))
        return out

    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    image = info + struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0) + plane(xor_rows) + plane(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def hand():
    filled = set()

    def rect(x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                filled.add((x, y))

    rect(13, 10, 14, 20)  # index finger, up
    rect(16, 15, 17, 20)
    rect(19, 16, 20, 20)
    rect(22, 17, 23, 21)
    rect(13, 20, 23, 26)  # palm
    rect(10, 21, 12, 22)  # thumb
    rect(11, 23, 12, 24)
    rect(15, 27, 22, 29)  # wrist
    cells = {}
    for (x, y) in filled:
        cells[(x, y)] = "white"
    for (x, y) in filled:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (x + dx, y + dy)
            if n not in filled:
                cells[n] = "black"
    return cells


def ibeam():
    cells = {}
    for x in range(12, 19):
        if x != 15:
            cells[(x, 3)] = "invert"
            cells[(x, 21)] = "invert"
    for y in range(4, 21):
        cells[(15, y)] = "invert"
    return cells


def write(rel, data):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    broken = [[KEYS[c] for c in row] for row in BROKEN]
    globe = [[KEYS[c] for c in row] for row in GLOBE]
    mask = [[1 if c == "." else 0 for c in row] for row in BROKEN]
    write("BITMAP/1001.bmp", bmp(16, 16, 4, VGA, broken))
    write("BITMAP/1005.bmp", bmp(16, 16, 1, [(0, 0, 0), (255, 255, 255)], mask))
    write("BITMAP/1002.bmp", bmp(16, 16, 4, VGA, globe))
    write("CURSOR/1003.cur", cursor((13, 9), hand()))
    write("CURSOR/1006.cur", cursor((15, 12), ibeam()))


if __name__ == "__main__":
    main()
