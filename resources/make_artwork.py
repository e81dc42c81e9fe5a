#!/usr/bin/env python3
"""Draws the installer's pictures into resources/BITMAP/.

Run from anywhere: python3 resources/make_artwork.py [--preview DIR]
The pictures are committed; rerun this only to change them. With --preview
every picture is also written as PNG into DIR, for looking at.

Glyphs and other pictures shown transparently have the key colour fuchsia in
their bottom-left pixel, as the controls take that pixel's colour as the one
left out; their edges are smoothed against the panel colour they sit on.
"""

import math
import os
import random
import sys

# Every folder beside this script is embedded into the programs: keep Python's
# byte-code cache out of it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from raster import (Image, arc, bezier, box, circle, clamp, ellipse, intersect, mix, offset,  # noqa: E402
                    polygon, ramp, strokes, subtract, tcolor, union, write_bmp, write_png)
import lettering  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "BITMAP")
KEY = (255, 0, 255)

# The windows' own colours.
PANEL_DARK = tcolor(10907648)    # caption and page panels
PANEL_LIGHT = tcolor(12615680)   # start page and button rows
NAVY = tcolor(4194304)           # text colour of every window
CREAM = tcolor(15400959)         # edit boxes and the help page

# The glyphs' palette: light bodies with a navy outline, a few accents.
BODY = (246, 249, 255)
BODY_SHADE = (196, 214, 236)
GOLD_HI, GOLD, GOLD_LO = (255, 238, 150), (240, 186, 52), (150, 96, 18)
GREEN, GREEN_LO = (92, 214, 96), (24, 120, 40)
RED, RED_LO = (238, 86, 74), (146, 28, 24)


# ---- splash picture ------------------------------------------------------------

