#!/usr/bin/env bash
# Draws the README's screenshot of the window with the item's pictures: the
# sample sword in a data folder made by make_picture_game.py, on a virtual
# display when there is none.
#   scripts/pictures-screenshot.sh build/protowright docs/item-pictures.png
set -euo pipefail
program=$(realpath "$1")
shot=$(realpath -m "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/scripts/make_picture_game.py" "$work/game"
mkdir -p "$(dirname "$shot")"
shoot=(bash "$here/scripts/screenshot.sh" "$program" "$shot" --data "$work/game" "$work/game/SWORD.PRO")
if [ -n "${DISPLAY:-}" ]; then
  "${shoot[@]}"
else
  xvfb-run -a -s "-screen 0 1024x768x24" "${shoot[@]}"
fi
