#!/usr/bin/env bash
# Starts the editor on the current (virtual) display, saves a screenshot of
# its main window once it is shown, and ends it. Arguments after the two
# go to the editor.
set -euo pipefail
program=$1
shot=$2
shift 2

"$program" "$@" &
editor=$!
trap 'kill "$editor" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
  # The splash window has the same caption; the main window is 545 x 446.
  for candidate in $(xdotool search --onlyvisible --name '^Protowright$' 2>/dev/null || true); do
    if xdotool getwindowgeometry "$candidate" | grep -q 'Geometry: 545x446'; then
      window=$candidate
    fi
  done
  [ -n "$window" ] && break
  if ! kill -0 "$editor" 2>/dev/null; then
    echo "The editor ended before its main window was shown." >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The main window did not appear." >&2
  exit 1
fi
sleep 0.5 # let it finish painting
import -window "$window" "$shot"
echo "Screenshot of the main window: $(realpath "$shot")"
