#!/usr/bin/env bash
# One edit as a user makes it, with real mouse and key events on a real X
# server: open an item in the chooser, change its price, save, and check the
# bytes on disk. Then reopen the chooser and show that its rows come from the
# last listing, not from the files as they are now, until a filter choice
# lists the folder again. Exit must end the program.
#
# Usage: edit_road.sh <protowright> <source folder> <widget_places>
set -euo pipefail
shopt -s nullglob

program=$1
source_dir=$2
places_tool=$3

# Item to edit and the new price; the price goes into bytes 0x30-0x33.
edit_item=riveted_vest_mk2.pro
new_price=4660
# Item whose text id is spoiled on disk while the chooser is closed.
spoilt_item=ammo_45_sp.pro

work=$(mktemp -d "${TMPDIR:-/tmp}/pw-edit-road.XXXXXX")
app=$work/app      # the program's folder: binary, pro_item.msg, items
shots=$work/shots  # kept out of the program's folder, which the chooser lists
mkdir -p "$app" "$shots" "$work/runtime"
chmod 700 "$work/runtime"

xvfb_pid=""
editor_pid=""
step="setting up"

stop_process() {
  local pid=$1
  [ -n "$pid" ] || return 0
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  local status=$?
  stop_process "$editor_pid"
  stop_process "$xvfb_pid"
  if [ "$status" -ne 0 ]; then
    echo "FAILED while $step." >&2
    if [ -s "$work/editor.log" ]; then
      echo "--- program output (last lines) ---" >&2
      tail -n 30 "$work/editor.log" >&2
    fi
    local found
    found=$(find "$shots" -name '*.png' | sort)
    if [ -n "$found" ]; then
      echo "Screenshots:" >&2
      echo "$found" >&2
    fi
    echo "Work folder kept: $work" >&2
  else
    rm -rf "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$xvfb_pid" ] && [ -n "${DISPLAY:-}" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Visible windows:" >&2
    visible_windows >&2
  fi
  exit 1
}

# wait_until <seconds> <what> <command...>: polls the command until it
# succeeds; fails with the description when the time is up.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ -n "$editor_pid" ] && ! kill -0 "$editor_pid" 2>/dev/null; then
      fail "the program ended while waiting for $what"
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for $what"
    sleep 0.1
  done
}

visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
    echo "  $id \"$(xdotool getwindowname "$id" 2>/dev/null)\" $(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')"
  done
}

# The visible window with the caption and client size, in found_window.
found_window=""
find_window() {
  local caption=$1 size=$2 id
  found_window=""
  for id in $(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null || true); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: ${size}\$"; then
      found_window=$id
      return 0
    fi
  done
  return 1
}

no_window() {
  ! find_window "$1" "$2"
}

# place <name>: the place of a control in its window, in px py pw ph.
px="" py="" pw="" ph=""
place() {
  local found
  found=$(awk -v name="$1" '$1 == name { print $2, $3, $4, $5; exit }' "$work/places.txt")
  [ -n "$found" ] || fail "widget_places printed no place for $1"
  read -r px py pw ph <<<"$found"
}

