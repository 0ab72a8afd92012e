#!/usr/bin/env bash
# Installs the Debian packages of the named sets, only when one is missing:
#   setup.sh run        building and running the editor
#   setup.sh headless   starting it on a virtual display for a screenshot
#   setup.sh test       everything the tests, fuzzing and benchmarks need
set -euo pipefail

run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The game's archives are zlib streams.
  zlib1g-dev
  # protowright-cli picture writes PNG files.
  libpng-dev
  # The window's fonts: Liberation Sans stands in for MS Sans Serif, and
  # WenQuanYi Micro Hei has the full-width question mark of the save question.
  fonts-liberation2 fonts-wqy-microhei
)
headless=(xvfb xauth xdotool imagemagick)
test=(
  "${run[@]}" "${headless[@]}"
  x11-utils python3 file
  libbenchmark-dev libxcb-damage0-dev libxcb-xtest0-dev
  clang-14 libclang-rt-14-dev clang-format
  desktop-file-utils appstream
  # apply's round trip through a spreadsheet.
  libreoffice-calc-nogui
)

packages=()
for set in "$@"; do
  case $set in
    run) packages+=("${run[@]}") ;;
    headless) packages+=("${headless[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) echo "setup.sh: unknown set: $set" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
