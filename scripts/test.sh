#!/usr/bin/env bash
# Installs what is missing, checks the sources' formatting, builds, and runs
# every test: once in a plain build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# Formatting first: it takes seconds, and fails before the long builds start.
bash scripts/check-format.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

# The benchmarks are built here too (not run), so that none falls behind the
# code it measures.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPW_BUILD_BENCH=ON
bash fuzz/run.sh
# Last, so that ctest's summary closes the output.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPW_SANITIZE=ON
