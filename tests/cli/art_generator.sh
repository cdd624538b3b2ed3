#!/usr/bin/env bash
# Usage: art_generator.sh <zendra binary> <source dir>
# The art and sound generator, run again into a scratch folder, gives the same
# bytes as the shipped pages, sheets and sounds, and the map generators the
# same maps and ground tiles. Skipped (77) where Python's
# numpy and PIL or the sound encoders are not installed.
set -u
src=$2
py=/usr/bin/python3
if ! "$py" -c 'import numpy, PIL' 2>/dev/null || ! command -v oggenc >/dev/null || ! command -v lame >/dev/null; then
    echo "SKIP: python3-numpy, python3-pil, vorbis-tools or lame missing"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$py" "$src/assets/tools/draw_art.py" --out "$tmp" >/dev/null || { echo "FAIL: the generator failed" >&2; exit 1; }
for maps in make_maps make_huntmaps make_citymap; do
    "$py" "$src/assets/tools/$maps.py" --out "$tmp" || { echo "FAIL: $maps.py failed" >&2; exit 1; }
done
n=0
bad=0
while IFS= read -r f; do
    n=$((n + 1))
    cmp -s "$tmp/$f" "$src/assets/$f" || { echo "FAIL: $f differs from the shipped file" >&2; bad=1; }
done < <(cd "$tmp" && find . -type f | sed 's|^\./||' | sort)
[ "$n" -gt 100 ] || { echo "FAIL: the generator wrote only $n files" >&2; exit 1; }
exit $bad
