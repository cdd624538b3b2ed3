#!/usr/bin/env bash
# Usage: campaign_loop.sh <zendra binary> <source dir>
# The road of scripts/roads/campaign-loop.txt headless, seeded, on the game's
# own clock: from a first launch through the city, the hunting map, the team
# screen, a won fight on Auto and its result back to the hunting map with the
# next point current. The save files then hold the raised progress, the win,
# the character's and its hero's experience and the chests' items.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp" || fail "no temporary directory"
"$bin" --headless --mute --seed 3 --clock 1700000000 --data-dir "$tmp/data" \
    --script "$src/scripts/roads/campaign-loop.txt" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "the campaign road exited $rc"; }

attr() { echo "$1" | grep -o " $2=\"[^\"]*\"" | cut -d'"' -f2; }
level=$(grep -o '<a id="1"[^>]*>' "$tmp/data/\\zendralv1_1.xml") || fail "no first level in the level file"
[ "$(attr "$level" mid)" = 2 ] || fail "the first level's progress is $(attr "$level" mid), not 2"
data=$(grep -o '<a id="1"[^>]*>' "$tmp/data/\\zendradata.xml") || fail "no row for slot 1"
[ "$(attr "$data" win)" = 1 ] || fail "the win is not saved"
[ "$(attr "$data" lvplay)" = 2 ] || fail "the campaign stage is $(attr "$data" lvplay)"
[ "${data}" != "${data/ exp=\"0\"/}" ] && fail "the character earned no experience"
hero=$(grep -o '<a id="10"[^>]*>' "$tmp/data/\\zendrahero_1.xml" | head -1) || fail "no character hero"
[ "$(attr "$hero" exp)" -gt 0 ] || fail "the character's hero earned no experience"
# The chests gave items of the level's rewards (ids it1..it5, up to +3).
rewards=0
for id in 1 2 3 4 16 17 18 19 21 22 23 24 41 42 43 44 101 102 103 104; do
    grep -q "<a id=\"$id\" " "$tmp/data/\\zendraitem_1.xml" && rewards=$((rewards + 1))
done
[ "$rewards" -gt 0 ] || fail "no reward item in the item file"
echo "ok"
