#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time on a copy of
# its seed corpus (the committed corpus is never written to).
#
#   PW_FUZZ_SECONDS   time per target, 60 by default
#   PW_FUZZ_RUNS      stop each target after this many runs instead (optional)
#
# Exits non-zero when a target crashes or breaks one of its properties; the
# input that did it is kept in build-fuzz/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${PW_FUZZ_SECONDS:-60}
build=build-fuzz

# A debug build keeps Qt's and our own assertions; -O1 makes it run many
# more inputs a second than -O0.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DPW_SANITIZE=ON -DPW_BUILD_FUZZ=ON -DPW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target record_fuzzer messages_fuzzer preview_fuzzer archive_fuzzer picture_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

limits=(-timeout=30)
if [ -n "${PW_FUZZ_RUNS:-}" ]; then
  limits+=(-runs="$PW_FUZZ_RUNS")
else
  limits+=(-max_total_time="$seconds")
fi

status=0
for target in record messages preview archive picture; do
  # A record is at most 8000 bytes; a few thousand bytes of message lines
  # reach every path of the text targets, of an archive's directory and of
  # a picture's header and first frame.
  case $target in
    record) max_len=8000 ;;
    *) max_len=4096 ;;
  esac
  cp -r "fuzz/corpus/$target" "$work/$target"
  log=$work/$target.log
  if QT_QPA_PLATFORM=offscreen "$build/fuzz/${target}_fuzzer" "${limits[@]}" -max_len="$max_len" \
       -artifact_prefix="$artifacts/$target-" "$work/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$log" | tail -n 1)
    echo "fuzz $target: ${runs:-0} runs, no crash"
  else
    tail -n 80 "$log" >&2
    echo "fuzz $target: crashed or broke a property; the input is in $artifacts/" >&2
    status=1
  fi
done
exit "$status"
