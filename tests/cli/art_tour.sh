#!/usr/bin/env bash
# Usage: art_tour.sh <zendra binary> <source dir>
# The screenshot tour (first launch: chooser, loading, title menu, save slots)
# in a window on the dummy video driver: every picture drawn comes from a page
# (the tour ends with "expect-placeholders 0") and every screenshot is written.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash "$src/scripts/screenshots" "$bin" "$tmp" >/dev/null || { echo "FAIL: the screenshot tour failed" >&2; exit 1; }
for f in language loading title-menu save-slot; do
    [ -s "$tmp/$f.png" ] || { echo "FAIL: no $f.png" >&2; exit 1; }
done
