#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop gets:
# the file list, the desktop entry, the AppStream metadata, the MIME type's
# magic against the sample items, and that the installed program starts.
#   check_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.protowright.Protowright
expected=(
  bin/protowright
  share/applications/$id.desktop
  share/doc/protowright/LICENSE
  share/doc/protowright/README.md
  share/icons/hicolor/128x128/apps/$id.png
  share/icons/hicolor/16x16/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/icons/hicolor/32x32/apps/$id.png
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/64x64/apps/$id.png
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/protowright.1
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
  echo "Installed files differ from the expected list:" >&2
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
  exit 1
fi

desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx 'Exec=protowright %f' "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# Each PNG is the size its folder names.
for png in "$prefix"/share/icons/hicolor/*x*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  python3 - "$png" "$size" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
w, h = struct.unpack('>II', data[16:24])
assert f'{w}x{h}' == sys.argv[2], f'{sys.argv[1]} is {w}x{h}'
PY
done

# The MIME magic takes exactly the sample files that pass the editor's item
# test (item number 1 to 531 at 0x02, 100 times it at 0x06).
python3 - "$prefix/share/mime/packages/$id.xml" "$source/samples" <<'PY'
import os, sys, xml.etree.ElementTree as ET
ns = '{http://www.freedesktop.org/standards/shared-mime-info}'
root = ET.parse(sys.argv[1]).getroot()
kind = root.find(ns + 'mime-type')
assert kind.get('type') == 'application/x-protowright-item'
assert [g.get('pattern') for g in kind.findall(ns + 'glob')] == ['*.pro']

def matches(match, data):
    size = {'big16': 2, 'big32': 4, 'byte': 1}[match.get('type')]
    offset = int(match.get('offset'))
    value = int(match.get('value'), 0)
    mask = int(match.get('mask', '0x' + 'ff' * size), 0)
    chunk = data[offset:offset + size]
    if len(chunk) < size or int.from_bytes(chunk, 'big') & mask != value & mask:
        return False
    children = match.findall(ns + 'match')
    return not children or any(matches(c, data) for c in children)

rules = kind.find(ns + 'magic').findall(ns + 'match')
def item_test(data):
    data = data.ljust(8, b'\0')
    number = int.from_bytes(data[2:4], 'big')
    return 0 < number < 532 and int.from_bytes(data[6:8], 'big') == 100 * number

folder = sys.argv[2]
taken = 0
for name in sorted(os.listdir(folder)):
    data = open(os.path.join(folder, name), 'rb').read(64)
    magic = any(matches(m, data) for m in rules)
    assert magic == item_test(data), f'{name}: magic {magic}, item test {item_test(data)}'
    taken += magic
assert taken, 'no sample passes the item test'
PY

out=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/protowright" --version)
[ "$out" = "protowright $version" ] || { echo "--version printed: $out" >&2; exit 1; }
echo "install: ok"
