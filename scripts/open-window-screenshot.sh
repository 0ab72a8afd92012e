#!/usr/bin/env bash
# Draws the README's screenshot of the Open window on a game's item folder:
# the game made by make_installed_game.py (its items in master.dat, one
# loose), the editor started on it, Alt+O, on a virtual display when there
# is none.
#   scripts/open-window-screenshot.sh build/protowright docs/open-game-items.png
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
program=$(realpath "$1")
shot=$(realpath -m "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
python3 "$here/scripts/make_installed_game.py" "$work/game"
"$program" --data "$work/game" 2>/dev/null &
editor=$!
trap 'kill "$editor" 2>/dev/null || true; rm -rf "$work"' EXIT

# Waits for a visible window whose name matches $1 and whose size is $2.
wait_for() {
  for _ in $(seq 1 100); do
    for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      if xdotool getwindowgeometry "$candidate" | grep -q "Geometry: $2"; then
        echo "$candidate"
        return 0
      fi
    done
    kill -0 "$editor" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
main=$(wait_for '^Protowright$' 545x446) || { echo "The main window did not appear." >&2; exit 1; }
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --window "$main" alt+o
chooser=$(wait_for '^Open File$' 534x345) || { echo "The Open window did not appear." >&2; exit 1; }
sleep 0.5 # let it finish painting
mkdir -p "$(dirname "$shot")"
import -window "$chooser" "$shot"
echo "Screenshot of the Open window: $shot"
