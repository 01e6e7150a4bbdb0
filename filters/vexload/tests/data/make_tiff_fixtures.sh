#!/bin/sh
# Makes the TIFF fixtures and each one's pixels as Pillow reads them (.rgb: top-down RGB bytes).
set -e
cd "$(dirname "$0")"
convert -size 37x23 plasma:fractal -seed 11 -depth 8 -type TrueColor -compress none t_rgb_plain.tif
convert -size 37x23 plasma:fractal -seed 12 -colorspace Gray -depth 8 -compress none t_grey_plain.tif
tiffcp -c lzw:2 t_rgb_plain.tif t_rgb_lzw2.tif
tiffcp -c lzw:2 t_grey_plain.tif t_grey_lzw2.tif
convert -size 61x19 pattern:checkerboard -type bilevel -depth 1 -compress none t_mono_plain.tif
tiffcp -c lzw t_mono_plain.tif t_mono_lzw.tif
tiffcp -c packbits t_mono_plain.tif t_mono_packbits.tif
convert -size 61x19 plasma:fractal -seed 13 -colors 16 -depth 4 -compress none t_pal4_plain.tif
tiffcp -c lzw t_pal4_plain.tif t_pal4_lzw.tif
tiffcp -c packbits t_pal4_plain.tif t_pal4_packbits.tif
convert -size 61x30 plasma:fractal -seed 14 -colors 200 -compress none t_pal8_plain.tif
tiffcp -B -r 1 -c lzw t_pal8_plain.tif t_pal8_strips.tif
convert -size 40x300 gradient:white-black -depth 8 -colorspace Gray -compress none t_grey_tall.tif
tiffcp -B -r 1 t_grey_tall.tif t_grey_300strips.tif
rm t_grey_tall.tif
convert -size 61x19 pattern:checkerboard -type bilevel -depth 1 -define quantum:polarity=min-is-white -compress none t_miniswhite.tif
tiffcp -c zip t_grey_plain.tif t_zip.tif
tiffcp -p separate t_rgb_plain.tif t_separate.tif
tiffcp -t t_grey_plain.tif t_tiled.tif
convert -size 16x8 gradient: -depth 2 -colorspace Gray -compress none t_2bit.tif
convert -size 203x90 xc:white -fill black -draw "circle 100,45 100,5" -draw "rectangle 5,5 40,80" -type bilevel -depth 1 -compress none t_shapes.tif
for c in g3 g3:2d g4; do
  n=$(echo $c | tr -d ':')
  tiffcp -c $c t_mono_plain.tif t_fax_$n.tif
  tiffcp -c $c t_shapes.tif t_shapes_$n.tif
done
convert t_shapes.tif pbm:- | pamtotiff -minisblack -g4 > t_shapes_pam_g4.tif
convert t_shapes.tif pbm:- | pamtotiff -minisblack -g3 > t_shapes_pam_g3.tif
tiffcp -c g3:fill t_mono_plain.tif t_fax_g3fill.tif
/usr/bin/python3 - <<'PY'
from PIL import Image
p = Image.new("P", (9, 5))
p.putpalette([255, 0, 0, 0, 255, 0] + [0, 0, 255] * 254)
p.putdata([(x + y) % 3 for y in range(5) for x in range(9)])
p.save("t_pil_palette.tif")
PY
tiffcp -B t_pil_palette.tif t_pil_palette_be.tif
/usr/bin/python3 - <<'PY'
from PIL import Image
import glob
for name in glob.glob("t_*.tif"):
    try:
        im = Image.open(name)
        im.load()
    except Exception:
        continue
    open(name[:-4] + ".rgb", "wb").write(im.convert("RGB").tobytes())
PY
