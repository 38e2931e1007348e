#!/bin/sh
# Makes the comics ambiences (content/audio/comics/DuskWind.ogg, FireCrackle.ogg) with sox,
# from nothing but its own generators: filtered noise for the wind and the fire. They are
# mixed quietly into the comics' music (tools/audio/render_music.sh), which also makes the
# comics' one-shot effects. Mono at 22.05 kHz and short, so that the web build stays small. The loops are
# whole numbers of their swell's period, so they repeat without a bump.
# Run from anywhere: tools/audio/make_comics_sounds.sh
set -eu
cd "$(dirname "$0")/../.."
OUT=content/audio/comics
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
RATE=22050
# sox's noise generators are seeded by the clock unless told; -R makes every run the same.
SOX="sox -R -q"
ogg() { $SOX "$1" -r $RATE -c 1 -C 0 "$OUT/$2.ogg"; }

# Dusk wind: low rumbling noise that swells twice in six seconds.
$SOX -n -r $RATE -c 1 "$TMP/wind.wav" synth 6 brownnoise lowpass 600 highpass 60 \
    tremolo 0.3333 55 gain -n -9 fade 0.02 6 0.02
ogg "$TMP/wind.wav" DuskWind

# Crackling fire: a low breath of flame and short bright pops at fixed moments of a
# four-second loop.
$SOX -n -r $RATE -c 1 "$TMP/flame.wav" synth 4 brownnoise lowpass 350 tremolo 0.5 30 gain -n -14
$SOX -n -r $RATE -c 1 "$TMP/pop.wav" synth 0.012 whitenoise gain -6 highpass 1400 fade 0 0.012 0.010 gain -n -8
$SOX -n -r $RATE -c 1 "$TMP/pop2.wav" synth 0.025 pinknoise highpass 700 fade 0 0.025 0.022 gain -n -12
pops=""
i=0
for t in 0.11 0.37 0.42 0.95 1.31 1.36 1.80 2.05 2.52 2.58 2.97 3.30 3.62 3.71; do
    i=$((i + 1))
    if [ $((i % 3)) -eq 0 ]; then src=pop2; else src=pop; fi
    $SOX "$TMP/$src.wav" "$TMP/p$i.wav" pad "$t" 0
    pops="$pops $TMP/p$i.wav"
done
# shellcheck disable=SC2086
# sox -m scales every input down by their number; the mix is brought back up afterwards.
$SOX -m "$TMP/flame.wav" $pops "$TMP/fire.wav" gain -n -6 fade 0.01 4 0.01
ogg "$TMP/fire.wav" FireCrackle

ls -l "$OUT"
