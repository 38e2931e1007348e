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
names=()
for arg in "$@"; do
  case "$arg" in
    --check) check_only=1 ;;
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
