#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (Release, in build-bench)
# and runs them all: start-up, the chooser's listing, open and save, each
# beside its floor. Prints one table of medians, floors, ratios and targets,
# with the processor and the date, and keeps it in build-bench/bench-table.md.
# Arguments go to the benchmark program (Google Benchmark's --benchmark_*).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_BENCH=ON -DPW_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target pw_bench pw_bench_table pw_x_event_timer protowright -j "$(nproc)"

# The inputs are made afresh in a temporary folder and removed afterwards.
inputs=$(mktemp -d)
trap 'rm -rf "$inputs"' EXIT

# Windows on the offscreen platform: no window manager, repeatable.
status=0
QT_QPA_PLATFORM=offscreen build-bench/bench/pw_bench --inputs="$inputs" --benchmark_repetitions=9 "$@" \
  | tee build-bench/bench-table.md || status=$?

# protowright-cli table and apply, in a program of their own (its own inputs).
build-bench/bench/pw_bench_table --benchmark_repetitions=9 "$@" | tee -a build-bench/bench-table.md || status=$?

# Seen from outside: the X server's events on Xvfb (window mapped, first
# drawing), for the rows beside the table. Skipped when a filter was given.
if [ $# -eq 0 ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/x-events.sh "$inputs" | tee -a build-bench/bench-table.md
fi
exit "$status"
