#!/bin/sh
# Renders the load screen's picture of every level (the story's four and the test level)
# from the level itself: the game runs each level (--level ID) in a 960x540 window with SDL's
# offscreen driver (no X server needed), and tools/levels/screenshot.yscript takes the
# picture of its opening view without the interface. Writes
# content/Resources/LevelScreenshots/<level id>.png, the names the level list gives as
# "Screenshot". Needs the game built (make build). Run from anywhere:
#   tools/levels/make_screenshots.sh [BUILD_DIR]
# The same build, content and GL driver give the same pictures on every run (fixed frame time
# and seed; the offscreen driver draws with Mesa's software renderer).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
game="$build/yandrel"
[ -x "$game" ] || { echo "no game at $game: run make build first" >&2; exit 1; }
out="$root/content/Resources/LevelScreenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in Lvl_001A Lvl_002A Lvl_002B Lvl_003A Lvl_999A; do
  rm -rf "$work/data" "$work/level-screenshot.png"
  (cd "$work" && SDL_VIDEODRIVER=offscreen "$game" --level "$level" --size 960x540 --seed 1 \
      --data-dir "$work/data" --content "$root/content" --log-level error \
      --script "$root/tools/levels/screenshot.yscript")
  mv "$work/level-screenshot.png" "$out/$level.png"
done
ls -l "$out"
