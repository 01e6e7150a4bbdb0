#!/usr/bin/python3
# Prints what TrueType files say of themselves, read with fontTools, for comparison with what the
# font engine and the text objects make of them.
#   glyph_metrics.py FONT CODEPOINT...
# First line: usWinAscent usWinDescent xAvgCharWidth.
# Then per character: contours yMin yMax advance leftBearing rightBearing (font units).
#   glyph_metrics.py --faces FONT...
# One line per file: ulCodePageRange1 xAvgCharWidth usWinAscent+usWinDescent, then the Windows
# family name (name id 1, US English); "-" for the OS/2 values of a file without that table.
import sys

from fontTools.ttLib import TTFont


def faces(paths):
    for path in paths:
        font = TTFont(path, fontNumber=0, lazy=True)
        family = font["name"].getName(1, 3, 1, 0x409) or font["name"].getName(1, 3, 0, 0x409)
        if "OS/2" in font:
            os2 = font["OS/2"]
            print(os2.ulCodePageRange1, os2.xAvgCharWidth, os2.usWinAscent + os2.usWinDescent, family)
        else:
            print("- - -", family)


def glyphs(path, codepoints):
    font = TTFont(path)
    os2 = font["OS/2"]
    glyf = font["glyf"]
    cmap = font.getBestCmap()
    print(os2.usWinAscent, os2.usWinDescent, os2.xAvgCharWidth)
    for arg in codepoints:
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


if sys.argv[1] == "--faces":
    faces(sys.argv[2:])
else:
    glyphs(sys.argv[1], sys.argv[2:])
