#!/usr/bin/python3
"""Writes cut.emf: a 288 x 288 unit picture on a 2540 x 2540 (0.01 mm) frame, reference device
2880 pixels on 254 mm, with three strokes, each a CREATEPEN, a SELECTOBJECT and a POLYLINE16:
RGB(249, 250, 250) width 1, RGB(250, 249, 250) width 2, RGB(250, 250, 250) width 2.
Run from this folder: /usr/bin/python3 make_cut_emf.py"""
import struct

PENS = [((249, 250, 250), 1, [(0, 0), (100, 0), (100, 50), (0, 50)]),
        ((250, 249, 250), 2, [(10, 10), (60, 10), (60, 40)]),
        ((250, 250, 250), 2, [(0, 100), (200, 100)])]


def record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def main():
    body = b""
    for handle, ((r, g, b), width, points) in enumerate(PENS, start=1):
        body += record(38, struct.pack("<IIiiI", handle, 0, width, 0, r | g << 8 | b << 16))
        body += record(37, struct.pack("<I", handle))
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        body += record(87, struct.pack("<iiiiI", min(xs), min(ys), max(xs), max(ys), len(points)) +
                       b"".join(struct.pack("<hh", x, y) for x, y in points))
    eof = record(14, struct.pack("<III", 0, 16, 20))
    records = 1 + 3 * len(PENS) + 1
    size = 88 + len(body) + len(eof)
    header = record(1, struct.pack("<iiii", 0, 0, 288, 288) + struct.pack("<iiii", 0, 0, 2540, 2540) +
                    struct.pack("<IIIIHHIIIii", 0x464D4520, 0x10000, size, records, len(PENS) + 1, 0, 0, 0, 0,
                                2880, 2880) + struct.pack("<ii", 254, 254))
    data = header + body + eof
    assert len(header) == 88 and len(data) == 348, len(data)
    with open("cut.emf", "wb") as f:
        f.write(data)


main()
