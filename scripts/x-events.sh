#!/usr/bin/env bash
# The rows of the benchmark table seen from outside, by the X server's events
# (run on Xvfb by scripts/bench.sh): the main window mapped and drawn against
# the window with one line of text, and a click on Open and Alt+O to the
# chooser drawn. Information beside the targets; each a median of 9 runs.
# Argument: the benchmark's inputs folder.
set -euo pipefail
cd "$(dirname "$0")/.."
inputs=$1
unset QT_QPA_PLATFORM
timer=build-bench/bench/pw_x_event_timer
editor=(build-bench/protowright --msg "$inputs/messages-32766/pro_item.msg")
# The Open button's middle, in the main window.
open_button=496,28

drawn() { awk '/^window drawn/ { print $3 }'; }
then_drawn() { awk '/^then drawn/ { print $3 }'; }

text=$("$timer" --runs 9 --window 545x446 -- build-bench/bench/pw_text_window | drawn)
main=$("$timer" --runs 9 --window 545x446 -- "${editor[@]}" | drawn)
click=$("$timer" --runs 9 --window 545x446 --click "$open_button" --then "Open File" -- "${editor[@]}" | then_drawn)
key=$("$timer" --runs 9 --window 545x446 --alt-key o --then "Open File" -- "${editor[@]}" | then_drawn)

row() { awk -v what="$1" -v m="$2" -v f="$3" 'BEGIN { printf "| %s | %.1f ms | %.1f ms | %.2f |\n", what, m, f, m / f }'; }
echo
echo "Seen from outside (Xvfb, X events: window mapped, first drawing; median of 9 runs; no targets)"
echo
echo "| Measure | Median | Floor median | Ratio |"
echo "|---|---:|---:|---:|"
row "Start to main window drawn, 32,766-line messages with --msg (floor: the window with one line of text)" "$main" "$text"
row "Alt+O to chooser drawn (floor: click on Open to chooser drawn)" "$key" "$click"
