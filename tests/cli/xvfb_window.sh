#!/usr/bin/env bash
# Usage: xvfb_window.sh <zendra binary> <source dir>
# The real window on a virtual X display: it opens, runs 120 frames and the
# game exits cleanly. Skipped (exit 0) only when Xvfb is not installed.
set -u
bin=$1
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed (Debian package xvfb)"
    exit 0
fi
tmp=$(mktemp -d)
xpid=
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Under the sanitizers: SDL loads the X11 client libraries at run time and
# unloads them at exit, and what they keep is then reported as leaks of no
# known module, which no suppression can name. Leaks of the game's own code
# are checked by the dummy-driver tests, which run the same code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The server picks a free display itself and writes its number once it
# accepts connections, so servers started side by side never race for one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.err" &
xpid=$!
for _ in $(seq 1 300); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xpid" 2>/dev/null || { cat "$tmp/xvfb.err" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb gave no display within 30 s"
display=":$(head -n1 "$tmp/display")"

# No SDL_VIDEODRIVER: the window must reach the X server, not a dummy driver
# (the game refuses the drawing-nowhere drivers unless they are asked for).
DISPLAY=$display timeout 120 env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY \
    "$bin" --frames 120 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { tail -20 "$tmp/err" >&2; fail "the window run under Xvfb exited $rc"; }
grep -q "window: 800x480" "$tmp/err" || { tail -20 "$tmp/err" >&2; fail "the log does not show the window"; }
grep -q "Created player" "$tmp/err" || fail "the game did not start in the window"

echo "ok"
