#!/bin/sh
# Renders the web app's icons from tools/art/AppIcon.svg into web/site/icons/: the rounded
# tile at 192 and 512 pixels, the full-bleed tile for the phones' home screens that round the
# corners themselves (180), and the maskable tile (512), whose scene keeps to the middle 80 %
# so that any mask a phone cuts leaves it whole. Needs rsvg-convert (Debian librsvg2-bin). Run
# from anywhere; the PNGs are committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source="$here/art/AppIcon.svg"
out="$here/../web/site/icons"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed -e 's#rx="22"#rx="0"#' "$source" > "$tmp/full.svg"
sed -e 's#rx="22"#rx="0"#' -e 's#translate(0 0) scale(1)#translate(10 10) scale(0.8)#' "$source" > "$tmp/maskable.svg"
rsvg-convert -w 192 -h 192 -o "$out/icon-192.png" "$source"
rsvg-convert -w 512 -h 512 -o "$out/icon-512.png" "$source"
rsvg-convert -w 180 -h 180 -o "$out/apple-touch-icon.png" "$tmp/full.svg"
rsvg-convert -w 512 -h 512 -o "$out/icon-maskable-512.png" "$tmp/maskable.svg"
