#!/usr/bin/env bash
# Usage: headless_start.sh <zendra binary> <source dir>
# The game starts without a window, runs its frames and ends cleanly.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" --headless --frames 120 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { cat "$tmp/err" >&2; fail "--headless --frames 120 exited $rc"; }
[ -d "$tmp/data" ] || fail "the data directory was not created"
grep -q "Created player" "$tmp/err" || fail "the game log does not show the start"

"$bin" --help >"$tmp/help" 2>&1 || fail "--help exited $?"
for opt in --help --headless --frames --data-dir --window --seed --screenshot --mute --script --clock; do
    grep -q -- "$opt" "$tmp/help" || fail "--help does not mention $opt"
done

"$bin" --headless --frames nine --data-dir "$tmp/data" >/dev/null 2>"$tmp/err2"
rc=$?
[ "$rc" -ne 0 ] || fail "a bad --frames value was accepted"
grep -q -- "--frames" "$tmp/err2" || fail "the error does not name --frames"

# A script runs without a window too; a failed expectation names its line.
printf '# the loading screen comes first\nframes 2\nexpect-model 0\nexpect-model 7\n' >"$tmp/walk.txt"
"$bin" --headless --script "$tmp/walk.txt" --data-dir "$tmp/data" >/dev/null 2>"$tmp/err3"
rc=$?
[ "$rc" -eq 1 ] || { cat "$tmp/err3" >&2; fail "a failed expect-model exited $rc, not 1"; }
grep -q "walk.txt:4: expected model 7" "$tmp/err3" || { cat "$tmp/err3" >&2; fail "the failure does not name line 4"; }
printf 'screenshot %s\n' "$tmp/s.png" >"$tmp/shot.txt"
"$bin" --headless --script "$tmp/shot.txt" --data-dir "$tmp/data" >/dev/null 2>"$tmp/err4"
[ $? -eq 1 ] || fail "a headless screenshot command did not fail"
grep -q "headless" "$tmp/err4" || fail "the headless screenshot error does not say why"

# Without --frames the game runs until it is left; an interrupt leaves it the
# way its close button does: the controller is destroyed (and would save).
"$bin" --headless --data-dir "$tmp/data" >/dev/null 2>"$tmp/err5" &
pid=$!
sleep 1
kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || { cat "$tmp/err5" >&2; fail "an interrupted headless game exited $rc"; }
grep -q "remove player" "$tmp/err5" || fail "an interrupted headless game did not end the controller"

echo "ok"
