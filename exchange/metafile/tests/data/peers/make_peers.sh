#!/bin/sh
# Exports drawing.svg as an enhanced and a Windows metafile with Inkscape (Debian's inkscape
# package), the peer pictures of the reader's tests. Run from this folder.
set -e
HOME=$(mktemp -d) inkscape drawing.svg --export-type=emf --export-filename=inkscape.emf
HOME=$(mktemp -d) inkscape drawing.svg --export-type=wmf --export-filename=inkscape.wmf
