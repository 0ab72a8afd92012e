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
cmake --build build-bench --target pw_bench -j "$(nproc)"

# The inputs are made afresh in a temporary folder and removed afterwards.
inputs=$(mktemp -d)
trap 'rm -rf "$inputs"' EXIT

# Windows on the offscreen platform: no window manager, repeatable.
QT_QPA_PLATFORM=offscreen build-bench/bench/pw_bench --inputs="$inputs" --benchmark_repetitions=9 "$@" \
  | tee build-bench/bench-table.md
