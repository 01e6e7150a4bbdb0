#!/bin/sh
# Renders the peer pictures and the reader's own fixtures into golden/, 400 pixels wide on white,
# the page being the picture's frame: the images the player's output is compared with. Inkscape
# (Debian's inkscape package) renders most; LibreOffice (libreoffice-draw) the bitmaps in forms
# Inkscape gets wrong. Run from this folder.
set -e
for f in inkscape.emf inkscape.wmf ../figures.emf \
    ../dibs.emf ../text.emf ../pathclip.emf ../brushes.emf; do
    HOME=$(mktemp -d) inkscape "$f" --export-type=png --export-width=400 --export-background=white \
        --export-background-opacity=1 --export-filename="golden/$(basename "$f").png"
done

# LibreOffice puts a picture in the middle of an A4 page: the page is exported at the scale that
# makes the frame 400 pixels wide, and the frame is cut out of it.
for f in ../dibs_coded.emf; do
    # Page width and height, frame width and height, and the frame's corner, in pixels (the
    # corner rounded down, as LibreOffice places the picture).
    set -- $(python3 -c 'import struct, sys
l, t, r, b = struct.unpack_from("<4i", open(sys.argv[1], "rb").read(), 24)
s = 400 / (r - l)
print(*(int(v) for v in (21000 * s + 0.5, 29700 * s + 0.5, 400, (b - t) * s + 0.5,
                         (21000 - r + l) / 2 * s, (29700 - b + t) / 2 * s)))' "$f")
    out=$(mktemp -d)
    HOME=$out soffice --headless --convert-to \
        "png:draw_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"$1\"},\"PixelHeight\":{\"type\":\"long\",\"value\":\"$2\"}}" \
        --outdir "$out" "$f" >/dev/null
    convert "$out/$(basename "$f" .emf).png" -background white -alpha remove -alpha off \
        -crop "$3x$4+$5+$6" +repage "PNG24:golden/$(basename "$f").png"
done
