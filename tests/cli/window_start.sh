#!/usr/bin/env bash
# Usage: window_start.sh <zendra binary> <source dir>
# The windowed game on SDL's dummy video driver: counted frames end with a
# screenshot of the window's size; without any display the game says so in
# one line and how to run without a window.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from a PNG file's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

for size in 800x480 1280x720; do
    SDL_VIDEODRIVER=dummy "$bin" --mute --window "$size" --frames 30 --screenshot "$tmp/$size.png" \
        --data-dir "$tmp/data" >/dev/null 2>"$tmp/err"
    rc=$?
    [ "$rc" -eq 0 ] || { cat "$tmp/err" >&2; fail "--window $size --frames 30 --screenshot exited $rc"; }
    [ -s "$tmp/$size.png" ] || fail "no screenshot for $size"
    [ "$(head -c 8 "$tmp/$size.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$size: not a PNG file"
    [ "$(png_size "$tmp/$size.png")" = "$size" ] || fail "$size: the screenshot is $(png_size "$tmp/$size.png")"
done

SDL_VIDEODRIVER=dummy "$bin" --frames 5 --screenshot "$tmp/no/such/dir/s.png" --data-dir "$tmp/data" >/dev/null 2>"$tmp/err"
[ $? -eq 1 ] || fail "an unwritable screenshot did not fail"
grep -q "cannot write the screenshot" "$tmp/err" || fail "the unwritable screenshot is not reported"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --frames 5 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 2 ] || fail "without a display the game exited $rc, not 2"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { cat "$tmp/err" >&2; fail "without a display the message is not one line"; }
grep -q "display" "$tmp/err" || fail "the message does not say that there is no display"
grep -q -- "--headless" "$tmp/err" || fail "the message does not say how to run without a window"
[ ! -s "$tmp/out" ] || fail "without a display something went to the standard output"

echo "ok"
