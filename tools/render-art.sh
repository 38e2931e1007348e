#!/bin/sh
# Renders the front-end pictures from their SVG sources in tools/art/ into content/art/.
# The flags come in two pictures each: the normal one and, for the settings screen, the
# unselected one (the same flag faded towards the screen's paper colour). Needs rsvg-convert
# (Debian librsvg2-bin). Run from anywhere; the PNGs are committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
art="$here/art"
out="$here/../content/art/frontend"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for flag in FlagSlovak FlagCzech FlagEnglish; do
  rsvg-convert -o "$out/$flag.png" "$art/$flag.svg"
  # The unselected flag: the same drawing under a paper-coloured veil.
  sed -e 's#</svg>#<rect width="90" height="60" fill="\#F4E9D8" fill-opacity="0.62"/></svg>#' \
    "$art/$flag.svg" > "$tmp/$flag.svg"
  rsvg-convert -o "$out/${flag}Unselected.png" "$tmp/$flag.svg"
done
# The first credits picture, once per language code (the credits find it by that name).
for code in SK CZ EN; do
  rsvg-convert -o "$out/loc_credits_1_sprite_$code.png" "$art/CreditsEmblem.svg"
done
