"""Draws the pictures of the help document into medium/help/.

kelvaro.gif   the animated title picture (a planet with a circling moon)
pfeil.gif     the small arrow in front of the "back to contents" links
karte.bmp     the first map of Karten.dat, tile by tile
landschaft.jpg  a landscape of the planet (needs cjpeg, libjpeg-turbo-progs)

Run from the project folder: python3 medium/make_help_pictures.py
The pictures are committed; the build only copies them.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "resources"))
import raster  # noqa: E402

OUT = os.path.join(HERE, "help")

# ---- GIF writing ------------------------------------------------------------

# A fixed palette: the 6x6x6 colour cube, then greys; the last entry is the
# transparent one, so every frame shares one global table.
CUBE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
GREYS = [(v, v, v) for v in range(8, 256, 12)][:39]
PALETTE = CUBE + GREYS + [(255, 0, 255)]
PALETTE += [(0, 0, 0)] * (256 - len(PALETTE))
TRANSPARENT = 255


def nearest(rgb, cache={}):
    key = tuple(rgb)
    if key not in cache:
        best, best_d = 0, None
        for i, p in enumerate(PALETTE[:TRANSPARENT]):
            d = sum((a - b) ** 2 for a, b in zip(p, key))
            if best_d is None or d < best_d:
                best, best_d = i, d
        cache[key] = best
    return cache[key]


def lzw(indices, min_size=8):
    """GIF's variable-width LZW, starting each run with a clear code."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    size, nxt = min_size + 1, end + 1
    emit(clear, size)
    run = ()
    for v in indices:
        cand = run + (v,)
        if cand in table:
            run = cand
            continue
        emit(table[run], size)
        if nxt < 4096:
            table[cand] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            size, nxt = min_size + 1, end + 1
        run = (v,)
    if run:
        emit(table[run], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        out += bytes((len(part),)) + part
    return bytes(out) + b"\0"


def write_gif(path, w, h, frames, delay_cs=0, loop=True):
    """frames: lists of rows of palette indices."""
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0))
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    if len(frames) > 1 and loop:
        data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for rows in frames:
        # Disposal 2 (back to the background) so the moon leaves no trail.
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", (2 << 2) | 1, delay_cs, TRANSPARENT, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        data += b"\x08" + sub_blocks(lzw([v for row in rows for v in row]))
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


def indexed(img):
    rows = []
    for y, row in enumerate(img.rows()):
        rows.append([TRANSPARENT if img.cover[y][x] < 0.5 else nearest(p) for x, p in enumerate(row)])
    return rows


# ---- the pictures -------------------------------------------------------------

def planet_frame(w, h, angle):
    img = raster.Image(w, h)
    cx, cy, r = w / 2, h / 2, 22
    ocean = lambda x, y: raster.ramp([(0.0, (120, 200, 255)), (1.0, (10, 50, 140))],
                                     math.hypot(x - cx + 8, y - cy + 8) / (2 * r))
    img.shape(raster.circle(cx, cy, r), ocean)
    land = raster.union(raster.ellipse(cx - 6, cy - 4, 9, 6), raster.ellipse(cx + 8, cy + 8, 7, 4))
    img.shape(raster.intersect(land, raster.circle(cx, cy, r - 1)), (60, 150, 60))
    mx, my = cx + 38 * math.cos(angle), cy + 14 * math.sin(angle)
    moon = raster.circle(mx, my, 6)
    behind = math.sin(angle) < 0
    if behind:
        moon = raster.subtract(moon, raster.circle(cx, cy, r + 1))
    img.shape(moon, (230, 220, 190))
    return indexed(img)


def arrow():
    img = raster.Image(16, 16)
    img.shape(raster.polygon([(8, 1), (15, 9), (10.5, 9), (10.5, 15), (5.5, 15), (5.5, 9), (1, 9)]), (0, 102, 204))
    return indexed(img)


TILE_COLOURS = {"~": (40, 90, 200), "#": (110, 100, 90), "^": (150, 120, 70), "*": (240, 200, 40), ".": (120, 180, 90)}


def map_picture():
    lines = []
    with open(os.path.join(HERE, "game", "Karten.dat"), encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("[Karte 02]"):
                break
            if line and not line.startswith("["):
                lines.append(line)
    s = 6
    img = raster.Image(len(lines[0]) * s, len(lines) * s)
    for ty, line in enumerate(lines):
        for tx, ch in enumerate(line):
            colour = TILE_COLOURS.get(ch, (0, 0, 0))
            for y in range(ty * s, ty * s + s):
                for x in range(tx * s, tx * s + s):
                    edge = x % s == s - 1 or y % s == s - 1
                    img.px[y][x] = [c * 0.8 if edge else c for c in colour]
    return img


def landscape(w, h):
    img = raster.Image(w, h)
    sky = lambda x, y: raster.ramp([(0.0, (250, 170, 110)), (0.6, (120, 150, 220)), (1.0, (40, 60, 140))], 1 - y / h)
    img.fill(sky)
    img.shape(raster.circle(w * 0.78, h * 0.28, 14), (255, 240, 200), feather=3.0)
    for depth, colour in ((0.55, (90, 80, 120)), (0.7, (70, 100, 80)), (0.85, (50, 80, 50))):
        pts = [(0, h)]
        for i in range(0, w + 8, 8):
            pts.append((i, h * depth - 18 * math.sin(i * 0.05 + depth * 9) - 9 * math.sin(i * 0.13 + depth)))
        pts.append((w, h))
        img.shape(raster.polygon(pts), colour)
    return img


def write_jpeg(img, path):
    with tempfile.NamedTemporaryFile(suffix=".ppm", delete=False) as f:
        f.write(b"P6 %d %d 255\n" % (img.w, img.h))
        for row in img.rows():
            f.write(bytes(v for p in row for v in p))
        ppm = f.name
    try:
        with open(path, "wb") as out:
            subprocess.run(["cjpeg", "-quality", "85", ppm], stdout=out, check=True)
    finally:
        os.unlink(ppm)


def main():
    os.makedirs(OUT, exist_ok=True)
    frames = [planet_frame(100, 56, 2 * math.pi * i / 8) for i in range(8)]
    write_gif(os.path.join(OUT, "kelvaro.gif"), 100, 56, frames, delay_cs=15)
    write_gif(os.path.join(OUT, "pfeil.gif"), 16, 16, [arrow()])
    raster.write_bmp(map_picture(), os.path.join(OUT, "karte.bmp"))
    write_jpeg(landscape(240, 140), os.path.join(OUT, "landschaft.jpg"))


if __name__ == "__main__":
    main()
