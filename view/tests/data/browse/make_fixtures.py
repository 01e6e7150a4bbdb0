#!/usr/bin/python3
"""Writes the drawing-exchange fixtures of the thumbnail tests with ezdxf, then edits in the page's
extents and limits, which ezdxf resets when it saves.
Run from this folder: /usr/bin/python3 make_fixtures.py"""
import re
import ezdxf


def save(doc, name, extmin, extmax, limmin=(0, 0), limmax=(0, 0)):
    doc.saveas(name)
    with open(name, newline="") as f:
        text = f.read()
    for variable, (x, y) in (("$EXTMIN", extmin), ("$EXTMAX", extmax), ("$LIMMIN", limmin), ("$LIMMAX", limmax)):
        pattern = r"(  9\n%s\n 10\n)[^\n]*\n( 20\n)[^\n]*\n" % re.escape(variable)
        text, count = re.subn(pattern, r"\g<1>%r\n\g<2>%r\n" % (float(x), float(y)), text)
        assert count == 1, variable
    with open(name, "w", newline="") as f:
        f.write(text)


# Twice as wide as high; a small circle near the top-left keeps the middle row and column white.
wide = ezdxf.new("R2000")
wide.modelspace().add_circle((20, 80), 8)
save(wide, "wide.dxf", (0, 0), (200, 100))

# A drawing of no width: one upright line on the y axis.
line = ezdxf.new("R2000")
line.modelspace().add_line((0, 0), (0, 50))
save(line, "line.dxf", (0, 0), (0, 50))

# A drawing of no extent at all: a line that starts where it ends, below the origin; neither the
# extents nor the limits measure anything, so the reader measures the object.
point = ezdxf.new("R2000")
point.modelspace().add_line((-5, -5), (-5, -5))
save(point, "point.dxf", (1e20, 1e20), (-1e20, -1e20))

# Nothing a drawing object is made from.
empty = ezdxf.new("R2000")
empty.modelspace().add_text("only a text")
save(empty, "empty.dxf", (0, 0), (100, 100))
