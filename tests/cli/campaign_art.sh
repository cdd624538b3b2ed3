#!/usr/bin/env bash
# Usage: campaign_art.sh <zendra binary> <source dir>
# The campaign road of scripts/roads/campaign-loop.txt in a window on the
# dummy video driver: from launch through the city, the hunting map, the team
# screen, a battle and its result, every picture drawn comes from a page (no
# placeholder box). The sanitizer build skips it: a minute of drawn frames.
set -u
bin=$1
src=$2
[ "${ZENDRA_SANITIZED:-0}" = 1 ] && { echo "skipped in the sanitizer build"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$src/scripts/roads/campaign-loop.txt" "$tmp/road.txt" || fail "no campaign road"
echo "expect-placeholders 0" >>"$tmp/road.txt"
"$bin" --mute --seed 7 --clock 1700000000 --data-dir "$tmp/data" --script "$tmp/road.txt" \
    >/dev/null 2>"$tmp/err" || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "the campaign road in a window failed"; }
echo "ok"