def ridge(width, base, rough, seed, steps=7):
    """A mountain ridge as one height per column, by midpoint displacement."""
    rnd = random.Random(seed)
    n = 2 ** steps
    h = [0.0] * (n + 1)
    h[0], h[n] = rnd.uniform(-1, 1), rnd.uniform(-1, 1)
    span, amp = n, 1.0
    while span > 1:
        for i in range(span // 2, n, span):
            h[i] = (h[i - span // 2] + h[i + span // 2]) / 2 + rnd.uniform(-amp, amp)
        span //= 2
        amp *= 0.55
    out = []
    for x in range(width):
        t = x / (width - 1) * n
        i = min(int(t), n - 1)
        v = h[i] + (h[i + 1] - h[i]) * (t - i)
        out.append(base + v * rough)
    return out


def heightfield_sdf(heights):
    def f(x, y):
        col = heights[min(len(heights) - 1, max(0, int(x)))]
        return col - y
    return f


def castle(cx, base):
    """Silhouette of a castle on a hill around (cx, base), and its windows."""
    parts = []
    windows = []

    def tower(x0, x1, top, roof):
        parts.append(box(x0, top, x1, base + 4))
        parts.append(polygon([(x0 - 2, top + 0.5), ((x0 + x1) / 2, top - roof), (x1 + 2, top + 0.5)]))
        parts.append(box((x0 + x1) / 2 - 0.4, top - roof - 6, (x0 + x1) / 2 + 0.6, top - roof))
        parts.append(polygon([((x0 + x1) / 2 + 0.6, top - roof - 6), ((x0 + x1) / 2 + 6, top - roof - 4.5),
                              ((x0 + x1) / 2 + 0.6, top - roof - 3)]))

    def wall(x0, x1, top, merlon=3.0):
        parts.append(box(x0, top, x1, base + 4))
        x = x0
        while x + merlon <= x1 + 0.1:
            parts.append(box(x, top - merlon, x + merlon, top + 0.5))
            x += merlon * 2

    wall(cx - 34, cx + 34, base - 22)
    wall(cx - 14, cx + 14, base - 36, 2.5)
    tower(cx - 44, cx - 32, base - 40, 16)
    tower(cx + 32, cx + 44, base - 36, 14)
    tower(cx - 7, cx + 7, base - 58, 22)
    tower(cx - 24, cx - 16, base - 44, 11)
    windows += [(cx - 1.5, base - 50, cx + 1.5, base - 44), (cx - 39.5, base - 32, cx - 36.5, base - 27),
                (cx + 36.5, base - 28, cx + 39.5, base - 23), (cx - 9, base - 28, cx - 6.5, base - 24),
                (cx + 6.5, base - 28, cx + 9, base - 24)]
    gate = box(cx - 5, base - 12, cx + 5, base + 4, 4.5)
    return union(*parts), windows, gate


def splash():
    w, h = 350, 235
    img = Image(w, h)
    horizon = 150
    sky = [(0.0, (10, 14, 46)), (0.45, (38, 36, 96)), (0.75, (104, 58, 118)), (0.92, (214, 112, 92)),
           (1.0, (250, 176, 110))]
    img.fill(lambda x, y: ramp(sky, y / horizon))

    rnd = random.Random(4762)
    for _ in range(90):
        sx, sy = rnd.uniform(0, w), rnd.uniform(0, horizon * 0.8)
        if math.hypot(sx - 282, sy - 44) < 30:
            continue
        fade = 1 - sy / (horizon * 0.8)
        r = rnd.choice([0.35, 0.45, 0.55, 0.7, 0.9])
        img.shape(circle(sx, sy, r), (255, 250, 230), (sx - 3, sy - 3, sx + 3, sy + 3), alpha=0.35 + 0.65 * fade)
    for sx, sy in [(40, 22), (128, 38), (210, 16), (316, 96), (78, 70)]:
        img.shape(strokes([[(sx - 4, sy), (sx + 4, sy)], [(sx, sy - 4), (sx, sy + 4)]], 0.25),
                  (255, 250, 235), (sx - 5, sy - 5, sx + 5, sy + 5), alpha=0.8)
        img.shape(circle(sx, sy, 1.1), (255, 255, 245), (sx - 3, sy - 3, sx + 3, sy + 3))

    # Moon with a soft halo.
    img.shape(circle(282, 44, 22), (255, 236, 200), (240, 0, 330, 90), alpha=0.25, feather=26)
    img.shape(subtract(circle(282, 44, 17), circle(290, 38, 14)), (255, 244, 214), (260, 22, 304, 66))

    # Far range, near range, castle hill, foreground.
    far = ridge(w, 118, 22, 7)
    img.shape(heightfield_sdf(far), lambda x, y: mix((92, 60, 124), (62, 44, 100), clamp((y - 100) / 60)))
    near = ridge(w, 138, 14, 11)
    img.shape(heightfield_sdf(near), lambda x, y: mix((54, 38, 88), (34, 26, 64), clamp((y - 120) / 50)))
    for i in range(26):
        y = 146 + i
        img.shape(lambda x, yy, y=y: abs(yy - y) - 0.5, (240, 170, 150), (0, y - 1, w, y + 2),
                  alpha=0.10 * (1 - i / 26) * (0.7 + 0.3 * math.sin(i * 0.9)))
    hill = polygon([(60, 240), (60, 168), (110, 150), (150, 140), (175, 137), (200, 140), (240, 150), (290, 168),
                    (290, 240)])
    img.shape(hill, (26, 20, 46))
    body, windows, gate = castle(175, 140)
    img.shape(body, (20, 16, 38), (120, 50, 230, 150))
    img.shape(gate, (56, 30, 30), (160, 120, 190, 150))
    for x0, y0, x1, y1 in windows:
        img.shape(box(x0, y0, x1, y1, 1.2), (255, 196, 96), (x0 - 6, y0 - 6, x1 + 6, y1 + 6), alpha=0.35, feather=5)
        img.shape(box(x0, y0, x1, y1, 1.2), (255, 214, 120), (x0 - 2, y0 - 2, x1 + 2, y1 + 2))
    front = [168 + 10 * math.sin(x / 38.0) + 5 * math.sin(x / 13.0 + 1) for x in range(w)]
    front = [min(f, 162 + abs(x - 175) * 0.1 + 40) if abs(x - 175) > 120 else max(f, 172) for x, f in enumerate(front)]
    img.shape(heightfield_sdf(front), lambda x, y: mix((18, 14, 34), (8, 6, 18), clamp((y - 170) / 60)))

    # The game's name in gold, with a dark outline and a warm glow behind.
    unit, slant, spacing = 3.05, 0.16, 1.9
    lines, width = lettering.layout("Kelvaro_4762", unit, slant, spacing)
    left, base = (w - width) / 2 - 4, 214
    lines = [[(x + left, y + base) for x, y in pts] for pts in lines]
    core = strokes(lines, 0.0)
    bbox = (left - 12, base - 46, left + width + 20, base + 14)
    img.shape(offset(core, 6), (255, 170, 60), bbox, alpha=0.30, feather=9)
    img.shape(offset(core, 2.2 + 1.6), (30, 12, 4), bbox)
    gold = [(0.0, (255, 250, 206)), (0.35, (255, 216, 96)), (0.62, (226, 152, 30)), (1.0, (132, 74, 10))]
    img.shape(offset(core, 2.2), lambda x, y: ramp(gold, (y - (base - 33)) / 40), bbox)
    img.shape(offset(core, 0.55), (255, 252, 228), bbox, alpha=0.45)

    # A thin rule under the name with a small diamond in its middle.
    mid = w / 2
    img.shape(strokes([[(mid - 120, 226), (mid - 8, 226)], [(mid + 8, 226), (mid + 120, 226)]], 0.45),
              (224, 168, 60), (0, 222, w, 230), alpha=0.9)
    img.shape(polygon([(mid, 222), (mid + 5, 226), (mid, 230), (mid - 5, 226)]), (255, 214, 96), (mid - 7, 220, mid + 7, 232))
    return img


# ---- glyphs ---------------------------------------------------------------------------
# Every glyph is drawn in a 24-unit box and scaled to its size in pixels.

def outlined(img, sdf, fill, bbox=None, line=1.0):
    img.shape(offset(sdf, line), NAVY, bbox)
    img.shape(sdf, fill, bbox)


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, clamp((y - y0) / max(1e-6, y1 - y0)))


def draw_glyph(name, size, back):
    img = Image(size, size, back)
    s = size / 24.0

    def P(*pts):
        return [(x * s, y * s) for x, y in pts]

    def line(pts, width, colour):
        lines = [P(*p) for p in pts]
        outlined(img, strokes(lines, width * s / 2), colour, line=max(1.0, s * 0.9))

    if name == "help":
        img.shape(circle(12 * s, 12 * s, 10.5 * s), NAVY)
        img.shape(circle(12 * s, 12 * s, 10.5 * s - max(1, s)), vgrad(BODY, BODY_SHADE, 2 * s, 22 * s))
        q = strokes([P(*arc(12, 9.2, 3.7, 3.5, 175, 395, 16)) + P((12, 13.4), (12, 14.6))], 1.35 * s)
        img.shape(q, NAVY)
        img.shape(circle(12 * s, 18.3 * s, 1.5 * s), NAVY)
    elif name == "minimize":
        outlined(img, box(5 * s, 15 * s, 19 * s, 19 * s, 1.2 * s), vgrad(BODY, BODY_SHADE, 15 * s, 19 * s),
                 line=max(1.0, s * 0.9))
    elif name == "close":
        line([[(6.5, 6.5), (17.5, 17.5)], [(17.5, 6.5), (6.5, 17.5)]], 3.2, BODY)
    elif name == "ok":
        line([[(4.5, 12.5), (9.5, 17.5), (19.5, 6.5)]], 3.4, GREEN)
    elif name == "no":
        line([[(6.5, 6.5), (17.5, 17.5)], [(17.5, 6.5), (6.5, 17.5)]], 3.4, RED)
    elif name == "folder":
        back_tab = polygon(P((2.5, 6), (9, 6), (11, 8.5), (21.5, 8.5), (21.5, 19.5), (2.5, 19.5)))
        outlined(img, back_tab, GOLD_LO, line=max(1.0, s * 0.8))
        front = polygon(P((2.5, 19.5), (5, 11), (22.5, 11), (20, 19.5)))
        outlined(img, front, vgrad(GOLD_HI, GOLD, 11 * s, 19.5 * s), line=max(1.0, s * 0.8))
    elif name == "start":
        tri = polygon(P((7, 4), (20, 12), (7, 20)))
        outlined(img, offset(tri, 1.2 * s), vgrad((150, 240, 140), GREEN_LO, 4 * s, 20 * s), line=max(1.0, s * 0.9))
    elif name == "cancel":
        octagon = polygon(P(*[(12 + 9.5 * math.cos(math.radians(22.5 + 45 * i)),
                               12 + 9.5 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]))
        outlined(img, octagon, vgrad(RED, RED_LO, 3 * s, 21 * s), line=max(1.0, s * 0.9))
        img.shape(strokes([P((8.5, 8.5), (15.5, 15.5)), P((15.5, 8.5), (8.5, 15.5))], 1.2 * s), BODY)
    elif name == "exit":
        door = box(4 * s, 3 * s, 14 * s, 21 * s, 0.8 * s)
        outlined(img, door, vgrad(GOLD_HI, GOLD_LO, 3 * s, 21 * s), line=max(1.0, s * 0.8))
        img.shape(circle(11.5 * s, 12.5 * s, 1.1 * s), NAVY)
        line([[(13, 12), (21, 12)], [(17.5, 8.5), (21, 12), (17.5, 15.5)]], 2.6, BODY)
    elif name == "hints":
        left = polygon(P((12, 6), (3, 4), (3, 19), (12, 21)))
        right = polygon(P((12, 6), (21, 4), (21, 19), (12, 21)))
        outlined(img, union(left, right), vgrad(BODY, BODY_SHADE, 4 * s, 21 * s), line=max(1.0, s * 0.8))
        img.shape(strokes([P((12, 6.5), (12, 20.5))] + [P((5, 8 + 3 * i), (10, 9.2 + 3 * i)) for i in range(3)]
                          + [P((14, 9.2 + 3 * i), (19, 8 + 3 * i)) for i in range(3)], 0.45 * s), NAVY)
    elif name == "pagetop":
        line([[(5, 4.5), (19, 4.5)], [(12, 20), (12, 9)], [(7, 13.5), (12, 8.5), (17, 13.5)]], 2.8, BODY)
    elif name == "contents":
        for i in range(4):
            y = 5.5 + i * 4.4
            line([[(4.5, y), (5, y)]], 2.6, GOLD)
            line([[(9, y), (19.5 - (i % 2) * 3, y)]], 2.2, BODY)
    else:
        raise KeyError(name)
    img.keyed(KEY)
    return img


def caption_icon(kind, back):
    """The 32 x 32 emblem at the left of each caption bar: a gold shield
    carrying the window's sign."""
    size = 32
    img = Image(size, size, back)
    shield = polygon([(5, 3), (27, 3), (27, 14), (24.5, 21.5), (16, 29.5), (7.5, 21.5), (5, 14)])
    img.shape(offset(shield, 1.2), NAVY)
    img.shape(shield, vgrad(GOLD_HI, GOLD_LO, 3, 29))
    img.shape(offset(polygon([(8, 6), (24, 6), (24, 14), (22, 19.8), (16, 25.8), (10, 19.8), (8, 14)]), 0.2),
              vgrad((40, 70, 150), (14, 24, 80), 6, 26))
    if kind == "install":      # the game's initial
        img.shape(strokes([[(13, 9), (13, 21)], [(20, 9), (13.4, 16)], [(15.2, 14.2), (20, 21)]], 1.25), GOLD_HI)
    elif kind == "folder":
        img.shape(polygon([(10.5, 11), (14, 11), (15, 12.5), (21.5, 12.5), (21.5, 19.5), (10.5, 19.5)]), GOLD_HI)
    elif kind == "notice":
        img.shape(strokes([[(16, 9), (16, 16.5)]], 1.4), GOLD_HI)
        img.shape(circle(16, 20.5, 1.5), GOLD_HI)
    elif kind == "help":
        img.shape(strokes([arc(16, 12.3, 3.3, 3.1, 175, 395, 14) + [(16, 15.8), (16, 17)]], 1.3), GOLD_HI)
        img.shape(circle(16, 21, 1.4), GOLD_HI)
    img.keyed(KEY)
    return img


# ---- check pictures, dialog pictures, progress thumb ---------------------------------

def check(ticked):
    img = Image(15, 15, PANEL_LIGHT)
    img.shape(box(0.5, 0.5, 14.5, 14.5, 2.5), NAVY)
    img.shape(box(1.5, 1.5, 13.5, 13.5, 1.6), vgrad((255, 255, 255), CREAM, 1.5, 13.5))
    if ticked:
        img.shape(strokes([[(3.6, 7.6), (6.2, 10.6), (11.4, 3.9)]], 1.15), (20, 130, 44))
    return img


def dialog_tile():
    """A 64 x 64 tile of light parchment blue, seamless in both directions."""
    n = 64
    rnd = random.Random(33)
    waves = [(rnd.randint(1, 4), rnd.randint(1, 4), rnd.uniform(0, 6.3), rnd.uniform(0.5, 1.0)) for _ in range(7)]
    img = Image(n, n)
    light, dark = (236, 244, 252), (214, 228, 244)

    def colour(x, y):
        v = sum(a * math.sin(2 * math.pi * (fx * x + fy * y) / n + p) for fx, fy, p, a in waves)
        v = 0.5 + v / 8.0
        # a faint diamond lattice, eight cells a tile
        d = min(abs(((x + y) % 16) - 8), abs(((x - y) % 16) - 8))
        lattice = 0.06 if d < 0.8 else 0.0
        return mix(light, dark, clamp(v * 0.7 + lattice))
    img.fill(colour)
    return img


def decoration():
    """The ornamental rule of the message dialog, 289 x 33, drawn transparent."""
    w, h = 289, 33
    img = Image(w, h, (224, 236, 250))
    cx, cy = w / 2, h / 2
    for side in (-1, 1):
        def X(d):
            return cx + side * d
        # a line tapering from the gem outwards, a scroll above and below it
        img.shape(polygon([(X(15), cy - 1.7), (X(128), cy - 0.5), (X(128), cy + 0.5), (X(15), cy + 1.7)]), GOLD_LO)
        for sign in (-1, 1):
            scroll = bezier((X(16), cy + sign * 4), (X(34), cy + sign * 13), (X(58), cy + sign * 11), (X(70), cy + sign * 4))
            img.shape(strokes([scroll], 0.75), GOLD_LO, (X(0) if side > 0 else X(80), 0, X(80) if side > 0 else X(0), h))
        img.shape(circle(X(70), cy, 2.4), GOLD)
        img.shape(polygon([(X(100), cy - 3.5), (X(104.5), cy), (X(100), cy + 3.5), (X(95.5), cy)]), GOLD)
        img.shape(circle(X(131), cy, 1.8), GOLD)
    gem = polygon([(cx, cy - 11), (cx + 13, cy), (cx, cy + 11), (cx - 13, cy)])
    img.shape(offset(gem, 1.2), GOLD_LO, (cx - 16, 0, cx + 16, h))
    img.shape(gem, vgrad((120, 170, 255), (20, 50, 150), cy - 11, cy + 11), (cx - 16, 0, cx + 16, h))
    img.shape(polygon([(cx, cy - 8), (cx + 5, cy - 2), (cx, cy - 1), (cx - 5, cy - 2)]), (220, 236, 255),
              (cx - 8, 0, cx + 8, h), alpha=0.7)
    img.keyed(KEY)
    return img


def progress_thumb():
    """The thumb of the overall progress bar: a 24 x 32 gold gem."""
    img = Image(24, 32, PANEL_LIGHT)
    gem = box(3, 3, 21, 29, 4)
    img.shape(offset(gem, 1.2), NAVY)
    img.shape(gem, vgrad(GOLD_HI, GOLD_LO, 3, 29))
    img.shape(box(5.5, 5, 18.5, 12, 3), (255, 250, 220), alpha=0.55)
    img.shape(strokes([[(8, 16 + 3 * i), (16, 16 + 3 * i)] for i in range(3)], 0.6), GOLD_LO)
    img.keyed(KEY)
    return img


def pictures():
    tile_colour = (226, 237, 249)
    out = {"SPLASH": splash(),
           "CHECKTRUE": check(True), "CHECKFALSE": check(False),
           "DIALOGTILE": dialog_tile(), "DIALOGDECOR": decoration(),
           "PROGRESSTHUMB": progress_thumb()}
    for kind in ("install", "folder", "notice", "help"):
        out["CAPTION_" + kind.upper()] = caption_icon(kind, PANEL_DARK)
    # Buttons on the caption panels: 24 pixels beside the caption, 16 above a caption.
    for name in ("help", "minimize", "close", "ok"):
        out["BTN_" + name.upper()] = draw_glyph(name, 24, PANEL_DARK)
    for name in ("pagetop", "contents"):
        out["BTN_" + name.upper()] = draw_glyph(name, 16, PANEL_DARK)
    # Captioned buttons of the installer's pages.
    for name in ("folder", "start", "cancel", "exit", "hints"):
        out["BTN_" + name.upper()] = draw_glyph(name, 16, PANEL_LIGHT)
    out["BTN_DONE"] = draw_glyph("ok", 16, PANEL_LIGHT)
    # The message dialog's buttons lie on its tiled background.
    out["DLG_OK"] = draw_glyph("ok", 24, tile_colour)
    out["DLG_YES"] = draw_glyph("ok", 24, tile_colour)
    out["DLG_NO"] = draw_glyph("no", 24, tile_colour)
    return out


def main(argv):
    preview = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    os.makedirs(OUT, exist_ok=True)
    for name, img in pictures().items():
        write_bmp(img, os.path.join(OUT, name + ".bmp"))
        if preview:
            os.makedirs(preview, exist_ok=True)
            write_png(img, os.path.join(preview, name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1:])
