"""The stroke lettering of the game's name on the splash picture.

Each glyph is a list of polylines in a box whose baseline is y = 0 and whose
capital height is 10 (y pointing up); `advance` is the width the pen moves on.
Only the characters of the title are drawn.
"""

from raster import arc, bezier

X = 6.5  # x-height

GLYPHS = {
    "K": (6.2, [[(0, 0), (0, 10)], [(5.8, 10), (0.2, 3.6)], [(2.1, 5.6), (6.2, 0)]]),
    "e": (5.6, [[(0.1, 3.3), (5.5, 3.3)] + arc(2.8, 3.25, 2.75, 3.25, 0, 318)]),
    "l": (0.6, [[(0.3, 0.8), (0.3, 10.6)]]),
    "v": (5.8, [[(0, X), (2.9, 0), (5.8, X)]]),
    "a": (5.4, [arc(2.6, 3.25, 2.6, 3.25, 0, 360, 36), [(5.3, X), (5.3, 0)]]),
    "r": (4.0, [[(0, 0), (0, X)], bezier((0, 3.9), (0.6, 6.3), (2.2, 6.6), (4.0, 6.3))]),
    "o": (5.6, [arc(2.8, 3.25, 2.8, 3.25, 0, 360, 36)]),
    "_": (6.0, [[(0, -1.6), (6.0, -1.6)]]),
    "4": (6.2, [[(4.4, 0), (4.4, 10), (0, 3.2), (6.2, 3.2)]]),
    "7": (6.0, [[(0, 10), (6.0, 10), (2.0, 0)]]),
    "6": (6.0, [arc(3.0, 3.05, 3.0, 3.05, 0, 360, 36),
                bezier((0.02, 3.3), (0.1, 8.2), (2.0, 10.1), (5.2, 9.9))]),
    "2": (6.0, [bezier((0.3, 7.7), (0.8, 10.6), (5.7, 10.7), (5.7, 7.3))
                + bezier((5.7, 7.3), (5.7, 4.9), (1.2, 3.2), (0, 0))[1:]
                + [(6.0, 0)]]),
}


def layout(text, unit, slant, spacing):
    """Polylines of the text in pixels, with the pen starting at x = 0 on the
    baseline y = 0 (y pointing down) and the total advance."""
    lines = []
    pen = 0.0
    for i, ch in enumerate(text):
        advance, glyph = GLYPHS[ch]
        for pts in glyph:
            lines.append([((pen + gx + slant * gy) * unit, -gy * unit) for gx, gy in pts])
        pen += advance + (spacing if i + 1 < len(text) else 0)
    return lines, pen * unit
