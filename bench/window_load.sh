#!/usr/bin/env bash
# Usage: bench/window_load.sh <zendra binary> [seconds per screen] [WIDTHxHEIGHT]
# The processor share of one core and the resident memory of the game in a
# real, paced window (default 800x480) on a virtual X display, standing on the
# title menu, the city, the hunting map and a campaign battle on Auto. A first
# launch is played by clicks (xdotool) in real time, at the places of the
# buttons in the game's own dumps of its screens; on each screen the game is
# left alone for two seconds, then measured for the given seconds (default
# 10). Before each measure the window's picture is held against the game's
# own screenshots of those screens (and of the team screen and the battle
# before Auto), taken first by a script run at the same size: the nearest must
# be the screen named, else the run fails (SNAP=DIR keeps the picture). In the
# battle the new hero's popup, which stops the fight, is found by its Receive
# button and tapped away between one-second slices. Needs the Debian packages
# xvfb, xdotool and python3-pil. Prints one line per screen.
set -euo pipefail
bin=$(realpath "$1")
span=${2:-10}
size=${3:-800x480}
W=${size%x*}
H=${size#*x}
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    [ -n "${KEEP_LOG:-}" ] && cp "$tmp/log" "$KEEP_LOG"
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "window_load: $*" >&2
    exit 1
}

# The game's own pictures of the screens, and its dumps of the node tree
# where the clicks below take their places from, by a script at the same size.
cat >"$tmp/ref.txt" <<SCRIPT
frames 30
expect-model 0
dump $tmp/dump-chooser.txt
tap-frame mven_dis.png
seconds 5
expect-model 1
frames 30
screenshot $tmp/ref-title.png
dump $tmp/dump-title.txt
tap-frame btplaygo.png
frames 30
expect-model 2
tap 400 100
expect-model 3
seconds 1.2
tap 400 250
type MocAn
key Return
tap 320 60
frames 10
dump $tmp/dump-message.txt
tap-frame closedialog.png
frames 10
expect-model 3
screenshot $tmp/ref-city.png
drag 110 110 110 50 170
frames 10
dump $tmp/dump-pad.txt
tap-frame mvtalk.png
seconds 2
expect-model 4
screenshot $tmp/ref-hunting-map.png
dump $tmp/dump-hunting-map.txt
tap-frame mvattack.png
seconds 1.5
expect-model 12
screenshot $tmp/ref-team.png
dump $tmp/dump-team.txt
tap-frame btnormal.png
seconds 10
expect-model 30
screenshot $tmp/ref-battle.png
tap 760 280
seconds 3
screenshot $tmp/ref-battle-auto.png
SCRIPT
SDL_VIDEODRIVER=dummy "$bin" --window "$size" --mute --seed 3 --data-dir "$tmp/ref" --script "$tmp/ref.txt" \
    2>"$tmp/ref.log" || { tail -5 "$tmp/ref.log" >&2; fail "the script to the screens failed"; }
# The centre of the first shown picture of a frame in a dump, in design points.
at() {
    awk -v f="\"$1\"" '$NF == f && / vis=1 / {
        match($0, /box=\([^)]*\)/); split(substr($0, RSTART + 5, RLENGTH - 6), b, ",")
        printf "%d %d\n", b[1] + b[3] / 2, b[2] + b[4] / 2; exit }' "$tmp/dump-$2.txt"
}
tapAt() {
    local p
    p=$(at "$1" "$2")
    [ -n "$p" ] || fail "no $1 in the game's dump of $2"
    tap $p
}

export DISPLAY=$display
sleep 1
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$bin" --window "$size" --mute --seed 3 --data-dir "$tmp/data" 2>"$tmp/log" &
game=$!
sleep 2
win=$(xdotool search --sync --pid "$game" | head -1)
eval "$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p')"
# Window pixels from design points (800 x 480, y up).
wpx() { echo $(($1 * W / 800)) $(((480 - $2) * H / 480)); }
tap() {
    read -r x y <<<"$(wpx "$1" "$2")"
    xdotool mousemove --window "$win" "$x" "$y" click 1
}
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
grab() {
    /usr/bin/python3 -c "from PIL import ImageGrab; ImageGrab.grab(xdisplay='$display').crop(($wx, $wy, $wx + $W, $wy + $H)).save('$1')"
}
# Which of the pictures is nearest to the first (a small grey copy of each,
# or the colours of the box x0 y0 x1 y1 in design points, y up): its name,
# and each distance in levels.
nearest() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image, ImageChops, ImageStat
box = None
args = sys.argv[1:]
if args[0] == "--box":
    box = [int(v) for v in args[1:5]]
    args = args[5:]
