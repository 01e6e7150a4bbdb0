#!/usr/bin/python3
"""Writes figures.emf, a picture of what peer files seldom hold: an anisotropic mapping (window
1000 x 750 on the 288 x 216 pixel frame), a filled triangle with a wide pen, a rectangle turned by
a world transform inside SAVEDC/RESTOREDC -1, an ellipse cut by a clip rectangle, a Bezier path
stroked, and a 24-bit bottom-up bitmap. Reference device 2880 pixels on 254 mm.
Run from this folder: /usr/bin/python3 make_figures_emf.py"""
import math
import struct

from emf_writer import ints, picture, poly16, record, rgb


def bitmap():
    # 4 x 4 squares of red and yellow, 25 pixels each, rows bottom-up, three bytes a pixel; the
    # destination is 100 device pixels square, so that no renderer smooths it.
    rows = b""
    for y in range(100):
        for x in range(100):
            rows += bytes((0, 0, 255)) if (x // 25 + y // 25) % 2 else bytes((0, 255, 255))
    info = struct.pack("<IiiHHIIiiII", 40, 100, 100, 1, 24, 0, len(rows), 0, 0, 0, 0)
    fixed = ints(0, 0, 0, 0, 700, 450, 0, 0, 100, 100) + struct.pack("<IIIIII", 80, 40, 120, len(rows), 0,
                                                                   0x00CC0020) + ints(250, 250)
    return record(81, fixed + info + rows)


def main():
    angle = math.radians(30)
    cos, sin = math.cos(angle), math.sin(angle)
    body = b"".join([
        record(17, ints(8)),                        # MM_ANISOTROPIC
        record(9, ints(1000, 750)), record(11, ints(288, 216)),
        record(39, ints(1, 0) + struct.pack("<I", rgb(51, 102, 204)) + ints(0)),
        record(38, ints(2, 0, 12, 0) + struct.pack("<I", 0)),
        record(37, ints(1)), record(37, ints(2)),
        poly16(86, [(50, 50), (450, 50), (250, 400)]),
        record(33, b""),
        record(35, struct.pack("<6f", cos, sin, -sin, cos, 650, 80)),
        record(39, ints(3, 0) + struct.pack("<I", rgb(204, 51, 51)) + ints(0)),
        record(37, ints(3)), record(37, struct.pack("<I", 0x80000008)),  # NULL_PEN
        record(43, ints(0, 0, 250, 120)),
        record(34, ints(-1)),
        record(30, ints(50, 450, 250, 700)),
        record(39, ints(4, 0) + struct.pack("<I", rgb(0, 170, 0)) + ints(0)),
        record(37, ints(4)),
        record(42, ints(50, 450, 450, 700)),
        record(75, ints(0, 5)),                      # RGN_COPY without a region: no clip
        record(38, ints(5, 0, 20, 0) + struct.pack("<I", rgb(170, 0, 170))),
        record(37, ints(5)),
        record(59, b""), record(27, ints(500, 650)),
        poly16(88, [(600, 400), (800, 750), (950, 500)]),
        record(60, b""), record(64, ints(0, 0, 0, 0)),
        bitmap(),
    ])
    data = picture(body, (0, 0, 288, 216), (0, 0, 2540, 1905), 6)
    with open("figures.emf", "wb") as f:
        f.write(data)


main()
