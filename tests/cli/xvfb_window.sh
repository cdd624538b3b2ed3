#!/usr/bin/env bash
# Usage: xvfb_window.sh <zendra binary> <source dir>
# The real window on a virtual X display: it opens, runs 120 frames and the
# game exits cleanly. Skipped (exit 0) only when xvfb-run is not installed.
set -u
bin=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (Debian package xvfb)"
    exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Under the sanitizers: SDL loads the X11 client libraries at run time and
# unloads them at exit, and what they keep is then reported as leaks of no
# known module, which no suppression can name. Leaks of the game's own code
# are checked by the dummy-driver tests, which run the same code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# No SDL_VIDEODRIVER: the window must reach the X server, not a dummy driver
# (the game refuses the drawing-nowhere drivers unless they are asked for).
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY \
    "$bin" --frames 120 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { tail -20 "$tmp/err" >&2; fail "the window run under Xvfb exited $rc"; }
grep -q "window: 800x480" "$tmp/err" || { tail -20 "$tmp/err" >&2; fail "the log does not show the window"; }
grep -q "Created player" "$tmp/err" || fail "the game did not start in the window"

echo "ok"
