#!/usr/bin/env bash
# Renders the music scores tools/audio/scores/*.score to the committed loops
# content/audio/music/<Name>.ogg: each score becomes MIDI (music.py), fluidsynth plays it
# through Debian's General MIDI soundfont, the second of three passes is cut out (so the
# reverb of the loop's end already rings into its start, as it will when the loop repeats)
# with its tail folded over its head, the place's ambience is mixed in quietly, and oggenc
# encodes it. Then each Ogg is decoded again and checked: at least MIN_SECONDS long, at most
# MAX_BYTES, and no step across the loop point larger than the largest inside the piece.
# Only for changing the music: the game is built from the committed files.
#   tools/audio/render_music.sh            every score
#   tools/audio/render_music.sh Village    one score (by file name)
#   tools/audio/render_music.sh --check    only check the committed Oggs
#   tools/audio/render_music.sh --effects  the interface and comics effects only (see the end)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/content/audio/music"
SF2=${SF2:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
RATE=44100
QUALITY=${QUALITY:-1}   # oggenc's quality scale; 1 is about 80 kbit/s for stereo
MIN_SECONDS=45
MAX_BYTES=$((600 * 1024))
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

check_only=0
effects_only=0
names=()
for arg in "$@"; do
  case "$arg" in
    --check) check_only=1 ;;
    --effects) effects_only=1 ;;
    -*) echo "render_music: unknown option $arg" >&2; exit 2 ;;
    *) names+=("$arg") ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for f in "$here"/scores/*.score; do names+=("$(basename "$f" .score)"); done
fi

need() { command -v "$1" >/dev/null || { echo "render_music: $1 is missing (tools/setup.sh installs it)" >&2; exit 1; }; }
need sox
need python3

# effect OUT PROGRAM TEMPO SECONDS "NOTES" [SOX EFFECTS...]: a few notes of the music's own
# instruments, mono at 22.05 kHz like the other short sounds, faded out at SECONDS.
effect() {
  local target=$1 program=$2 tempo=$3 seconds=$4 notes=$5
  shift 5
  python3 "$here/music.py" notes "$tmp/effect.mid" "$program" "$tempo" "$notes"
  fluidsynth -ni -q -C0 -R1 -g 0.6 -r 44100 -F "$tmp/effect.wav" "$SF2" "$tmp/effect.mid" >/dev/null
  sox "$tmp/effect.wav" -r 22050 -c 1 "$tmp/effect-out.wav" trim 0 "$seconds" "$@" fade q 0.002 "$seconds" "$(python3 -c "print(min(0.3, $seconds / 3))")" norm -3
  sox "$tmp/effect-out.wav" -C 2 "$root/content/audio/$target.ogg"
  echo "$target.ogg: $(soxi -D "$root/content/audio/$target.ogg") s"
}

check() {
  local ogg=$1
  sox "$ogg" -b 16 "$tmp/decoded.wav"
  python3 "$here/music.py" check "$tmp/decoded.wav" "$ogg" "$MIN_SECONDS" "$MAX_BYTES"
}

# no two pieces may share a tune
python3 "$here/music.py" distinct "$here"/scores/*.score

if [ "$check_only" = 0 ]; then
  need fluidsynth
  need oggenc
  [ -f "$SF2" ] || { echo "render_music: no soundfont at $SF2 (fluid-soundfont-gm)" >&2; exit 1; }
  mkdir -p "$out"
fi

[ "$effects_only" = 1 ] && names=()
for name in "${names[@]}"; do
  score="$here/scores/$name.score"
  [ -f "$score" ] || { echo "render_music: no score $score" >&2; exit 1; }
  if [ "$check_only" = 1 ]; then
    check "$out/$name.ogg"
    continue
  fi
  declare -A info=()
  while IFS='=' read -r k v; do
    if [ "$k" = warning ]; then echo "$name: warning: $v" >&2; else info[$k]=$v; fi
  done < <(python3 "$here/music.py" info "$score")
  # the loop in whole frames; the bar line where it starts is rounded to the nearest frame
  frames=$(python3 -c "print(round(${info[seconds]} * $RATE))")

  python3 "$here/music.py" midi "$score" "$tmp/$name.mid" --passes 3 2>/dev/null
  fluidsynth -ni -q -C0 -R1 -g 0.45 -r $RATE -F "$tmp/render.wav" "$SF2" "$tmp/$name.mid" >/dev/null
  python3 "$here/music.py" splice "$tmp/render.wav" "$frames" "$tmp/music.wav"

  if [ -n "${info[ambience]}" ]; then
    sox "$root/content/audio/${info[ambience]}.ogg" -r $RATE -c 2 -b 16 "$tmp/ambience.wav"
    python3 "$here/music.py" tile "$tmp/ambience.wav" "$frames" "$tmp/ambience-loop.wav"
    sox -m -v 1 "$tmp/music.wav" -v "${info[ambience_gain]}" "$tmp/ambience-loop.wav" -b 16 "$tmp/mix.wav" gain -n -1
  else
    sox "$tmp/music.wav" "$tmp/mix.wav" gain -n -1
  fi
  oggenc -Q -q "$QUALITY" --title "$name" -o "$out/$name.ogg" "$tmp/mix.wav"
  check "$out/$name.ogg"
done

if [ "$check_only" = 0 ] && { [ "$effects_only" = 1 ] || [ $# -eq 0 ]; }; then
  # The interface: a soft pluck for a click, a harp's rising fifth when a window opens (D and
  # A, the village's key).
  effect ButtonClick "Kalimba" 120 0.18 "!p d6:16" gain -6
  effect WindowOpen "Orchestral Harp" 150 0.6 "!mp d5:16 a5:8." gain -8
  # The comics: a far church bell (low, dulled by distance), the lamp's glass, and the beacon
  # catching: a harp sweeping up the D major scale over a rush of air (made with sox below).
  effect comics/DistantBell "Tubular Bells" 60 3.5 "!mf d4:2" lowpass 2200 gain -4
  effect comics/LampClink "Glockenspiel" 120 1.0 "!p a6:8" gain -8
  python3 "$here/music.py" notes "$tmp/flare.mid" "Orchestral Harp" 200 \
    "!mp d4:16 e4 f#4 a4 b4 d5 e5 f#5 a5 b5 d6:4"
  fluidsynth -ni -q -C0 -R1 -g 0.6 -r 44100 -F "$tmp/flare.wav" "$SF2" "$tmp/flare.mid" >/dev/null
  sox -R -n -r 22050 -c 1 "$tmp/air.wav" synth 2.2 pinknoise lowpass 900 highpass 90 fade t 0.5 2.2 1.4 gain -n -12
  sox "$tmp/flare.wav" -r 22050 -c 1 "$tmp/harp.wav" trim 0 2.2 fade q 0.002 2.2 0.8
  sox -m "$tmp/harp.wav" "$tmp/air.wav" "$tmp/beacon.wav" norm -3
  sox "$tmp/beacon.wav" -C 2 "$root/content/audio/comics/BeaconFlare.ogg"
  echo "comics/BeaconFlare.ogg: $(soxi -D "$root/content/audio/comics/BeaconFlare.ogg") s"
fi
