#!/bin/sh
# Renders the cast side by side, docs/characters-lineup.png, at 390x844 and framed like every
# level: a copy of the content folder whose test level (Lvl_999A) is replaced by the line-up
# that tools/levels/make_levels.py --lineup writes, shot with SDL's offscreen driver as the
# level pictures are (tools/levels/make_screenshots.sh). Needs the game built (make build):
#   tools/levels/make_lineup.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
game="$build/yandrel"
[ -x "$game" ] || { echo "no game at $game: run make build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/content" "$work/content"
python3 "$root/tools/levels/make_levels.py" --lineup "$work/content/templates/Lvl_999A.json" >/dev/null
# Half a second in, as the level pictures: everybody stands still, eyes open.
printf 'wait 0.5\nhide IngameMenu(Clone)\nhide AutosaveMark\nframes 2\nscreenshot level-screenshot.png\nquit\n' > "$work/lineup.yscript"
(cd "$work" && SDL_VIDEODRIVER=offscreen "$game" --level Lvl_999A --size 390x844 --seed 1 \
    --data-dir "$work/data" --content "$work/content" --log-level error \
    --script "$work/lineup.yscript")
mv "$work/level-screenshot.png" "$root/docs/characters-lineup.png"
ls -l "$root/docs/characters-lineup.png"
