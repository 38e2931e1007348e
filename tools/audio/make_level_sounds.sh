#!/usr/bin/env bash
# Writes the level ambiences content/audio/levels/*.ogg with sox (tools/debian-packages.txt):
# short mono loops at 22.05 kHz, so that the web build stays small. Each loop is made a few
# seconds longer than it plays, and the extra tail is faded over its faded-in start, so the
# end runs into the beginning without a click. Run it by hand after a change (no arguments);
# the files are kept in the repository. Slow modulations use periods that divide the loop.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../content/audio/levels"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

LEN=8      # seconds of the loop
XF=2       # seconds of the cross-fade
RATE=22050
TOTAL=$((LEN + XF))

# layer NAME "SOURCE" EFFECTS...: one layer of TOTAL seconds from `sox -n`. Layers and events are
# made quiet (the mix is normalised at the end), so that adding them up never clips.
layer() {
    local name=$1 source=$2
    shift 2
    # shellcheck disable=SC2086 # the source is a type and its frequency
    sox -n -r $RATE -c 1 -b 16 "$tmp/$name.wav" synth $TOTAL $source gain -10 "$@"
}

# event NAME AT LENGTH SYNTH-ARGS... -- EFFECTS...: a short sound placed AT seconds in.
event() {
    local name=$1 at=$2 len=$3
    shift 3
    local synth=() effects=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    effects=("$@")
    sox -n -r $RATE -c 1 -b 16 "$tmp/$name.wav" synth "$len" "${synth[@]}" gain -10 "${effects[@]}" pad "$at" 0
    # (-V1: trimming the padding that runs past the end is meant, not worth a warning)
    sox -V1 "$tmp/$name.wav" "$tmp/$name-full.wav" pad 0 $TOTAL trim 0 $TOTAL
    mv "$tmp/$name-full.wav" "$tmp/$name.wav"
}

# loop OUTPUT LAYER...: mixes the layers and folds the tail over the start.
loop() {
    local target=$1
    shift
    local inputs=()
    for l in "$@"; do inputs+=(-v 1 "$tmp/$l.wav"); done
    if [ ${#inputs[@]} -gt 2 ]; then sox -G -m "${inputs[@]}" "$tmp/mix.wav"; else cp "$tmp/$1.wav" "$tmp/mix.wav"; fi
    sox "$tmp/mix.wav" "$tmp/body.wav" trim 0 $LEN fade t $XF
    sox "$tmp/mix.wav" "$tmp/tail.wav" trim $LEN $XF fade t 0 $XF $XF
    sox -G -m -v 1 "$tmp/body.wav" -v 1 "$tmp/tail.wav" -C 1 "$out/$target.ogg" norm -3
    rm -f "$tmp"/*.wav
}

# The village square in the evening: a murmur of voices far off, crickets, a bell.
layer murmur "pinknoise" lowpass 420 tremolo 0.25 40 vol 0.5
layer crickets "sine 4400" tremolo 17 100 tremolo 0.625 95 vol 0.05
layer crickets2 "sine 3900" tremolo 21 100 tremolo 0.375 90 vol 0.035
event bell 2.5 3 sine 523 -- fade q 0.01 3 2.8 vol 0.12
event bell2 2.6 3 sine 784 -- fade q 0.01 3 2.6 vol 0.05
loop VillageEvening murmur crickets crickets2 bell bell2

# The forest path: wind in the crowns, an owl twice, a crackle from the kiln.
layer leaves "brownnoise" highpass 200 lowpass 1400 tremolo 0.125 60 vol 0.7
layer hum "brownnoise" lowpass 160 vol 0.4
event owl1 3.0 0.45 sine 390-350 -- fade q 0.08 0.45 0.2 vol 0.22
event owl2 3.7 0.7 sine 380-340 -- fade q 0.1 0.7 0.35 vol 0.22
event crack 5.6 0.05 whitenoise -- highpass 1500 fade q 0.002 0.05 0.04 vol 0.3
event crack2 6.1 0.04 whitenoise -- highpass 2000 fade q 0.002 0.04 0.03 vol 0.2
loop Forest leaves hum owl1 owl2 crack crack2

# The river bank: running water, low and high, and a soft lap against the jetty.
layer water "pinknoise" bandpass 1600 1200 tremolo 3.5 25 vol 0.5
layer deep "brownnoise" lowpass 300 tremolo 0.25 30 vol 0.6
event lap 4.0 0.6 brownnoise -- lowpass 500 fade q 0.15 0.6 0.4 vol 0.6
loop River water deep lap

# The hilltop: wind gusting over the stones, a thin whistle in the merlons.
layer wind "brownnoise" highpass 120 lowpass 1100 tremolo 0.125 70 vol 0.8
layer gust "pinknoise" bandpass 700 400 tremolo 0.25 80 vol 0.3
layer whistle "sine 930" tremolo 0.375 90 vol 0.03
loop HilltopWind wind gust whistle

ls -l "$out"
