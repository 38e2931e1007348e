#!/bin/sh
# Makes the comics sounds (content/audio/comics/*.ogg) with sox, from nothing but its own
# generators: filtered noise for wind, water and fire, sums of sine partials for the bell and
# the lamp. Mono at 22.05 kHz and short, so that the web build stays small. The loops are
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

# Night forest: softer, brighter air in the leaves with a far cricket pulsing.
$SOX -n -r $RATE -c 1 "$TMP/leaves.wav" synth 6 pinknoise lowpass 1100 highpass 180 \
    tremolo 0.5 45 gain -n -14
$SOX -n -r $RATE -c 1 "$TMP/cricket.wav" synth 6 sine 4300 tremolo 28 100 tremolo 0.6667 100 gain -n -30
$SOX -m "$TMP/leaves.wav" "$TMP/cricket.wav" "$TMP/forest.wav" gain -n -10 fade 0.02 6 0.02
ogg "$TMP/forest.wav" ForestNight

# River lap: slow water against wood, with a thin shimmer on top.
$SOX -n -r $RATE -c 1 "$TMP/lap.wav" synth 6 brownnoise lowpass 500 tremolo 0.6667 70 gain -n -10
$SOX -n -r $RATE -c 1 "$TMP/shimmer.wav" synth 6 pinknoise highpass 1800 lowpass 4500 \
    tremolo 1.3333 60 gain -n -26
$SOX -m "$TMP/lap.wav" "$TMP/shimmer.wav" "$TMP/river.wav" gain -n -9 fade 0.02 6 0.02
ogg "$TMP/river.wav" RiverLap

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

# A distant bell: inharmonic partials dying away, dulled by distance, with a little room.
$SOX -n -r $RATE -c 4 "$TMP/bell4.wav" synth 4 sine 392 sine 784 sine 1046 sine 1487 \
    fade h 0.004 4 3.9
$SOX "$TMP/bell4.wav" -c 1 "$TMP/bell.wav" remix 1v0.5,2v0.25,3v0.18,4v0.1 lowpass 2200 \
    reverb 40 50 60 gain -n -6
ogg "$TMP/bell.wav" DistantBell

# The beacon catching: a swelling rush of air that settles into the fire.
$SOX -n -r $RATE -c 1 "$TMP/flare.wav" synth 2.2 pinknoise lowpass 900 highpass 90 \
    fade t 0.5 2.2 1.4 gain -n -5 reverb 30
ogg "$TMP/flare.wav" BeaconFlare

# The oil flask against the hand lamp's glass: a small high clink.
$SOX -n -r $RATE -c 3 "$TMP/clink3.wav" synth 1.2 sine 2637 sine 3951 sine 5274 fade p 0 1.2 1.15
$SOX "$TMP/clink3.wav" -c 1 "$TMP/clink.wav" remix 1v0.5,2v0.3,3v0.2 gain -n -8
ogg "$TMP/clink.wav" LampClink

ls -l "$OUT"