click_at() {
  local window=$1 x=$2 y=$3
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

click_control() {
  place "$2"
  click_at "$1" $((px + pw / 2)) $((py + ph / 2))
}

# shot <window> <file> <x y w h>: the area of the window, once it shows text
# (a window just mapped may not be painted yet) and two grabs in a row agree,
# so that no half-painted state is kept.
shot() {
  local window=$1 file=$2 x=$3 y=$4 w=$5 h=$6
  local previous=$file.previous.png
  local deadline=$((SECONDS + 20))
  import -silent -window "$window" -crop "${w}x${h}+${x}+${y}" +repage "$previous"
  while :; do
    sleep 0.2
    import -silent -window "$window" -crop "${w}x${h}+${x}+${y}" +repage "$file"
    pixels_differing "$previous" "$file"
    # Smoothed text brings many shades; an empty or unpainted area has few.
    [ "$differing" = 0 ] && [ "$(identify -format '%k' "$file")" -gt 16 ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the screen did not settle on a painted list for $file"
    mv "$file" "$previous"
  done
  rm -f "$previous"
}

# pixels_differing <a> <b> [region]: how many pixels differ, in the whole
# pictures or in the region "WxH+X+Y" of both, in differing.
differing=""
pixels_differing() {
  local a=$1 b=$2 region=${3:-}
  if [ -n "$region" ]; then
    a="${a}[$region]"
    b="${b}[$region]"
  fi
  local out status=0
  out=$(compare -metric AE "$a" "$b" null: 2>&1) || status=$?
  [ "$status" -le 1 ] || fail "compare could not compare $1 and $2: $out"
  differing=${out%% *}
}

list_area_differs_from() {
  local reference=$1 probe=$work/probe.png
  import -silent -window "$chooser" -crop "${list_w}x${list_h}+${list_x}+${list_y}" +repage "$probe"
  pixels_differing "$reference" "$probe"
  [ "$differing" != 0 ]
}

# The preview row index of an item: the chooser lists the *.pro files, any
# letter case, by name without regard to case.
row_of() {
  python3 - "$app" "$1" <<'EOF'
import os, sys
folder, wanted = sys.argv[1], sys.argv[2]
names = sorted((n for n in os.listdir(folder)
                if n.lower().endswith(".pro") and not n.startswith(".")
                and os.path.isfile(os.path.join(folder, n))),
               key=str.lower)
print(names.index(wanted))
EOF
}

step="copying the program and the samples"
cp "$program" "$app/protowright"
cp "$source_dir/samples/pro_item.msg" "$app/"
cp "$source_dir"/samples/*.pro "$source_dir"/samples/*.PRO "$app/"
original=$work/original
mkdir -p "$original"
cp "$app"/pro_item.msg "$app"/*.pro "$app"/*.PRO "$original/"

step="finding the controls"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime \
  "$places_tool" "$app" >"$work/places.txt" 2>"$work/places.log" \
  || fail "widget_places failed: $(cat "$work/places.log")"
place FileList
list_x=$px list_y=$py list_w=$pw list_h=$ph
place FileList.row0
row0_x=$px row0_y=$py row_w=$pw row_h=$ph
place FileList.viewport
view_y=$py view_h=$ph
[ "$row_h" -gt 0 ] || fail "FileList rows have no height"

step="starting Xvfb"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_ready() { [ -s "$work/display" ] || { kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"; return 1; }; }
wait_until 30 "Xvfb to take connections" display_ready
DISPLAY=:$(tr -d '[:space:]' <"$work/display")
export DISPLAY

step="starting the program"
(
  cd "$app"
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_STYLE_OVERRIDE
  exec ./protowright
) >"$work/editor.log" 2>&1 &
editor_pid=$!
# The splash window has the same caption but another size.
wait_until 60 "the main window (Protowright, 545x446)" find_window Protowright 545x446
main=$found_window
echo "Main window $main on display $DISPLAY"

step="opening $edit_item in the chooser"
click_control "$main" CommandLoad
wait_until 30 "the chooser (Open File, 534x345)" find_window "Open File" 534x345
chooser=$found_window
# Away from the list, so that no hover effect shows in the pictures.
rest_x=10
rest_y=335
xdotool mousemove --window "$chooser" "$rest_x" "$rest_y"
first_list=$shots/1-first-opening.png
shot "$chooser" "$first_list" "$list_x" "$list_y" "$list_w" "$list_h"

row=$(row_of "$edit_item")
row_y=$((row0_y + row * row_h + row_h / 2))
[ $((row0_y + (row + 1) * row_h)) -le $((view_y + view_h)) ] \
  || fail "row $row of $edit_item is not in view without scrolling"
click_at "$chooser" $((row0_x + row_w / 2)) "$row_y"
click_control "$chooser" OKButton
wait_until 30 "the chooser to close after OK" no_window "Open File" 534x345

step="changing the price"
click_control "$main" BasePrice
xdotool key Home shift+End
xdotool type --delay 50 "$new_price"
click_control "$main" CommandSave

step="checking the saved bytes"
expected=$work/expected.pro
python3 - "$original/$edit_item" "$expected" "$new_price" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0x30:0x34] = int(sys.argv[3]).to_bytes(4, "big")
open(sys.argv[2], "wb").write(bytes(data))
EOF
file_changed() { ! cmp -s "$original/$edit_item" "$app/$edit_item"; }
wait_until 30 "$edit_item to be saved" file_changed
if ! cmp "$expected" "$app/$edit_item"; then
  echo "expected:" >&2; od -An -tx1 "$expected" >&2
  echo "saved:" >&2; od -An -tx1 "$app/$edit_item" >&2
  fail "$edit_item differs from the original in more than the price"
fi
for file in "$original"/*; do
  name=$(basename "$file")
  [ "$name" = "$edit_item" ] && continue
  cmp -s "$file" "$app/$name" || fail "$name changed, but only $edit_item was edited"
done

step="reopening the chooser"
# Spoil the text id (bytes 6-7) so that a fresh listing would call the file
# "not .pro file type"; the cached row still shows its item name.
printf '\x0c\x1d' | dd of="$app/$spoilt_item" bs=1 seek=6 conv=notrunc status=none
click_control "$main" CommandLoad
wait_until 30 "the chooser to reopen (no question expected after a save)" \
  find_window "Open File" 534x345
chooser=$found_window
xdotool mousemove --window "$chooser" "$rest_x" "$rest_y"
reopened_list=$shots/2-reopening.png
shot "$chooser" "$reopened_list" "$list_x" "$list_y" "$list_w" "$list_h"
pixels_differing "$first_list" "$reopened_list"
[ "$differing" = 0 ] \
  || fail "the reopened chooser's rows differ from the first listing in $differing pixels: they were rebuilt"

step="choosing All files and back"
click_control "$chooser" Combo1
xdotool key Down Return
wait_until 30 "the list to show all files" list_area_differs_from "$reopened_list"
all_files_list=$shots/3-all-files.png
shot "$chooser" "$all_files_list" "$list_x" "$list_y" "$list_w" "$list_h"
click_control "$chooser" Combo1
xdotool key Up Return
wait_until 30 "the list to show the item files again" list_area_differs_from "$all_files_list"
rebuilt_list=$shots/4-item-files-again.png
shot "$chooser" "$rebuilt_list" "$list_x" "$list_y" "$list_w" "$list_h"

# The rebuilt list differs from the first in the spoilt item's row, and only there.
spoilt_row=$(row_of "$spoilt_item")
row_top=$((row0_y - list_y + spoilt_row * row_h))
row_bottom=$((row_top + row_h))
row_left=$((row0_x - list_x))
pixels_differing "$first_list" "$rebuilt_list" "${row_w}x${row_h}+${row_left}+${row_top}"
[ "$differing" != 0 ] || fail "the rebuilt row of $spoilt_item looks as before its text id was spoilt"
if [ "$row_top" -gt 0 ]; then
  pixels_differing "$first_list" "$rebuilt_list" "${list_w}x${row_top}+0+0"
  [ "$differing" = 0 ] || fail "the rebuilt list differs above the row of $spoilt_item"
fi
if [ "$row_bottom" -lt "$list_h" ]; then
  pixels_differing "$first_list" "$rebuilt_list" "${list_w}x$((list_h - row_bottom))+0+${row_bottom}"
  [ "$differing" = 0 ] || fail "the rebuilt list differs below the row of $spoilt_item"
fi

click_control "$chooser" CancelButton
wait_until 30 "the chooser to close after Cancel" no_window "Open File" 534x345

step="exiting"
click_control "$main" CommandExit
editor_ended() { ! kill -0 "$editor_pid" 2>/dev/null; }
deadline=$((SECONDS + 30))
until editor_ended; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end within 30s of Exit"
  sleep 0.1
done
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
cmp -s "$expected" "$app/$edit_item" || fail "$edit_item changed after the save"

step="done"
echo "PASS: opened $edit_item, saved price $new_price, chooser rows cached until a filter choice."
