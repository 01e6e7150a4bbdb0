#!/usr/bin/python3
# Prints what a TrueType file says of some characters, read with fontTools, for comparison with
# the outlines the text object builds.
#   glyph_metrics.py FONT CODEPOINT...
# First line: usWinAscent usWinDescent xAvgCharWidth.
# Then per character: contours yMin yMax advance leftBearing rightBearing (font units).
import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
os2 = font["OS/2"]
glyf = font["glyf"]
cmap = font.getBestCmap()
print(os2.usWinAscent, os2.usWinDescent, os2.xAvgCharWidth)
for arg in sys.argv[2:]:
    name = cmap[int(arg, 0)]
    glyph = glyf[name]
    advance, lsb = font["hmtx"][name]
    coords, ends, _ = glyph.getCoordinates(glyf)
    if len(coords) == 0:
        print(0, 0, 0, advance, lsb, advance)
        continue
    xs = [x for x, _ in coords]
    ys = [y for _, y in coords]
    print(len(ends), min(ys), max(ys), advance, min(xs), advance - max(xs))