def small(path):
    im = Image.open(path).convert("RGB" if box else "L")
    if box:
        w, h = im.size
        x0, y0, x1, y1 = box
        im = im.crop((x0 * w // 800, (480 - y1) * h // 480, x1 * w // 800, (480 - y0) * h // 480))
        return im.resize((64, 24))
    return im.resize((100, 60)).convert("RGB")
shot = small(args[0])
dist = {p: sum(ImageStat.Stat(ImageChops.difference(shot, small(p))).mean) for p in args[1:]}
best = min(dist, key=dist.get)
name = lambda p: p.rsplit("/", 1)[-1].removeprefix("ref-").removesuffix(".png")
print(name(best), " ".join("%s=%.1f" % (name(p), d) for p, d in sorted(dist.items())))
PY
}
refs=("$tmp"/ref-*.png)
# The new hero's popup: its Receive button, held against the game's picture of it.
receive() {
    grab "$tmp/now.png"
    read -r got _ <<<"$(nearest --box 214 130 314 170 "$tmp/now.png" "$tmp/ref-battle-auto.png" "$src/docs/screenshots/battle-new-hero.png")"
    if [ "$got" != battle-auto ]; then
        tap 264 150
        sleep 1
    fi
}
# Fails unless the window shows the screen named.
reached() {
    local try got dists
    for try in 1 2 3; do  # a new hero may join again meanwhile
        case "$1" in battle*) receive ;; esac
        grab "$tmp/now.png"
        read -r got dists <<<"$(nearest "$tmp/now.png" "${refs[@]}")"
        [ "$got" = title ] || break
    done
    if [ "$got" = battle ] || [ "$got" = battle-auto ]; then
        # On Auto or not: the Auto button's text is green when it is on.
        got=battle
        /usr/bin/python3 -c "from PIL import Image
im = Image.open('$tmp/now.png').convert('RGB'); w, h = im.size
box = im.crop((742 * w // 800, (480 - 294) * h // 480, 778 * w // 800, (480 - 268) * h // 480))
exit(0 if sum(g > 180 and r < 120 and b < 120 for r, g, b in box.getdata()) * 20 > box.width * box.height else 1)" &&
            got=battle-auto
    fi
    if [ "$got" != "$1" ]; then
        [ -n "${SNAP:-}" ] && cp "$tmp/now.png" "$SNAP/not-$1.png"
        fail "expected $1 but the window shows $got ($dists)"
    fi
}
measure() {
    sleep 2
    reached "$1"
    local t0 t1 hz rss i
    hz=$(getconf CLK_TCK)
    t0=$(ticks)
    for ((i = 0; i < span; ++i)); do
        sleep 1
        [ "$1" = battle-auto ] && receive
    done
    t1=$(ticks)
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
    [ -n "${SNAP:-}" ] && grab "$SNAP/$1.png"
    [ "$1" = battle-auto ] && reached battle-auto  # still fighting on Auto
    printf '%-12s %5.1f %% of a core  %4d MB resident  %3d threads  (%s)\n' "$1" \
        "$(echo "($t1 - $t0) * 100 / $hz / $span" | bc -l)" $((rss / 1024)) \
        "$(awk '/^Threads/ {print $2}' "/proc/$game/status")" "$size"
}
tapAt mven_dis.png chooser       # the language chooser: English
sleep 6                          # loading
measure title
tapAt btplaygo.png title         # play
sleep 1
tap 400 100                      # slot 1: the city and the name popup
sleep 1.5
tap 400 250                      # the name box
xdotool type --window "$win" "MocAn"
xdotool key --window "$win" Return
tap 320 60                       # confirm the name
sleep 0.3
tapAt closedialog.png message   # close the message
sleep 0.5
measure city
# Down the pad to the hunting map's portal, then its bubble.
read -r x y <<<"$(wpx 110 110)"
xdotool mousemove --window "$win" "$x" "$y" mousedown 1
for d in 100 90 80 70 60 50; do
    read -r x y <<<"$(wpx 110 "$d")"
    xdotool mousemove --window "$win" "$x" "$y"
    sleep 0.05
done
sleep 2.5
xdotool mouseup 1
sleep 0.3
tapAt mvtalk.png pad             # the portal's bubble
sleep 1.5
measure hunting-map
tapAt mvattack.png hunting-map  # the current attack point: the team screen
sleep 1.5
reached team
tapAt btnormal.png team         # fight
sleep 13
reached battle                   # a new hero's popup tapped away
tap 760 280                      # Auto
measure battle-auto
grep -q "renderer" "$tmp/log" && grep -m1 "window:" "$tmp/log" || true
