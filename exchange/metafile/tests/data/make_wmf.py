#!/usr/bin/python3
"""Writes the Windows metafiles of the converter tests with Python's struct.
placeable.wmf: 1440 units per inch, box 0..2880 x 0..1440; a pen of RGB(250, 249, 250) 5 wide
and a polyline, a brush, the pen deleted and its slot taken again by a pen and a polygon, an
escape, a poly-polygon of two figures. plain.wmf: no placeable header, one pen and a polyline.
text.wmf: a font, two texts and a bitmap (see text_and_bitmap). cut.wmf: 288 units per inch on
2 x 2 inches, strokes in the first two cut-line pens (1 and 2 wide) and one in black.
Run from this folder: /usr/bin/python3 make_wmf.py"""
import struct


def rec(function, *words, raw=b""):
    body = struct.pack(f"<{len(words)}h", *words) + raw
    assert len(body) % 2 == 0
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def colour(r, g, b):
    return struct.pack("<I", r | g << 8 | b << 16)


def pen(style, width, rgb):
    return rec(0x02FA, style, width, 0, raw=colour(*rgb))


def poly(function, points):
    return rec(function, len(points), *[v for p in points for v in p])


def metafile(records, objects):
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    size_words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, size_words, objects, 16, 0)
    return header + body


def placeable(left, top, right, bottom, inch):
    words = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", words):
        checksum ^= w
    return words + struct.pack("<H", checksum)


def main():
    records = [
        pen(0, 5, (250, 249, 250)),
        rec(0x012D, 0),                                   # select slot 0
        poly(0x0325, [(0, 0), (1440, 0), (1440, 720)]),
        rec(0x02FC, 0, raw=colour(1, 2, 3) + struct.pack("<H", 0)),  # brush in slot 1
        rec(0x01F0, 0),                                   # delete the pen
        pen(0, 5, (249, 250, 250)),                       # slot 0 again
        rec(0x012D, 0),
        poly(0x0324, [(0, 0), (100, 0), (100, 100)]),
        rec(0x0626, 15, 4, raw=b"abcd"),                  # an escape, passed over
        rec(0x0538, 2, 3, 4, *[0, 0, 10, 0, 10, 10], *[20, 20, 30, 20, 30, 30, 20, 30]),
    ]
    with open("placeable.wmf", "wb") as f:
        f.write(placeable(0, 0, 2880, 1440, 1440) + metafile(records, 2))
    with open("plain.wmf", "wb") as f:
        f.write(metafile([pen(0, 1, (0, 0, 0)), rec(0x012D, 0), poly(0x0325, [(0, 0), (500, 250)])], 1))
    cut = []
    for rgb, width, points in [((249, 250, 250), 1, [(0, 0), (288, 0), (288, 144), (0, 144)]),
                               ((250, 249, 250), 2, [(20, 200), (500, 200), (500, 400)]),
                               ((0, 0, 0), 2, [(0, 500), (576, 500)])]:
        cut += [pen(0, width, rgb), rec(0x012D, 0), poly(0x0325, points), rec(0x01F0, 0)]
    with open("cut.wmf", "wb") as f:
        f.write(placeable(0, 0, 576, 576, 288) + metafile(cut, 1))


main()


def text_and_bitmap():
    """text.wmf: a font of character set 0 named "Arial", a TEXTOUT of "Hi" and an EXTTEXTOUT of
    "\xe9t\xe9" (Windows-1252) with advances 10, 11, 12, and a DIBSTRETCHBLT of a 2 x 1 24-bit
    bitmap."""
    face = b"Arial".ljust(32, b"\0")
    font = rec(0x02FB, -24, 0, 0, 0, 400, raw=bytes([0, 0, 0, 0, 0, 0, 0, 0]) + face)
    textout = rec(0x0521, 2, raw=b"Hi" + struct.pack("<hh", 30, 20))
    ext = rec(0x0A32, 50, 40, 3, 0, raw=b"\xe9t\xe9\0" + struct.pack("<hhh", 10, 11, 12))
    dib = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0) + bytes([0, 0, 255, 0, 255, 0, 0, 0])
    blt = rec(0x0B41, 0x0020, 0x00CC, 1, 2, 0, 0, 10, 20, 5, 6, raw=dib)  # SRCCOPY
    with open("text.wmf", "wb") as f:
        f.write(metafile([font, rec(0x012D, 0), textout, ext, blt], 1))


text_and_bitmap()
