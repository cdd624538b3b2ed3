#!/usr/bin/env bash
# Usage: art_tour.sh <zendra binary> <source dir>
# The screenshot tour (first launch: chooser, loading, title menu, save slots;
# the roads; the window tests; then the same in Vietnamese) in a window on the
# dummy video driver: every picture drawn comes from a page (the tour ends with
# "expect-placeholders 0") and every screenshot is written.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash "$src/scripts/screenshots" "$bin" "$tmp" >/dev/null || { echo "FAIL: the screenshot tour failed" >&2; exit 1; }
for f in language loading title-menu save-slot city city-open talk-bubble hunting-map battlefield summon vip ranking opponent topup \
         title-menu-vi city-vi city-open-vi talk-bubble-vi hunting-map-vi battlefield-vi summon-vi vip-vi ranking-vi opponent-vi \
         topup-vi; do
    [ -s "$tmp/$f.png" ] || { echo "FAIL: no $f.png" >&2; exit 1; }
done
