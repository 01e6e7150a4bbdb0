#!/usr/bin/python3
"""Writes pathclip.emf, a picture of Bezier paths, as clips and as figures: a lens of two curves
made the clip inside a clip rectangle (RGN_AND), a clip rectangle alone, an arch of curves that
replaces the clip (RGN_COPY), each filling the whole picture within it, and a closed Bezier path
filled and stroked with a wide pen. The mapping is the reference device's own: 288 x 216 pixels on
the frame, 2880 pixels on 254 mm. Inkscape renders all of it faithfully, which it does not for
clip regions or figures of typed points.
Run from this folder: /usr/bin/python3 make_pathclip_emf.py"""
import struct

from emf_writer import ints, picture, poly16, record, rgb

NULL_PEN = 0x80000008
RGN_AND, RGN_COPY = 1, 5


def solid_brush(handle, colour):
    return record(39, ints(handle, 0) + struct.pack("<I", colour) + ints(0))


def pen(handle, width, colour):
    return record(38, ints(handle, 0, width, 0) + struct.pack("<I", colour))


def closed_path(start, *curves):
    """BEGINPATH, the start, the curves of three points each, CLOSEFIGURE, ENDPATH."""
    return b"".join([record(59, b""), record(27, ints(*start))] + [poly16(88, c) for c in curves] +
                    [record(61, b""), record(60, b"")])


def fill_all(brush):
    return record(37, ints(brush)) + record(43, ints(0, 0, 289, 217))


def main():
    body = b"".join([
        solid_brush(1, rgb(51, 102, 204)), solid_brush(2, rgb(204, 51, 51)), solid_brush(3, rgb(0, 150, 0)),
        pen(4, 6, rgb(170, 0, 170)), solid_brush(5, rgb(240, 200, 40)),
        record(37, struct.pack("<I", NULL_PEN)),
        # A lens cut by a clip rectangle.
        record(33, b""),
        record(30, ints(10, 10, 90, 100)),
        closed_path((0, 55), [(30, 0), (70, 0), (100, 55)], [(70, 110), (30, 110), (0, 55)]),
        record(67, ints(RGN_AND)),
        fill_all(1),
        record(34, ints(-1)),
        # A clip rectangle alone.
        record(33, b""),
        record(30, ints(100, 10, 140, 60)),
        fill_all(2),
        record(34, ints(-1)),
        # An arch that replaces a clip rectangle it reaches past.
        record(33, b""),
        record(30, ints(150, 10, 190, 60)),
        closed_path((200, 100), [(200, 10), (280, 10), (280, 100)]),
        record(67, ints(RGN_COPY)),
        fill_all(3),
        record(34, ints(-1)),
        # A closed Bezier path, filled and stroked with a wide pen.
        record(37, ints(4)), record(37, ints(5)),
        closed_path((20, 200), [(20, 120), (120, 120), (120, 200)], [(90, 170), (50, 170), (20, 200)]),
        record(63, ints(0, 0, 0, 0)),
    ])
    data = picture(body, (0, 0, 288, 216), (0, 0, 2540, 1905), 6)
    with open("pathclip.emf", "wb") as f:
        f.write(data)


main()
