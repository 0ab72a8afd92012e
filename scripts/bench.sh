#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (Release, in build-bench)
# and runs them all: start-up, the chooser's listing, open and save, each
# beside its floor. Prints the tables of medians, floors, ratios and targets,
# with the processor and the date, keeps them in build-bench/bench-table.md,
# and ends with one line for the whole run: "Every target met: yes", or "no"
# and the rows not met with their figures (the exit status is 0 only for
# yes). Arguments go to the benchmark programs (Google Benchmark's
# --benchmark_*).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_BENCH=ON -DPW_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target pw_bench pw_bench_table pw_x_event_timer protowright -j "$(nproc)"

# The inputs are made afresh in a temporary folder and removed afterwards;
# beside them, each program's records of the rows it did not meet.
inputs=$(mktemp -d)
verdicts=$(mktemp -d)
trap 'rm -rf "$inputs" "$verdicts"' EXIT

# A program that ends before its table leaves no "checked" record: the
# verdict names it with its status.
ended() {
  if ! grep -qs '^checked' "$verdicts/$1"; then
    printf 'ended\t%s\t%s\n' "$1" "$2" >>"$verdicts/$1"
  fi
}

# Windows on the offscreen platform: no window manager, repeatable.
status=0
QT_QPA_PLATFORM=offscreen build-bench/bench/pw_bench --inputs="$inputs" --verdict-file="$verdicts/pw_bench" \
  --benchmark_repetitions=9 "$@" | tee build-bench/bench-table.md || status=$?
ended pw_bench "$status"

# protowright-cli table and apply, in a program of their own (its own inputs).
status=0
build-bench/bench/pw_bench_table --verdict-file="$verdicts/pw_bench_table" --benchmark_repetitions=9 "$@" \
  | tee -a build-bench/bench-table.md || status=$?
ended pw_bench_table "$status"

# Seen from outside: the X server's events on Xvfb (window mapped, first
# drawing), for the rows beside the table; no targets. Skipped when a filter
# was given.
if [ $# -eq 0 ]; then
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/x-events.sh "$inputs" | tee -a build-bench/bench-table.md \
    || status=$?
  [ "$status" -eq 0 ] || printf 'ended\t%s\t%s\n' scripts/x-events.sh "$status" >"$verdicts/x-events"
fi

# The one verdict for the whole run, its last line.
echo
bash scripts/bench-verdict.sh "$verdicts"/* | tee -a build-bench/bench-table.md
