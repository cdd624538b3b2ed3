#!/usr/bin/env bash
# Usage: campaign_loop.sh <zendra binary> <source dir>
# The road of scripts/roads/campaign-loop.txt headless, seeded, on the game's
# own clock: from a first launch through the city, the hunting map, the team
# screen, a won fight on Auto and its result back to the hunting map with the
# next point current. No new-hero popup of the battle is left under the
# result (the tree is dumped when the result comes). The save files then hold
# the raised progress, the win, the character's and its hero's experience, the
# recruited hero and the stage hero, and the chests' items.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tmp" || fail "no temporary directory"
grep -q "^expect-model 31$" "$src/scripts/roads/campaign-loop.txt" || fail "the road never waits for the result"
sed "s|^expect-model 31\$|&\ndump $tmp/result.txt|" "$src/scripts/roads/campaign-loop.txt" >"$tmp/road.txt"
"$bin" --headless --mute --seed 7 --clock 1700000000 --data-dir "$tmp/data" \
    --script "$tmp/road.txt" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "the campaign road exited $rc"; }

# The battle's own children when the result came: none of its new-hero popup
# (tags 47 to 53).
[ -s "$tmp/result.txt" ] || fail "no tree dumped at the result"
popup=$(awk '/^ *play tag=30 / { depth = index($0, "play"); inside = 1; next }
    inside { d = match($0, /[^ ]/); if (d <= depth) inside = 0;
             else if (d == depth + 2 && $0 ~ / tag=(4[7-9]|5[0-3]) /) n++ }
    END { print n + 0 }' "$tmp/result.txt")
grep -q "^ *play tag=30 " "$tmp/result.txt" || fail "no battle under the result"
[ "$popup" = 0 ] || fail "$popup parts of the battle's new-hero popup are left under the result"

attr() { echo "$1" | grep -o " $2=\"[^\"]*\"" | cut -d'"' -f2; }
level=$(grep -o '<a id="1"[^>]*>' "$tmp/data/\\zendralv1_1.xml") || fail "no first level in the level file"
[ "$(attr "$level" mid)" = 2 ] || fail "the first level's progress is $(attr "$level" mid), not 2"
data=$(grep -o '<a id="1"[^>]*>' "$tmp/data/\\zendradata.xml") || fail "no row for slot 1"
[ "$(attr "$data" win)" = 1 ] || fail "the win is not saved"
[ "$(attr "$data" lvplay)" = 2 ] || fail "the campaign stage is $(attr "$data" lvplay)"
[ "${data}" != "${data/ exp=\"0\"/}" ] && fail "the character earned no experience"
hero=$(grep -o '<a id="10"[^>]*>' "$tmp/data/\\zendrahero_1.xml" | head -1) || fail "no character hero"
[ "$(attr "$hero" exp)" -gt 0 ] || fail "the character's hero earned no experience"
# The character's hero and the starting hero, the hero the first kill
# recruited (5 with this seed), then the stage hero of the first point (1).
heroes=$(grep -o '<a id="[0-9]*"' "$tmp/data/\\zendrahero_1.xml" | cut -d'"' -f2 | tr '\n' ' ')
[ "$heroes" = "10 1 5 1 " ] || fail "the owned heroes are $heroes, not the recruited and the stage hero after 10 1"
# The chests gave items of the level's rewards (ids it1..it5, up to +3).
rewards=0
for id in 1 2 3 4 16 17 18 19 21 22 23 24 41 42 43 44 101 102 103 104; do
    grep -q "<a id=\"$id\" " "$tmp/data/\\zendraitem_1.xml" && rewards=$((rewards + 1))
done
[ "$rewards" -gt 0 ] || fail "no reward item in the item file"
echo "ok"
