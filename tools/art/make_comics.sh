#!/bin/sh
# Renders the comics pictures and the comics' play button from their SVG sources with
# rsvg-convert (Debian package librsvg2-bin):
#   tools/art/comics/<comics id>_<k>.svg -> content/art/comics/<comics id>_<k>.png (960x540)
#   tools/art/ui/*.svg                   -> content/art/ui/*.png (their own size)
# The pictures are flat shapes in a few colours, so the PNGs stay small; the script prints
# their sizes. Run from anywhere: tools/art/make_comics.sh
set -eu
cd "$(dirname "$0")/../.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
mkdir -p content/art/comics content/art/ui
for svg in tools/art/comics/*.svg; do
    rsvg-convert --width 960 --height 540 "$svg" -o "content/art/comics/$(basename "$svg" .svg).png"
done
for svg in tools/art/ui/*.svg; do
    rsvg-convert "$svg" -o "content/art/ui/$(basename "$svg" .svg).png"
done
ls -l content/art/comics content/art/ui
