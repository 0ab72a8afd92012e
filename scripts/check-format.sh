#!/usr/bin/env bash
# Fails when .clang-format would change any of the project's own C++ sources,
# and names the files. Runs from anywhere; takes the files git tracks or would
# track (new ones too) in a checkout, and every file on disk otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

dirs=(src tests bench fuzz tools)
specs=()
for d in "${dirs[@]}"; do specs+=("$d/*.cpp" "$d/*.h"); done

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    # A file deleted in the working tree but still in the index is skipped.
    [ -f "$f" ] && files+=("$f")
  done < <(git ls-files -z --cached --others --exclude-standard -- "${specs[@]}")
else
  existing=()
  for d in "${dirs[@]}"; do [ -d "$d" ] && existing+=("$d"); done
  while IFS= read -r -d '' f; do
    files+=("$f")
  done < <(find "${existing[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi

if ! command -v clang-format >/dev/null; then
  echo "check-format.sh: clang-format is not installed (scripts/setup.sh test installs it)" >&2
  exit 2
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format.sh: no sources found" >&2
  exit 2
fi

off=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || off+=("$f")
done

if [ ${#off[@]} -gt 0 ]; then
  echo "check-format.sh: ${#off[@]} file(s) differ from .clang-format; run clang-format -i on:" >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted"
