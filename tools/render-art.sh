#!/bin/sh
# Renders the front-end pictures from their SVG sources in tools/art/ into content/art/
# (the in-game menu's sound switch and the interface's icons into content/art/ui/, the portraits into content/art/portraits/).
# The flags come in two pictures each: the normal one and, for the settings screen, the
# unselected one (the same flag faded towards the screen's paper colour); the language screen
# decodes all six before it is first shown, so they are stored with a palette (png-palette.py),
# which decodes several times faster. Needs rsvg-convert (Debian librsvg2-bin) and python3.
# Run from anywhere; the PNGs are committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
art="$here/art"
out="$here/../content/art/frontend"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for flag in FlagSlovak FlagCzech FlagEnglish; do
  rsvg-convert -o "$tmp/$flag.png" "$art/$flag.svg"
  "$here/png-palette.py" "$tmp/$flag.png" "$out/$flag.png"
  # The unselected flag: the same drawing under a paper-coloured veil.
  sed -e 's#</svg>#<rect width="90" height="60" fill="\#F4E9D8" fill-opacity="0.62"/></svg>#' \
    "$art/$flag.svg" > "$tmp/$flag.svg"
  rsvg-convert -o "$tmp/${flag}Unselected.png" "$tmp/$flag.svg"
  "$here/png-palette.py" "$tmp/${flag}Unselected.png" "$out/${flag}Unselected.png"
done
# The credits pictures, once per language code: the credits find a picture by the name
# "loc_credits_<sequence>_sprite_<code>", so a language can have a picture of its own.
render_credits() {  # SEQUENCE SOURCE CODES...
  sequence=$1; source=$2; shift 2
  for code in "$@"; do
    rsvg-convert -o "$out/loc_credits_${sequence}_sprite_$code.png" "$art/$source.svg"
  done
}
render_credits 1 CreditsEmblem SK CZ EN
render_credits 2 CreditsStory SK CZ EN
render_credits 3 CreditsCode SK CZ EN
render_credits 4 CreditsArt SK CZ EN
render_credits 5 CreditsLibraries SK CZ EN
render_credits 6 CreditsTools SK CZ EN
render_credits 7 CreditsThanks SK CZ
render_credits 7 CreditsLanguages EN
render_credits 8 CreditsThanks EN
# The in-game menu's sound switch: one picture while sounds play, one while the game is silent.
mkdir -p "$here/../content/art/ui"
for picture in SoundOn SoundOff; do
  rsvg-convert -o "$here/../content/art/ui/$picture.png" "$art/$picture.svg"
done
# The interface's icons (close, pause, the comics' next arrow) and the slides' backdrop, all
# in one pen: round-capped ink strokes.
for picture in "$art"/ui/*.svg; do
  rsvg-convert -o "$here/../content/art/ui/$(basename "$picture" .svg).png" "$picture"
done
# The portraits the dialogue window shows beside a speaker's name (Resources/Characters.json):
# the first cast's drawn by hand, chapter one's new people's written by
# tools/art/make_portraits.py from the figures' table; stored with a palette (flat colours:
# under half the size, decoded faster when a page first shows one).
mkdir -p "$here/../content/art/portraits"
for portrait in "$art"/portraits/*.svg; do
  rsvg-convert -o "$tmp/portrait.png" "$portrait"
  "$here/png-palette.py" "$tmp/portrait.png" "$here/../content/art/portraits/$(basename "$portrait" .svg).png"
done
# The front-end's own look: the game's name as drawn lettering (the language, consent and menu
# screens show it in place of a plain text title) and the dusk backdrop behind those screens.
# The language screen shows both first, so they too are stored with a palette.
for picture in Logotype MenuBackdrop; do
  rsvg-convert -o "$tmp/$picture.png" "$art/$picture.svg"
  "$here/png-palette.py" "$tmp/$picture.png" "$out/$picture.png"
done
