"""A tiny anti-aliased rasteriser for the installer's artwork.

Shapes are signed distance functions (negative inside); a pixel is covered by
the part of a one-pixel-wide ramp around the edge that lies inside, which gives
clean anti-aliased edges without supersampling. Only the standard library is
used, so the artwork can be regenerated on any machine with Python 3.
"""

import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ramp(stops, t):
    """Colour at t (0..1) along a list of (position, colour) stops."""
    t = clamp(t)
    for i in range(1, len(stops)):
        p0, c0 = stops[i - 1]
        p1, c1 = stops[i]
        if t <= p1:
            return mix(c0, c1, 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
    return stops[-1][1]


def tcolor(value):
    """A Windows colour value (0x00BBGGRR) as an RGB tuple."""
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


# ---- signed distance functions -------------------------------------------

def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else clamp(((px - ax) * dx + (py - ay) * dy) / l2)
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * m


def box(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - r
    return f


def strokes(lines, half_width):
    """Round-capped strokes: a list of polylines, each a list of points."""
    segs = []
    for pts in lines:
        if len(pts) == 1:
            segs.append((pts[0][0], pts[0][1], pts[0][0], pts[0][1]))
        for i in range(1, len(pts)):
            segs.append((pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]))

    def f(x, y):
        return min(seg_dist(x, y, *s) for s in segs) - half_width
    return f


def polygon(pts):
    n = len(pts)

    def f(x, y):
        d = min(seg_dist(x, y, *pts[i - 1], *pts[i]) for i in range(n))
        inside = False
        for i in range(n):
            (ax, ay), (bx, by) = pts[i - 1], pts[i]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def offset(f, d):
    return lambda x, y: f(x, y) - d


# ---- curves for stroke paths -----------------------------------------------

def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points on an elliptic arc, angles in degrees, y axis pointing up."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def bezier(p0, p1, p2, p3, n=20):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


# ---- images -------------------------------------------------------------------

class Image:
    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[list(colour) for _ in range(w)] for _ in range(h)]
        self.cover = [[0.0] * w for _ in range(h)]

    def fill(self, colour_at):
        """Paint every pixel with colour_at(x, y) (pixel centres)."""
        for y in range(self.h):
            for x in range(self.w):
                self.px[y][x] = list(colour_at(x + 0.5, y + 0.5))

    def blend(self, x, y, colour, a):
        if a <= 0:
            return
        p = self.px[y][x]
        for i in range(3):
            p[i] += (colour[i] - p[i]) * a
        c = self.cover[y][x]
        self.cover[y][x] = c + (1 - c) * a

    def shape(self, sdf, colour, bbox=None, alpha=1.0, feather=1.0):
        """Fill a shape; colour is an RGB tuple or a function of (x, y).

        feather > 1 widens the edge ramp for glows and soft shadows."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        fixed = not callable(colour)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                cov = clamp(0.5 - sdf(cx, cy) / feather)
                if cov > 0:
                    self.blend(x, y, colour if fixed else colour(cx, cy), cov * alpha)

    def keyed(self, key, threshold=0.04):
        """Pixels that no shape touched become the transparent key colour."""
        for y in range(self.h):
            for x in range(self.w):
                if self.cover[y][x] < threshold:
                    self.px[y][x] = list(key)
                elif tuple(round(v) for v in self.px[y][x]) == tuple(key):
                    self.px[y][x][2] -= 1   # never confuse a painted pixel with the key

    def rows(self):
        for row in self.px:
            yield [tuple(int(round(clamp(v, 0, 255))) for v in p) for p in row]


def write_bmp(img, path):
    """An uncompressed 24-bit Windows bitmap, rows bottom-up, padded to 4 bytes."""
    stride = (img.w * 3 + 3) & ~3
    data = bytearray()
    rows = list(img.rows())
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_png(img, path):
    raw = bytearray()
    for row in img.rows():
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", img.w, img.h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
