#!/usr/bin/python3
# Writes the small fonts that the font tests open: contours that start off the curve, a face
# without an OS/2 table, a face with cubic (CFF) outlines and a Japanese face. Needs
# python3-fonttools.
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates
from fontTools.ttLib.tables import ttProgram

ON, OFF = 1, 0


def glyph(contours):
    g = Glyph()
    points = [p for contour in contours for p in contour]
    g.coordinates = GlyphCoordinates([(x, y) for x, y, _ in points])
    g.flags = bytearray(flag for _, _, flag in points)
    ends, n = [], 0
    for contour in contours:
        n += len(contour)
        ends.append(n - 1)
    g.endPtsOfContours = ends
    g.numberOfContours = len(contours)
    g.program = ttProgram.Program()
    g.program.fromBytecode(b"")
    return g


def truetype(path, with_os2=True):
    fb = FontBuilder(1000, isTTF=True)
    order = [".notdef", "b", "c", "d"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord("b"): "b", ord("c"): "c", ord("d"): "d"})
    square = [(100, 0, ON), (100, 500, ON), (400, 500, ON), (400, 0, ON)]
    fb.setupGlyf({
        ".notdef": glyph([square]),
        # Only off-curve points: the start is implied between the last and the first.
        "b": glyph([[(0, 100, OFF), (100, 200, OFF), (200, 100, OFF), (100, 0, OFF)]]),
        # A lone point draws nothing.
        "c": glyph([[(250, 250, ON)], square]),
        # Starts off the curve and ends on it: the polygon starts at the last point.
        "d": glyph([[(100, 200, OFF), (200, 0, ON), (300, 0, ON), (300, 100, OFF), (0, 0, ON)]]),
    })
    # The left side bearing fixes the origin; it agrees with the points as drawn.
    glyf = fb.font["glyf"]
    for name in order:
        glyf[name].recalcBounds(glyf)
    fb.setupHorizontalMetrics({name: (500, glyf[name].xMin) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Fixture Contours", "styleName": "Regular"})
    fb.setupOS2(usWinAscent=800, usWinDescent=200, xAvgCharWidth=500)
    fb.setupPost()
    if not with_os2:
        del fb.font["OS/2"]
    fb.save(path)


def cff(path):
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder([".notdef", "o"])
    fb.setupCharacterMap({ord("o"): "o"})
    pen = T2CharStringPen(500, None)
    pen.moveTo((100, 0))
    pen.curveTo((100, 300), (400, 300), (400, 0))
    pen.closePath()
    charString = pen.getCharString()
    fb.setupCFF("FixtureCubic", {"FullName": "Fixture Cubic"}, {".notdef": charString, "o": charString}, {})
    fb.setupHorizontalMetrics({".notdef": (500, 100), "o": (500, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Fixture Cubic", "styleName": "Regular"})
    fb.setupOS2(usWinAscent=800, usWinDescent=200, xAvgCharWidth=500)
    fb.setupPost()
    fb.save(path)


def kanji(path):
    """A face of the Japanese code page (bit 17) beside the Western one, with glyphs wider than
    high so that a quarter turn shows."""
    fb = FontBuilder(1000, isTTF=True)
    order = [".notdef", "A", "a-hira", "nichi"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord("A"): "A", 0x3042: "a-hira", 0x65E5: "nichi"})
    fb.setupGlyf({
        ".notdef": glyph([[(100, 0, ON), (100, 500, ON), (400, 500, ON), (400, 0, ON)]]),
        "A": glyph([[(50, 0, ON), (250, 700, ON), (450, 0, ON)]]),
        "a-hira": glyph([[(100, -50, ON), (100, 250, ON), (850, 250, ON), (850, -50, ON)]]),
        "nichi": glyph([[(200, 0, ON), (200, 800, ON), (700, 800, ON), (700, 0, ON)],
                        [(300, 100, ON), (600, 100, ON), (600, 700, ON), (300, 700, ON)]]),
    })
    glyf = fb.font["glyf"]
    for name in order:
        glyf[name].recalcBounds(glyf)
    widths = {".notdef": 500, "A": 500, "a-hira": 1000, "nichi": 1000}
    fb.setupHorizontalMetrics({name: (widths[name], glyf[name].xMin) for name in order})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    fb.setupNameTable({"familyName": "Fixture Kanji", "styleName": "Regular"})
    fb.setupOS2(usWinAscent=880, usWinDescent=120, xAvgCharWidth=750, ulCodePageRange1=(1 << 0) | (1 << 17))
    fb.setupPost()
    fb.save(path)


truetype("contours.ttf")
truetype("no-os2.ttf", with_os2=False)
cff("cubic.otf")
kanji("kanji.ttf")
