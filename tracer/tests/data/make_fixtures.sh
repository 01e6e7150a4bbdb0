#!/bin/sh
# Makes the BMP fixtures and Pillow's reading of each (top-down RGB bytes, .rgb).
set -e
cd "$(dirname "$0")"
convert -size 13x7 gradient:red-blue -depth 8 BMP3:rgb24.bmp
convert -size 13x7 plasma:fractal -seed 3 -colors 200 -compress RLE BMP3:rle8.bmp
convert -size 13x7 pattern:checkerboard -monochrome BMP3:mono1.bmp
convert -size 13x7 gradient:yellow-green -colors 16 BMP2:os2.bmp
convert -size 40x40 xc:white +antialias -fill black -draw "rectangle 10,10 29,29" -density 300 -units PixelsPerInch BMP3:sq.bmp
/usr/bin/python3 - <<'PY'
from PIL import Image
import struct
img = Image.new("RGB", (13, 7))
img.putdata([((x * 19) % 256, (y * 37) % 256, ((x + y) * 11) % 256) for y in range(7) for x in range(13)])
# 16-bit 5-6-5 with bit fields, written by hand: Pillow reads it, not writes it.
w, h = 13, 7
stride = (w * 16 + 31) // 32 * 4
rows = b""
for y in reversed(range(h)):
    row = b""
    for x in range(w):
        r, g, b = img.getpixel((x, y))
        row += struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
    rows += row + b"\0" * (stride - len(row))
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 16, 3, len(rows), 2835, 2835, 0, 0)
masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
off = 14 + len(info) + len(masks)
open("bf565.bmp", "wb").write(b"BM" + struct.pack("<IHHI", off + len(rows), 0, 0, off) + info + masks + rows)
# RLE4 by hand: encoded runs, an absolute run of odd length, a delta and the end escape.
pal = b"".join(struct.pack("<BBBB", i * 16, 255 - i * 16, (i * 40) % 256, 0) for i in range(16))
data = bytes([5, 0x12, 0, 5, 0x34, 0x56, 0x70, 0x00, 3, 0x9A, 0, 0,  # row 0: run, padded absolute run, run
              13, 0xFE, 0, 0,                                      # row 1: full row
              0, 2, 4, 1,                                          # delta: 4 right, 1 up (row 2 skipped)
              2, 0xBC, 0, 0,                                       # row 3 from column 4
              13, 0x77, 0, 0, 13, 0x88, 0, 0, 7, 0x21, 0, 1])      # rows 4-6, then the end
info = struct.pack("<IiiHHIIiiII", 40, 13, 7, 1, 4, 2, len(data), 0, 0, 16, 0)
off = 14 + 40 + len(pal)
open("rle4.bmp", "wb").write(b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + info + pal + data)
for name in ["rgb24", "rle8", "mono1", "os2", "bf565"]:

    open(name + ".rgb", "wb").write(Image.open(name + ".bmp").convert("RGB").tobytes())
PY
