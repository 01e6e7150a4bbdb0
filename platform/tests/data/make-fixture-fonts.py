#!/usr/bin/python3
# Writes the small fonts that the font tests open: contours that start off the curve, a face
# without an OS/2 table and a face with cubic (CFF) outlines. Needs python3-fonttools.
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


truetype("contours.ttf")
truetype("no-os2.ttf", with_os2=False)
cff("cubic.otf")
