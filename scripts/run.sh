#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it in run/, a folder
# that holds the sample pro_item.msg and sample items. Without a display it
# starts the editor on a virtual display, saves a screenshot of the main
# window and ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target protowright

# The editor reads pro_item.msg from its own folder. Samples are copied only
# when missing, so edits made in run/ survive the next start.
mkdir -p run
cp build/protowright run/protowright
for sample in samples/pro_item.msg samples/*.pro samples/*.PRO; do
  [ -e "$sample" ] || continue
  [ -e "run/$(basename "$sample")" ] || cp "$sample" run/
done

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec run/protowright
fi

echo "No display: starting the editor on a virtual display (Xvfb)."
bash scripts/setup.sh headless
exec xvfb-run -a -s "-screen 0 1024x768x24" bash scripts/screenshot.sh run/protowright run/screenshot.png
