#!/bin/sh
# Renders the comics pictures and the comics' play button from their SVG sources with
# rsvg-convert (Debian package librsvg2-bin):
#   tools/art/comics/<comics id>_<k>.svg -> content/art/comics/<comics id>_<k>.png (960x540)
#   the slide's portrait picture (540x720, shown in a window taller than wide):
#     tools/art/comics/<comics id>_<k>_portrait.svg where drawn by hand, else the panels
#     that tools/art/portrait_comics.py recomposes from the landscape drawing
#                                        -> content/art/comics/<comics id>_<k>_portrait.png
#   tools/art/ui/*.svg                   -> content/art/ui/*.png (their own size)
# The pictures are flat shapes in a few colours, stored with a palette, so the PNGs stay
# small; the script prints their sizes. Run from anywhere: tools/art/make_comics.sh
set -eu
cd "$(dirname "$0")/../.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
mkdir -p content/art/comics content/art/ui
# The slides are stored with a palette (tools/png-palette.py): flat colours, so nothing that
# shows changes, and a picture is well under half the size the web build ships.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for svg in tools/art/comics/*.svg; do
    slide=$(basename "$svg" .svg)
    case "$slide" in *_portrait) continue ;; esac
    rsvg-convert --width 960 --height 540 "$svg" -o "$tmp/slide.png"
    python3 tools/png-palette.py "$tmp/slide.png" "content/art/comics/$slide.png"
    if [ -f "tools/art/comics/${slide}_portrait.svg" ]; then
        rsvg-convert --width 540 --height 720 "tools/art/comics/${slide}_portrait.svg" -o "$tmp/portrait.png"
    else
        python3 tools/art/portrait_comics.py "$slide" | rsvg-convert --width 540 --height 720 -o "$tmp/portrait.png"
    fi
    python3 tools/png-palette.py "$tmp/portrait.png" "content/art/comics/${slide}_portrait.png"
done
for svg in tools/art/ui/*.svg; do
    rsvg-convert "$svg" -o "content/art/ui/$(basename "$svg" .svg).png"
done
ls -l content/art/comics content/art/ui
