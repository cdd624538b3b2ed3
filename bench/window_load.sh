#!/usr/bin/env bash
# Usage: bench/window_load.sh <zendra binary> [seconds per screen]
# The processor share of one core and the resident memory of the game in a
# real, paced window on a virtual X display, standing on the title menu, the
# city, the hunting map and a campaign battle on Auto. A first launch is
# played by clicks (xdotool) in real time; on each screen the game is left
# alone for two seconds, then measured for the given seconds (default 10).
# Needs the Debian packages xvfb and xdotool. Prints one line per screen.
set -euo pipefail
bin=$(realpath "$1")
span=${2:-10}
tmp=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    [ -n "${KEEP_LOG:-}" ] && cp "$tmp/log" "$KEEP_LOG"
    rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$bin" --mute --seed 3 --data-dir "$tmp/data" 2>"$tmp/log" &
game=$!
sleep 2
win=$(xdotool search --sync --pid "$game" | head -1)
eval "$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p')"
# Window pixels from design points (800 x 480, y up).
tap() { xdotool mousemove --window "$win" "$1" $((480 - $2)) click 1; }
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# The colour of the window pixel at a design point, as "r g b".
pixel() {
    /usr/bin/python3 -c "from PIL import ImageGrab; print(*ImageGrab.grab(xdisplay='$display').getpixel(($wx + $1, $wy + 480 - $2)))"
}
# A recruit in the battle opens the new-hero popup, which stops the fight:
# its light blue Receive button is tapped away between one-second slices.
receive() {
    read -r r g b <<<"$(pixel 230 145)"
    if [ "$b" -gt 180 ] && [ "$r" -lt 120 ] && [ "$g" -gt 120 ]; then tap 200 150; fi
}
measure() {
    sleep 2
    local t0 t1 hz rss i
    hz=$(getconf CLK_TCK)
    t0=$(ticks)
    for ((i = 0; i < span; ++i)); do
        sleep 1
        [ "$1" = battle-auto ] && receive
    done
    t1=$(ticks)
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
    [ -n "${SNAP:-}" ] && /usr/bin/python3 -c "from PIL import ImageGrab; ImageGrab.grab(xdisplay='$display').crop(($wx, $wy, $wx + 800, $wy + 480)).save('$SNAP/$1.png')"
    printf '%-12s %5.1f %% of a core  %4d MB resident  %3d threads\n' "$1" \
        "$(echo "($t1 - $t0) * 100 / $hz / $span" | bc -l)" $((rss / 1024)) \
        "$(awk '/^Threads/ {print $2}' "/proc/$game/status")"
}
tap 310 238                      # the language chooser: English
sleep 6                          # loading
measure title
tap 500 180                      # play
sleep 1
tap 400 100                      # slot 1: the city and the name popup
sleep 1.5
tap 400 250                      # the name box
xdotool type --window "$win" "MocAn"
xdotool key --window "$win" Return
tap 320 60                       # confirm the name
sleep 0.3
tap 570 288                      # close the message
sleep 0.5
measure city
# Down the pad to the hunting map's portal, then its bubble.
xdotool mousemove --window "$win" 110 370 mousedown 1
for y in 380 390 400 410 420 430; do xdotool mousemove --window "$win" 110 "$y"; sleep 0.05; done
sleep 2
xdotool mouseup 1
sleep 0.3
tap 510 365                      # the portal's bubble
sleep 1.5
measure hunting-map
tap 175 405                      # the current point: the team screen
sleep 1.5
tap 700 60                       # fight
sleep 13
tap 760 280                      # Auto
measure battle-auto
grep -q "renderer" "$tmp/log" && grep -m1 "window:" "$tmp/log" || true
