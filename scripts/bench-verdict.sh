#!/usr/bin/env bash
# The one verdict of a benchmark run, from the records that scripts/bench.sh
# gathered (PerformanceTable::writeVerdictRecords, one file per program):
# prints the number of targets checked, then "Every target met: yes", or
# "Every target met: no. Not met: " and each row not met with its figures,
# each benchmark that failed and each program that ended before its table.
# Exits 0 only for yes.
set -euo pipefail
line=$(awk -F'\t' '
  function figures(measured, floor, ratio, target,    text) {
    text = measured
    if (floor != "-") text = text " against " floor
    if (ratio != "-") text = text ", " ratio
    return text ", target " target
  }
  function add(text) { out = out (n++ ? "; " : "") text }
  $1 == "missed" { add($2 ": " figures($3, $4, $5, $6)) }
  $1 == "failed" { add("failed: " $2) }
  $1 == "ended" { add($2 " ended before its table (status " $3 ")") }
  $1 == "checked" { checked += $2 }
  END {
    print "Targets checked: " checked + 0
    print "Every target met: " (n ? "no. Not met: " out : "yes")
  }' "$@")
printf '%s\n' "$line"
[[ $line == *$'\n'"Every target met: yes" ]]
