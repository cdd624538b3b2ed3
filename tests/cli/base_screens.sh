#!/usr/bin/env bash
# Usage: base_screens.sh <zendra binary> <source dir>
# The road of scripts/roads/base-screens.txt in a window (SDL's dummy video
# driver): the dragon home with a dragon joined and rice dropped, the hunting
# map and the team screen, each a picture; back keys lead to the city.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp" || fail "no temporary directory"
SDL_VIDEODRIVER=dummy "$bin" --mute --seed 3 --clock 1700000000 --data-dir "$tmp/data" \
    --script "$src/scripts/roads/base-screens.txt" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "the base-screens road exited $rc"; }
for shot in dragon-home.png hunting-map.png team.png; do
    [ -s "$shot" ] || fail "no $shot"
    [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$shot is not a PNG file"
done
echo "ok"
