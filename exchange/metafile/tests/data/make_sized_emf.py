#!/usr/bin/python3
"""Writes a picture of the given frame with one stroke of the solid cut-line pen, on the reference
device of cut.emf (288 units an inch): a POLYLINE16 through (0, 0), (2, 0) and (2, 1) inches from
the top-left corner.
Usage: /usr/bin/python3 make_sized_emf.py OUT WIDTH_MM HEIGHT_MM"""
import struct
import sys

from emf_writer import picture, poly16, record, rgb

UNITS_PER_MM = 288 / 25.4


def main():
    out, width, height = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    body = record(38, struct.pack("<IIiiI", 1, 0, 1, 0, rgb(249, 250, 250)))
    body += record(37, struct.pack("<I", 1))
    body += poly16(87, [(0, 0), (576, 0), (576, 288)])
    bounds = (0, 0, round(width * UNITS_PER_MM), round(height * UNITS_PER_MM))
    data = picture(body, bounds, (0, 0, round(width * 100), round(height * 100)), 2)
    with open(out, "wb") as f:
        f.write(data)


main()
