#!/bin/sh
# Makes the GIF and JPEG fixtures, and each one's pixels as the peers read them (.rgb: top-down
# RGB bytes; .idx: Pillow's palette indices).
set -e
cd "$(dirname "$0")"
convert -size 23x17 plasma:fractal -seed 5 -colors 2 gif2.gif
convert -size 23x17 plasma:fractal -seed 6 -colors 4 -interlace GIF gif4i.gif
convert -size 61x40 plasma:fractal -seed 7 -colors 256 gif256.gif
/usr/bin/python3 - <<'PY'
from PIL import Image
import random
random.seed(9)
img = Image.new("P", (19, 11))
img.putpalette([random.randrange(256) for _ in range(3 * 16)])
img.putdata([(x * y + x) % 16 for y in range(11) for x in range(19)])
img.save("pil_transparent.gif", transparency=3)
rgb = Image.new("RGB", (37, 21))
rgb.putdata([((x * 7) % 256, (y * 12) % 256, ((x + y) * 5) % 256) for y in range(21) for x in range(37)])
rgb.save("rgb.ppm")
for name in ["gif2", "gif4i", "gif256", "pil_transparent"]:
    im = Image.open(name + ".gif")
    open(name + ".idx", "wb").write(bytes(im.getdata()))
PY
cjpeg -quality 90 -outfile plain.jpg rgb.ppm
cjpeg -grayscale -outfile grey.jpg rgb.ppm
cjpeg -rgb -outfile rgbspace.jpg rgb.ppm
cjpeg -progressive -outfile progressive.jpg rgb.ppm
cjpeg -arithmetic -outfile arithmetic.jpg rgb.ppm
for f in plain grey rgbspace progressive arithmetic; do djpeg -pnm -outfile $f.pnm $f.jpg; done
head -c 700 plain.jpg > cut.jpg
djpeg -pnm -outfile cut.pnm cut.jpg 2>/dev/null || [ -s cut.pnm ]
convert rgb.ppm -density 300 -units PixelsPerInch dpi300.jpg
convert rgb.ppm -density 120 -units PixelsPerCentimeter dpcm120.jpg
convert rgb.ppm -colorspace CMYK cmyk.jpg
convert rgb.ppm png:notjpeg.jpg
: > empty.jpg
rm -f rgb.ppm
/usr/bin/python3 - <<'PY'
from PIL import Image
for name in ["plain", "grey", "rgbspace", "progressive", "arithmetic"]:
    open(name + ".pil.rgb", "wb").write(Image.open(name + ".jpg").convert("RGB").tobytes())
PY
