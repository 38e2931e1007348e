#!/bin/sh
# Renders the load screen's picture of every level of the level list (the story's levels and
# the test level) from the level itself: the game runs each level (--level ID) in a 960x540
# window with SDL's offscreen driver (no X server needed), and tools/levels/screenshot.yscript
# takes the picture of its opening view without the interface. Writes
# content/Resources/LevelScreenshots/<level id>.png, the names the level list gives as
# "Screenshot", each stored with a palette. Needs the game built (make build). Run from anywhere:
#   tools/levels/make_screenshots.sh [BUILD_DIR]
# With --framing DIR it writes nothing into content/ and instead shows each level's opening
# view at the two window shapes a level is framed for, a phone held upright (390x844) and a
# landscape window (1280x720), as DIR/<level id>-<W>x<H>.png, to look at after moving things
# in tools/levels/make_levels.py (whose --framing checks the same by numbers):
#   tools/levels/make_screenshots.sh --framing DIR [BUILD_DIR]
# The same build, content and GL driver give the same pictures on every run (fixed frame time
# and seed; the offscreen driver draws with Mesa's software renderer).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
framing=""
if [ "${1:-}" = "--framing" ]; then
  framing=$(mkdir -p "$2" && cd "$2" && pwd)
  shift 2
fi
build=${1:-$root/build}
game="$build/yandrel"
[ -x "$game" ] || { echo "no game at $game: run make build first" >&2; exit 1; }
out="$root/content/Resources/LevelScreenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1]))["Levels"]:
    print(entry["Level"].rsplit("/", 1)[-1])' "$root/content/Resources/LevelList.json")
shoot() {  # LEVEL SIZE TARGET
  rm -rf "$work/data" "$work/level-screenshot.png"
  (cd "$work" && SDL_VIDEODRIVER=offscreen "$game" --level "$1" --size "$2" --seed 1 \
      --data-dir "$work/data" --content "$root/content" --log-level error \
      --script "$root/tools/levels/screenshot.yscript")
  mv "$work/level-screenshot.png" "$3"
}
for level in $levels; do
  if [ -n "$framing" ]; then
    shoot "$level" 390x844 "$framing/$level-390x844.png"
    shoot "$level" 1280x720 "$framing/$level-1280x720.png"
  else
    # Stored with a palette (tools/png-palette.py): the flat-shaded scenes lose nothing that
    # shows at the load screen's size, and the file is about half as large.
    shoot "$level" 960x540 "$work/$level.png"
    python3 "$root/tools/png-palette.py" "$work/$level.png" "$out/$level.png"
  fi
done
ls -l "${framing:-$out}"
