#!/usr/bin/python3
"""Writes brushes.emf, a picture of the geometric pens that renderers draw alike: wide pens with
flat, square and round ends, miter, bevel and round joins, and a user-style dashed line. (Hatches and
pattern brushes are left out: renderers scale their tiles with the picture.) Reference pixels map one
to one onto the 400 x 150 pixel frame. Reference device 2880 pixels on 254 mm.
Run from this folder: /usr/bin/python3 make_brushes_emf.py"""
import struct

from emf_writer import ints, picture, poly16, record, rgb

PS_GEOMETRIC = 0x10000
PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT = 0x000, 0x100, 0x200
PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER = 0x0000, 0x1000, 0x2000
PS_USERSTYLE = 7


def ext_pen(handle, style, width, colour, entries=()):
    return record(95, ints(handle, 0, 0, 0, 0) + struct.pack("<IIII", style, width, 0, colour) +
                  ints(0, len(entries), *entries))


def select(handle):
    return record(37, struct.pack("<I", handle))


def main():
    navy = rgb(20, 40, 140)
    body = [record(18, ints(1))]  # TRANSPARENT
    caps = (PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE, PS_ENDCAP_ROUND)
    for i, cap in enumerate(caps):
        body += [ext_pen(1 + i, PS_GEOMETRIC | cap | PS_JOIN_ROUND, 16, navy), select(1 + i),
                 poly16(87, [(40, 30 + 30 * i), (160, 30 + 30 * i)])]
    joins = (PS_JOIN_MITER, PS_JOIN_BEVEL, PS_JOIN_ROUND)
    for i, join in enumerate(joins):
        x = 210 + 60 * i
        body += [ext_pen(4 + i, PS_GEOMETRIC | PS_ENDCAP_FLAT | join, 14, rgb(0, 120, 60)), select(4 + i),
                 poly16(87, [(x, 100), (x + 20, 30), (x + 40, 100)])]
    body += [ext_pen(7, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_USERSTYLE, 6, rgb(120, 0, 120), (24, 12)),
             select(7), poly16(87, [(40, 135), (364, 135)])]
    data = picture(b"".join(body), (0, 0, 399, 149), (0, 0, 3528, 1323), 8)
    with open("brushes.emf", "wb") as f:
        f.write(data)


main()
