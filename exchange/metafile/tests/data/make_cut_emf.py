#!/usr/bin/python3
"""Writes cut.emf: a 288 x 288 unit picture on a 2540 x 2540 (0.01 mm) frame, reference device
2880 pixels on 254 mm, with three strokes, each a CREATEPEN, a SELECTOBJECT and a POLYLINE16:
RGB(249, 250, 250) width 1, RGB(250, 249, 250) width 2, RGB(250, 250, 250) width 2.
Run from this folder: /usr/bin/python3 make_cut_emf.py"""
import struct

from emf_writer import picture, poly16, record, rgb

PENS = [((249, 250, 250), 1, [(0, 0), (100, 0), (100, 50), (0, 50)]),
        ((250, 249, 250), 2, [(10, 10), (60, 10), (60, 40)]),
        ((250, 250, 250), 2, [(0, 100), (200, 100)])]


def main():
    body = b""
    for handle, ((r, g, b), width, points) in enumerate(PENS, start=1):
        body += record(38, struct.pack("<IIiiI", handle, 0, width, 0, rgb(r, g, b)))
        body += record(37, struct.pack("<I", handle))
        body += poly16(87, points)
    data = picture(body, (0, 0, 288, 288), (0, 0, 2540, 2540), len(PENS) + 1)
    assert len(data) == 348, len(data)
    with open("cut.emf", "wb") as f:
        f.write(data)


main()
