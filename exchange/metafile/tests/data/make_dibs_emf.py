#!/usr/bin/python3
"""Writes dibs.emf and dibs_coded.emf: the same 48 x 48 picture (red top left, green top right, blue bottom left,
yellow bottom right; two colours in a checker for the 1-bit form) in every bitmap form a blit
carries: 1, 4 and 8 bits with colour tables, 16 bits 5-5-5, 16-bit 5-6-5 and 32-bit bit fields,
24 and 32 bits, 4- and 8-bit runs (encoded and absolute runs), and top-down rows, each copied 1:1
in MM_TEXT on a 288 x 216 pixel frame, four to a row 70 pixels apart, rows 68 pixels apart, from
(12, 12). Reference device 2880 pixels on 254 mm. dibs.emf holds the forms that Inkscape renders
as they are (its golden image); dibs_coded.emf the 5-6-5 bit fields and both run-length forms,
which it does not (LibreOffice renders those).
Run from this folder: /usr/bin/python3 make_dibs_emf.py"""
import struct

from emf_writer import ints, picture, record

SIZE = 48
HALF = SIZE // 2
# Quadrant colours as (red, green, blue), and their entries in the colour tables.
RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 220, 0)
TABLE = [(0, 0, 0), RED, GREEN, BLUE, YELLOW]


def quadrant(x, y):
    """The entry of the pixel, y counted from the top."""
    if y < HALF:
        return 1 if x < HALF else 2
    return 3 if x < HALF else 4


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def rows_of(pixel_bytes, top_down):
    """Rows as stored: bottom row first unless top-down."""
    order = range(SIZE) if top_down else range(SIZE - 1, -1, -1)
    return b"".join(padded(b"".join(pixel_bytes(x, y) for x in range(SIZE))) for y in order)


def table(entries):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in entries)


def header(bits, compression=0, top_down=False, colours=0, size=0):
    height = -SIZE if top_down else SIZE
    return struct.pack("<IiiHHIIiiII", 40, SIZE, height, 1, bits, compression, size, 0, 0, colours, 0)


def one_bit(top_down=False):
    rows = b""
    order = range(SIZE) if top_down else range(SIZE - 1, -1, -1)
    for y in order:
        row = 0
        for x in range(SIZE):
            row = row << 1 | ((x // 12 + y // 12) % 2)
        rows += padded(row.to_bytes(SIZE // 8, "big"))
    return header(1, colours=2) + table([(0, 0, 128), (255, 140, 0)]), rows


def four_bit():
    rows = b""
    for y in range(SIZE - 1, -1, -1):
        rows += padded(bytes(quadrant(x, y) << 4 | quadrant(x + 1, y) for x in range(0, SIZE, 2)))
    return header(4, colours=5) + table(TABLE), rows


def eight_bit(top_down=False):
    return (header(8, top_down=top_down, colours=5) + table(TABLE),
            rows_of(lambda x, y: bytes([quadrant(x, y)]), top_down))


def colour(x, y):
    return TABLE[quadrant(x, y)]


def sixteen(masks=None):
    def pixel(x, y):
        r, g, b = colour(x, y)
        if masks:
            return struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
        return struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
    if masks:
        return header(16, 3) + struct.pack("<III", *masks), rows_of(pixel, False)
    return header(16), rows_of(pixel, False)


def twenty_four(top_down=False):
    return header(24, top_down=top_down), rows_of(lambda x, y: bytes(reversed(colour(x, y))), top_down)


def thirty_two(fields=False):
    def pixel(x, y):
        r, g, b = colour(x, y)
        return bytes((b, g, r, 0))
    if fields:
        return header(32, 3) + struct.pack("<III", 0xFF0000, 0xFF00, 0xFF), rows_of(pixel, False)
    return header(32), rows_of(pixel, False)


def run_length(bits):
    """Each row: its left half as an absolute run, its right half as an encoded run, then end of
    line; end of bitmap after the last."""
    out = b""
    for y in range(SIZE - 1, -1, -1):
        left, right = quadrant(0, y), quadrant(SIZE - 1, y)
        if bits == 8:
            out += bytes((0, HALF)) + bytes([left]) * HALF + bytes((HALF, right))
        else:
            out += bytes((0, HALF)) + bytes([left << 4 | left]) * (HALF // 2) + bytes((HALF, right << 4 | right))
        out += bytes((0, 0))
    out += bytes((0, 1))
    compression = 1 if bits == 8 else 2
    return header(bits, compression, colours=5, size=len(out)) + table(TABLE), out


def blit(x, y, form):
    info, rows = form
    info_at = 80
    bits_at = info_at + len(info)
    fixed = ints(x, y, x + SIZE - 1, y + SIZE - 1, x, y, 0, 0, SIZE, SIZE) + struct.pack(
        "<IIIIII", info_at, len(info), bits_at, len(rows), 0, 0x00CC0020) + ints(SIZE, SIZE)
    return record(81, fixed + info + padded(rows))


RENDERED = [
    one_bit(), four_bit(), eight_bit(), sixteen(), twenty_four(), thirty_two(), thirty_two(fields=True),
    twenty_four(top_down=True), eight_bit(top_down=True),
]
CODED = [sixteen((0xF800, 0x07E0, 0x001F)), run_length(4), run_length(8)]


def write(name, forms):
    body = b"".join(blit(12 + 70 * (k % 4), 12 + 68 * (k // 4), form) for k, form in enumerate(forms))
    data = picture(body, (0, 0, 288, 216), (0, 0, 2540, 1905), 1)
    with open(name, "wb") as f:
        f.write(data)


def main():
    write("dibs.emf", RENDERED)
    write("dibs_coded.emf", CODED)


main()
