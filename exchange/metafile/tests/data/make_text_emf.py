#!/usr/bin/python3
"""Writes text.emf, texts turned and aligned as peer files seldom hold them: each alignment of the
cell to its reference point (left, centre and right; top, baseline and bottom), escapements of a
quarter turn and of 30 degrees, bold and italic faces, and a small cross on each reference point.
The strings carry no advances: Inkscape sets its own. MM_TEXT on the 288 x 216 pixel frame; reference device 2880
pixels on 254 mm.
Run from this folder: /usr/bin/python3 make_text_emf.py"""
import struct

from emf_writer import ints, picture, poly16, record, rgb

TA_LEFT, TA_RIGHT, TA_CENTER = 0, 2, 6
TA_TOP, TA_BOTTOM, TA_BASELINE = 0, 8, 24
FW_NORMAL, FW_BOLD = 400, 700
SWISS = 0x20


def font(handle, height, escapement=0, weight=FW_NORMAL, italic=0, face="Liberation Sans"):
    """EXTCREATEFONTINDIRECTW with the LOGFONT's 92 bytes, padded to the 320 of its panose form."""
    name = face.encode("utf-16-le").ljust(64, b"\0")
    logfont = ints(height, 0, escapement, escapement, weight) + bytes((italic, 0, 0, 0, 0, 0, 0, SWISS)) + name
    return record(82, ints(handle) + logfont.ljust(320, b"\0"))


def text(x, y, string):
    """EXTTEXTOUTW in the compatible graphics mode, its string after the fixed part."""
    units = string.encode("utf-16-le")
    units += b"\0" * (-len(units) % 4)
    fixed = ints(0, 0, -1, -1, 1) + struct.pack("<ff", 1.0, 1.0)
    entry = ints(x, y, len(string), 76, 0, 0, 0, -1, -1, 0)
    return record(84, fixed + entry + units)


def cross(x, y):
    return poly16(87, [(x - 8, y), (x + 8, y)]) + poly16(87, [(x, y - 8), (x, y + 8)])


def written(handle, align, x, y, string, colour=0):
    return b"".join([record(37, ints(handle)), record(22, ints(align)), record(24, ints(colour)),
                     text(x, y, string), cross(x, y)])


def main():
    body = b"".join([
        record(38, ints(9, 0, 3, 0) + struct.pack("<I", rgb(200, 0, 0))), record(37, ints(9)),
        font(1, -20), font(2, -20, weight=FW_BOLD), font(3, -20, italic=1),
        font(4, -18, escapement=900), font(5, -18, escapement=300),
        written(1, TA_LEFT | TA_TOP, 12, 12, "Left top"),
        written(2, TA_CENTER | TA_BASELINE, 200, 30, "Centre", rgb(0, 0, 160)),
        written(3, TA_RIGHT | TA_BOTTOM, 276, 70, "Right bottom"),
        written(4, TA_LEFT | TA_BASELINE, 40, 204, "Up a quarter"),
        written(5, TA_LEFT | TA_BASELINE, 90, 196, "Thirty degrees", rgb(0, 110, 0)),
        written(4, TA_RIGHT | TA_TOP, 252, 96, "Right top"),
    ])
    data = picture(body, (0, 0, 288, 216), (0, 0, 2540, 1905), 10)
    with open("text.emf", "wb") as f:
        f.write(data)


main()
