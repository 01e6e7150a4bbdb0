#!/bin/sh
# Renders the peer pictures and the reader's own fixtures with Inkscape (Debian's inkscape package)
# into golden/, 400 pixels wide on white, the page being the picture's frame: the images the
# player's output is compared with. Run from this folder.
set -e
for f in inkscape.emf inkscape.wmf ../figures.emf \
    ../dibs.emf ../text.emf ../pathclip.emf ../brushes.emf; do
    HOME=$(mktemp -d) inkscape "$f" --export-type=png --export-width=400 --export-background=white \
        --export-background-opacity=1 --export-filename="golden/$(basename "$f").png"
done
