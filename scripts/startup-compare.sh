#!/usr/bin/env bash
# Start-up of an earlier commit against the working tree's, in one run:
#   scripts/startup-compare.sh [--rounds N] [--counts] REV
#   scripts/startup-compare.sh [--rounds N] [--counts] --builds OLD_BUILD NEW_BUILD
# The first builds REV's start-up programs (a worktree and a Release build
# in build-compare/) and the working tree's (in build-bench, as
# scripts/bench.sh does); the second takes two build folders made with
# -DPW_BUILD_BENCH=ON. Then it starts each program of both in turn, a
# different one first in every round, and prints the medians: the window
# with one line of text, the main window alone, and the program started
# without options beside a pro_item.msg. --counts also counts, once per
# program, the instructions (valgrind) and the system calls (strace), which
# a busy machine does not change.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=42
counts=0
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --counts) counts=1; shift ;;
    --builds) builds=("$2" "$3"); shift 3 ;;
    *) break ;;
  esac
done
if { [ ${#builds[@]} -eq 0 ] && [ $# -ne 1 ]; } || { [ ${#builds[@]} -ne 0 ] && [ $# -ne 0 ]; }; then
  echo "usage: scripts/startup-compare.sh [--rounds N] [--counts] REV | --builds OLD_BUILD NEW_BUILD" >&2
  exit 2
fi
programs=(pw_text_window pw_main_window_alone pw_startup)

if [ ${#builds[@]} -eq 0 ]; then
  rev=$(git rev-parse --short "$1^{commit}")
  build() { # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_BENCH=ON -DPW_BUILD_TESTS=OFF >/dev/null
    cmake --build "$2" --target "${programs[@]}" pw_launch -j "$(nproc)" >/dev/null
  }
  if [ ! -d "build-compare/source-$rev" ]; then
    git worktree add --detach "build-compare/source-$rev" "$rev" >/dev/null
  fi
  echo "Building $rev and the working tree ..." >&2
  build "build-compare/source-$rev" "build-compare/build-$rev"
  build . build-bench
  builds=("build-compare/build-$rev" build-bench)
  old_name=$rev
else
  old_name=${builds[0]}
fi

# Each program in a folder of its own with the samples' pro_item.msg, which
# a start without options reads from the program's folder.
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
for program in "${programs[@]}"; do
  for side in old new; do
    from=${builds[1]}/bench
    [ $side = old ] && from=${builds[0]}/bench
    mkdir -p "$run/$side-$program"
    cp "$from/$program" "$run/$side-$program/"
    cp samples/pro_item.msg "$run/$side-$program/"
  done
done

# The old and the new of each program run one after the other: the
# programs in turn first, old first in even rounds and new first in odd
# ones, so every one of the six is first in one round of every six.
export QT_QPA_PLATFORM=offscreen
for ((round = 0; round < rounds; ++round)); do
  sides=(old new)
  ((round % 2)) && sides=(new old)
  for ((slot = 0; slot < ${#programs[@]}; ++slot)); do
    for side in "${sides[@]}"; do
      name=$side-${programs[(round + slot) % ${#programs[@]}]}
      program=$run/$name/${name#*-}
      # pw_launch prints: wall seconds, peak KiB, exit status, shown seconds.
      read -r _ peak exit_status shown < <("${builds[1]}/bench/pw_launch" "$program" 2>/dev/null)
      if [ "$exit_status" != 0 ]; then
        echo "$name ended with status $exit_status" >&2
        exit 1
      fi
      printf '%s %s %s\n' "$name" "$shown" "$peak" >>"$run/times"
    done
  done
done

median() { # name, column
  awk -v name="$1" -v column="$2" '$1 == name { print $column }' "$run/times" | sort -g \
    | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
echo
echo "Start-up of $old_name (old) and of ${builds[1]} (new), $rounds rounds, each program in turn first"
echo "($(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end)"
echo
echo "| Program | Old | New | New / old | Old peak | New peak |"
echo "|---|---:|---:|---:|---:|---:|"
for program in "${programs[@]}"; do
  awk -v p="$program" -v o="$(median "old-$program" 2)" -v n="$(median "new-$program" 2)" \
    -v op="$(median "old-$program" 3)" -v np="$(median "new-$program" 3)" \
    'BEGIN { printf "| %s | %.2f ms | %.2f ms | %.3f | %.1f MiB | %.1f MiB |\n", p, o * 1e3, n * 1e3, n / o, op / 1024, np / 1024 }'
done
for side in old new; do
  awk -v s="$side" -v w="$(median "$side-pw_main_window_alone" 2)" -v t="$(median "$side-pw_text_window" 2)" \
    'BEGIN { printf "%s: the main window alone against the window with one line of text: %.3f\n", s, w / t }'
done

if [ $counts = 1 ]; then
  # Medians of 5 runs: how many times the event loop turns before the window
  # is shown still depends on timing, and so do the futex calls of the
  # threads, which are left out of the system calls.
  count() { # program, what
    for _ in 1 2 3 4 5; do
      if [ "$2" = instructions ]; then
        valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$1" 2>&1 \
          | awk '/I *refs/ { gsub(",", "", $NF); print $NF }'
      else
        strace -f -c -o "$run/strace" "$1" >/dev/null 2>&1
        awk '$NF != "total" && $NF != "futex" && $4 ~ /^[0-9]+$/ { calls += $4 } END { print calls }' "$run/strace"
      fi
    done | sort -g | sed -n 3p
  }
  echo
  echo "Medians of 5 runs: instructions (valgrind), system calls but futex (strace)"
  echo
  echo "| Program | Instructions, old | Instructions, new | New - old | System calls, old | System calls, new |"
  echo "|---|---:|---:|---:|---:|---:|"
  for program in "${programs[@]}"; do
    old_instructions=$(count "$run/old-$program/$program" instructions)
    new_instructions=$(count "$run/new-$program/$program" instructions)
    printf '| %s | %s | %s | %s | %s | %s |\n' "$program" "$old_instructions" "$new_instructions" \
      "$((new_instructions - old_instructions))" "$(count "$run/old-$program/$program" calls)" \
      "$(count "$run/new-$program/$program" calls)"
  done
fi
