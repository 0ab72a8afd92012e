#!/usr/bin/env bash
# Draws the README's picture of a table open in LibreOffice Calc: the sample
# weapons' table, the whole sheet on one page, without a display.
#   scripts/table-picture.sh build/protowright-cli docs/table-in-calc.png
# Needs libreoffice-calc-nogui and poppler-utils.
set -euo pipefail
cli=$(realpath "$1")
picture=$(realpath -m "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$here/samples"
"$cli" table --msg pro_item.msg --type weapon SWORD.PRO rattler_smg.pro tube_launcher.pro -o "$work/weapons.csv"
cd "$work"
# Comma, double quote, UTF-8, from the first line.
soffice -env:UserInstallation="file://$work/profile" --headless --infilter=CSV:44,34,76,1 \
  --convert-to 'pdf:calc_pdf_Export:{"SinglePageSheets":{"type":"boolean","value":"true"}}' weapons.csv >/dev/null
pdftoppm -r 100 -png -singlefile weapons.pdf weapons
mkdir -p "$(dirname "$picture")"
cp weapons.png "$picture"
