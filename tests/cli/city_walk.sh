#!/usr/bin/env bash
# Usage: city_walk.sh <zendra binary> <source dir>
# The city road of scripts/roads/city-walk.txt in a window (SDL's dummy
# video driver): a first launch starts a new character, names it with the
# text box (type, key BackSpace, key Return), walks it with the pad (drag)
# and closes the city. The save-slot file then holds the name and the spot
# the character walked to, and both screenshots are pictures.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp" || fail "no temporary directory"
SDL_VIDEODRIVER=dummy "$bin" --mute --seed 3 --clock 1700000000 --data-dir "$tmp/data" \
    --script "$src/scripts/roads/city-walk.txt" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "the city road exited $rc"; }
for shot in name-popup.png name-refused.png city.png; do
    [ -s "$shot" ] || fail "no $shot"
    [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$shot is not a PNG file"
done

row=$(grep -o '<a id="1"[^>]*>' "$tmp/data/\\zendradata.xml") || fail "no row for slot 1 in the save-slot file"
name=$(echo "$row" | grep -o ' name="[^"]*"')
[ "$name" = ' name="Mộc An"' ] || fail "slot 1 is saved with$name"
x=$(echo "$row" | grep -o ' __x="[0-9-]*"' | tr -dc '0-9-')
y=$(echo "$row" | grep -o ' __y="[0-9-]*"' | tr -dc '0-9-')
# From the middle of the 2000 x 1200 city: right, then up.
[ "${x:-0}" -gt 1100 ] || fail "the character did not walk right (x $x)"
[ "${y:-0}" -gt 620 ] || fail "the character did not walk up (y $y)"
echo "ok"
